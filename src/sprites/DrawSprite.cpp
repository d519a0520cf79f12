/*
 * Turns an anchor point, an effect code and the current render mode into one drawing call for a
 * sprite frame. drawSprite takes mode and effect level from the global settings, refuses unknown
 * codes, resolves the anchor and hands over to one of three paths. The software path writes to the
 * caller's pixels, the blit path to a surface held in the global game state, and the last path to
 * a D3DX device or, without one, to the back buffer. A path that cannot blend an effect shows the
 * frame on some values of the caller's counter instead, so that counter has to advance between
 * draws for the effect to appear.
 */
#include "sprites/DrawSprite.h"

#include <cmath>

#include "platform/sprite_renderer.h"
#include "settings/Settings.h"
#include "sprites/Blitters.h"
#include "sprites/PixelOps.h"
#include "state/GameState.h"

namespace {

// Truncation toward zero; positions far outside any screen are pinned so
// the conversion stays defined.
int32_t truncate(float v) {
    // NaN would pass both range tests below, so it is caught first. Half of INT32_MIN leaves room
    // to add or subtract a picture size without overflow.
    if (std::isnan(v)) return INT32_MIN / 2;
    if (v > 1.0e8f) return 100000000;
    if (v < -1.0e8f) return -100000000;
    return int32_t(v);
}

bool isOdd(int32_t counter) { return flickerShows(counter); }

// The software path: the blitters, or their substitutes at "No FX".
template <class L>
void drawSoftware(int32_t left, int32_t top, const SpriteFrame& f, uint16_t* pixels, int32_t pitch, uint32_t code,
                  uint32_t fx, int32_t counter, int32_t param, int32_t tw, int32_t th,
                  void (*half)(int32_t, int32_t, const SpriteFrame&, uint16_t*, int32_t)) {
    // Fill and tint read param as a 5-6-5 colour, so pure red 0xF800 becomes 0x7C00 for a 5-5-5
    // target. For the alpha codes param is a level and this value goes unused.
    const uint16_t colour = L::is555 ? to555(uint16_t(param)) : uint16_t(param);
    // The plain copies leave before the effect level is looked at, so they draw on every call at
    // every level.
    if (code == EffectCopy) return blitCopy(left, top, f, pixels, pitch);
    if (code == EffectScaled) return stretchCopy(left, top, f, pixels, pitch, tw, th);
    // Nothing is blended here: half, screen, fill and tint become a plain copy on odd counters,
    // and alpha becomes a stippled copy.
    if (fx == FxOff) {
        switch (code) {
        case EffectHalf: case EffectScreen: case EffectFill: case EffectTint:
            if (isOdd(counter)) blitCopy(left, top, f, pixels, pitch);
            return;
        case EffectScaled | EffectHalf: case EffectScaled | EffectScreen: case EffectScaled | EffectFill:
        case EffectScaled | EffectTint:
            if (isOdd(counter)) stretchCopy(left, top, f, pixels, pitch, tw, th);
            return;
        case EffectAlpha:
            if (stippleShows(counter, param)) blitCopy(left, top, f, pixels, pitch);
            return;
        case EffectAlpha | EffectScaled:
            if (stippleShows(counter, param)) stretchCopy(left, top, f, pixels, pitch, tw, th);
            return;
        }
        return;
    }
    constexpr bool is555 = L::is555;
    switch (code) {
    // The caller has already chosen the plain or vector form for this layout. The scaled half
    // blend has a single form and ignores that choice.
    case EffectHalf: return half(left, top, f, pixels, pitch);
    case EffectScreen: return (is555 ? blitScreen555 : blitScreen565)(left, top, f, pixels, pitch);
    case EffectFill: return blitFill(left, top, f, pixels, pitch, colour);
    case EffectTint: return (is555 ? blitTint555 : blitTint565)(left, top, f, pixels, pitch, colour);
    case EffectAlpha: return (is555 ? blitAlpha555 : blitAlpha565)(left, top, f, pixels, pitch, param);
    case EffectScaled | EffectHalf: return (is555 ? stretchHalf555 : stretchHalf565)(left, top, f, pixels, pitch, tw, th);
    case EffectScaled | EffectScreen:
        return (is555 ? stretchScreen555 : stretchScreen565)(left, top, f, pixels, pitch, tw, th);
    case EffectScaled | EffectFill: return stretchFill(left, top, f, pixels, pitch, tw, th, colour);
    case EffectScaled | EffectTint:
        return (is555 ? stretchTint555 : stretchTint565)(left, top, f, pixels, pitch, tw, th, colour);
    case EffectScaled | EffectAlpha:
        return (is555 ? stretchAlpha555 : stretchAlpha565)(left, top, f, pixels, pitch, tw, th, param);
    }
}

platform::Rect sourceOf(const SpriteFrame& f) {
    return f.sourceRect ? *f.sourceRect : platform::Rect{0, 0, f.width, f.height};
}

// The unscaled colour-keyed blit, cut to the destination.
void blitClipped(platform::Surface& dst, const SpriteFrame& f, int32_t left, int32_t top) {
    platform::Rect src = sourceOf(f);
    const int32_t w = src.width(), h = src.height();
    const int32_t dw = dst.width(), dh = dst.height();
    // A frame that just touches a side passes this test; its width or height then comes out as
    // zero or less below, and nothing is drawn.
    if (left > dw || top > dh || left + w < 0 || top + h < 0) return;
    int32_t x = left, y = top;
    if (left <= 0) {
        x = 0;
        // left is zero or negative here, so subtracting it moves the source edge inwards: left -10
        // skips the first 10 source columns and drawing starts at x 0.
        src.left -= left;
    }
    if (top <= 0) {
        y = 0;
        src.top -= top;
    }
    // src.width() already reflects the left cut, so a frame wider than the destination is trimmed
    // correctly on both sides.
    if (x + src.width() > dw) src.right = src.left + (dw - x);
    if (y + src.height() > dh) src.bottom = src.top + (dh - y);
    if (src.width() <= 0 || src.height() <= 0) return;
    dst.bltFast(x, y, f.surface, &src, platform::BltFastSrcColorKey | platform::BltFastWait);
}

// The stretched colour-keyed blit, cut to the screen.
void stretchClipped(platform::Surface& dst, const SpriteFrame& f, int32_t left, int32_t top, int32_t tw, int32_t th) {
    const platform::Rect frameRect = sourceOf(f);
    const int32_t w = frameRect.width(), h = frameRect.height();
    if (w <= 0 || h <= 0 || tw <= 0 || th <= 0) return;
    const int32_t dw = dst.width(), dh = dst.height();
    if (left + tw < 0 || left >= dw - 1 || top + th < 0 || top >= dh - 1) return;
    // Destination pixels per source pixel. The cuts below are measured on the destination and
    // divided by these to find the matching source edge.
    const double sx = double(tw) / w, sy = double(th) / h;
    platform::Rect d{left, top, left + tw, top + th}, s = frameRect;
    if (left < 0) {
        d.left = 0;
        // With a 32-wide frame stretched to 64, sx is 2, so left -10 drops 5 source columns.
        s.left += int32_t(-left / sx);
    }
    if (top < 0) {
        d.top = 0;
        s.top += int32_t(-top / sy);
    }
    if (left + tw >= dw - 1) {
        d.right = dw;
        // Measured from the frame's uncut left edge, since left is the uncut position too. At left
        // 600 on a 640-wide surface with sx 2, the source ends 20 columns in. An edge one pixel
        // short of the border is also stretched to it, which can carry this value past the frame.
        s.right = frameRect.left + int32_t((dw - left) / sx);
    }
    if (top + th >= dh - 1) {
        d.bottom = dh;
        s.bottom = frameRect.top + int32_t((dh - top) / sy);
    }
    // Never read past the frame's own picture in a shared surface.
    s.right = std::min(s.right, frameRect.right);
    s.bottom = std::min(s.bottom, frameRect.bottom);
    // Truncation can leave no source at all: at sx 4 with two columns visible, 2 / 4 gives 0 and
    // nothing is drawn.
    if (s.width() <= 0 || s.height() <= 0 || d.width() <= 0 || d.height() <= 0) return;
    dst.blt(&d, f.surface, &s, platform::BltKeySrc | platform::BltWait);
}

// Colour-keyed blits do no blending, so every effect but the plain copies is imitated by skipping
// draws, whatever the effect level. The level chooses just the destination surface.
void drawBlit(const SpriteFrame& f, int32_t left, int32_t top, uint32_t code, uint32_t fx, int32_t counter,
              int32_t param, int32_t tw, int32_t th) {
    platform::Surface* dst = (fx & FxOff) ? game.backBuffer : game.workSurface;
    if (!dst || !f.surface) return;
    const bool scaled = code & EffectScaled;
    bool show;
    switch (code) {
    case EffectCopy: case EffectScaled: show = true; break;
    case EffectAlpha: case EffectAlpha | EffectScaled: show = stippleShows(counter, param); break;
    // Half, screen, fill and tint, scaled or not, all flicker; the fill and tint colour has no
    // influence here.
    default: show = isOdd(counter);
    }
    if (!show) return;
    if (scaled) stretchClipped(*dst, f, left, top, tw, th);
    else blitClipped(*dst, f, left, top);
}

// cx and cy are the picture's centre, unlike the top-left corner the other two paths take. Half
// and alpha are blended for real; screen, fill and tint still flicker.
void drawDirect3D(const SpriteFrame& f, int32_t cx, int32_t cy, uint32_t code, int32_t counter, int32_t param,
                  int32_t tw, int32_t th) {
    if (!f.surface) return;
    float alpha = 1.0f;
    switch (code) {
    case EffectCopy: case EffectScaled: break;
    case EffectHalf: case EffectHalf | EffectScaled: alpha = 0.5f; break;
    case EffectScreen: case EffectScreen | EffectScaled:
        if (!isOdd(counter)) return;
        alpha = 0.5f;
        break;
    case EffectAlpha: case EffectAlpha | EffectScaled:
        if (param <= 0) return;
        // 0.03125 is 1/32, so level 8 gives an alpha of 0.25.
        alpha = param >= 32 ? 1.0f : float(param) * 0.03125f;
        break;
    default:
        // Fill and tint: the frame in its own colours at full alpha, on odd counters.
        if (!isOdd(counter)) return;
    }
    const platform::Rect src = sourceOf(f);
    platform::D3DXContext* device = game.d3dxContext;
    const bool scaled = code & EffectScaled;
    platform::Matrix4 m;
    if (scaled) {
        // Both sizes are divisors in the matrix below.
        if (f.width == 0 || f.height == 0) return;
        // The two scalings multiply out to tw by th: a 32-wide frame with tw 64 gets 32 * 2. The
        // translation comes last, so the position is not scaled.
        m = platform::matrixMultiply(
            platform::matrixMultiply(platform::matrixScaling(f.width, f.height, 1.0f),
                                     platform::matrixScaling(float(tw) / f.width, float(th) / f.height, 1.0f)),
            platform::matrixTranslation(float(cx), float(cy), 0.0f));
    }
    if (device) {
        if (scaled) platform::d3dxDrawSpriteTransform(f.surface, device, m, alpha, &src);
        else platform::d3dxDrawSpriteSimple(f.surface, device, float(cx), float(cy), 0.0f, alpha, 1.0f, 0.0f, nullptr, &src);
        return;
    }
    // "Mixed Mode" has a DirectDraw display and no device: the same sprite
    // drawing goes straight into the back buffer.
    if (!game.backBuffer) return;
    // The simple device call takes a position directly, so an unscaled sprite needs a matrix only
    // on this route.
    if (!scaled)
        m = platform::matrixMultiply(platform::matrixScaling(float(src.width()), float(src.height()), 1.0f),
                                     platform::matrixTranslation(float(cx), float(cy), 0.0f));
    platform::drawSpriteQuad(*game.backBuffer, *f.surface, m, alpha, &src, platform::SpriteDrawStates{});
}

// Accepts no effect or exactly one, each with or without EffectScaled. Mixtures such as half with
// screen (3) are refused, which lets the switches above treat their default case as a known set.
bool knownEffect(uint32_t code) {
    switch (code) {
    case 0: case 1: case 2: case 4: case 8: case 16: case 17: case 18: case 20: case 24: case 32: case 48: return true;
    default: return false;
    }
}

}  // namespace

bool flickerShows(int32_t counter) { return (uint32_t(counter) & 0xFFFF) & 1; }

// The counter runs through phases 0 to 4, and level / 8 is the last phase shown. Levels 1 to 7
// draw on one call in five, 8 to 15 on two, 24 to 31 on four.
bool stippleShows(int32_t counter, int32_t level) {
    const uint32_t r = (uint32_t(counter) & 0xFFFF) % 5;
    if (level <= 0) return false;
    if (level >= 32) return true;
    return r <= uint32_t(level / 8);
}

// Centring wins over right or bottom, and with none of these set the point is the left or top
// edge. For x 100.9 and w 33, centring gives 100 - 16 = 84 and a right anchor 67.
SpriteAnchor topLeftOf(float x, float y, uint32_t flags, int32_t w, int32_t h) {
    const int32_t X = truncate(x), Y = truncate(y);
    const int32_t left = (flags & AnchorCenterX) ? X - w / 2 : (flags & AnchorRight) ? X - w : X;
    const int32_t top = (flags & AnchorCenterY) ? Y - h / 2 : (flags & AnchorBottom) ? Y - h : Y;
    return {left, top};
}

// The same precedence, but the answer is the middle: for X 100 and w 33, a left anchor gives 116
// and a right anchor 84.
SpriteAnchor centreOf(float x, float y, uint32_t flags, int32_t w, int32_t h) {
    const int32_t X = truncate(x), Y = truncate(y);
    const int32_t cx = (flags & AnchorCenterX) ? X : (flags & AnchorRight) ? X - w / 2 : X + w / 2;
    const int32_t cy = (flags & AnchorCenterY) ? Y : (flags & AnchorBottom) ? Y - h / 2 : Y + h / 2;
    return {cx, cy};
}

int drawSprite(float x, float y, const SpriteFrame* frame, uint16_t* pixels, int32_t pitch, uint32_t flags,
               int32_t counter, int32_t param, int32_t targetWidth, int32_t targetHeight) {
    if (!frame || !game.settings) return 1;
    const uint32_t mode = game.settings->flags & 0xF000u;
    const uint32_t fx = game.settings->flags & (FxOff | FxPlain | FxMmx);
    const bool is555 = game.settings->is555;
    // The render mode comes from the settings alone; the same bits in the caller's flags are
    // dropped.
    flags &= ~0xF000u;
    const uint32_t code = flags & EffectMask;
    if (!knownEffect(code)) return 1;
    const bool scaled = code & EffectScaled;
    // The anchor applies to the size as drawn, so a scaled sprite is centred or aligned by its
    // target size.
    const int32_t w = scaled ? targetWidth : frame->width, h = scaled ? targetHeight : frame->height;

    switch (mode) {
    case RenderSoftware: {
        if (!pixels) return 1;
        // Codes other than the plain copies need one of the three levels.
        if (code != EffectCopy && code != EffectScaled && fx != FxOff && fx != FxPlain && fx != FxMmx) return 1;
        const SpriteAnchor at = topLeftOf(x, y, flags, w, h);
        if (is555)
            drawSoftware<Layout555>(at.x, at.y, *frame, pixels, pitch, code, fx, counter, param, targetWidth,
                                    targetHeight, fx == FxMmx ? blitHalfMmx555 : blitHalf555);
        else
            drawSoftware<Layout565>(at.x, at.y, *frame, pixels, pitch, code, fx, counter, param, targetWidth,
                                    targetHeight, fx == FxMmx ? blitHalfMmx565 : blitHalf565);
        return 1;
    }
    case RenderBlt: {
        const SpriteAnchor at = topLeftOf(x, y, flags, w, h);
        drawBlit(*frame, at.x, at.y, code, fx, counter, param, targetWidth, targetHeight);
        return 1;
    }
    case RenderDirect3D:
    case RenderMixed: {
        // This path positions by the centre, so the anchor is resolved differently from the two
        // cases above.
        const SpriteAnchor at = centreOf(x, y, flags, w, h);
        drawDirect3D(*frame, at.x, at.y, code, counter, param, targetWidth, targetHeight);
        return 1;
    }
    default: return 1;
    }
}
