/*
 * Draws enlarged, outlined text and translucent bands straight into 16-bit surfaces. A line of
 * text is first built as two byte masks, ink and outline, and only then is the target locked and
 * coloured from them. TextLayer saves that work for unchanging words: stale prepares a cleared
 * layer, the caller draws into it, and drawOnto copies it over each frame.
 */
#include "display/MenuText.h"

#include <algorithm>
#include <vector>

#include "display/AlphaBlend.h"
#include "platform/font.h"

namespace {

// The font's cells hold glyph pixels one column wide and two rows tall:
// every second row, taken once, gives square blocks. The last column is
// spacing that the first one repeats.
constexpr int32_t GlyphColumns = platform::FontCellWidth - 1;
constexpr int32_t GlyphRows = platform::FontCellHeight / 2;

// Reads the odd font rows: glyph row 0 comes from font row 1, glyph row 1 from font row 3.
bool glyphInk(char c, int32_t column, int32_t row) { return platform::fontPixel(c, column, 2 * row + 1); }

// Scales 1 to 3 give 2 pixels, scale 4 gives 3, scale 6 gives 4.
int32_t outlineWidth(int32_t scale) { return std::max(2, scale / 2 + 1); }

// Swaps red and blue, so that 0xFFB43C becomes 0x3CB4FF, the order handed to packColour.
uint32_t colourRef(uint32_t rgb) { return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16; }

uint32_t mixRgb(uint32_t a, uint32_t b, int32_t t, int32_t of) {
    auto channel = [&](int shift) {
        const int32_t x = int32_t(a >> shift & 0xFF), y = int32_t(b >> shift & 0xFF);
        // The difference is signed, so a channel may fall: from 230 to 60 at step 7 of 15 gives
        // 230 - 79 = 151. The max avoids a division by zero.
        return uint32_t(x + (y - x) * t / std::max(of, 1)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

}  // namespace

int32_t textWidth(const std::string& text, int32_t scale) { return int32_t(text.size()) * GlyphColumns * scale; }

int32_t textHeight(int32_t scale) { return GlyphRows * scale; }

void drawMenuText(platform::Surface* target, int32_t x, int32_t y, const std::string& text, int32_t scale,
                  const TextColours& colours, TextAlign align) {
    if (!target || text.empty() || scale < 1) return;
    const int32_t w = textWidth(text, scale), h = textHeight(scale), o = outlineWidth(scale);
    if (align == TextAlign::Centre) x -= w / 2;
    else if (align == TextAlign::Right) x -= w;
    // The ink of the whole line, then the outline around it.
    const int32_t mw = w + 2 * o, mh = h + 2 * o;
    // The masks have a margin of o on each side for the outline. "OK" at scale 3 is 42 x 24 with o
    // = 2, so they are 46 x 28.
    std::vector<uint8_t> ink(size_t(mw) * size_t(mh), 0), edge(ink.size(), 0);
    for (size_t i = 0; i < text.size(); ++i)
        for (int32_t row = 0; row < GlyphRows; ++row)
            for (int32_t col = 0; col < GlyphColumns; ++col) {
                if (!glyphInk(text[i], col, row)) continue;
                const int32_t left = o + (int32_t(i) * GlyphColumns + col) * scale, top = o + row * scale;
                for (int32_t dy = 0; dy < scale; ++dy)
                    std::fill_n(ink.begin() + (top + dy) * mw + left, scale, uint8_t(1));
            }
    for (int32_t my = 0; my < mh; ++my)
        for (int32_t mx = 0; mx < mw; ++mx) {
            if (!ink[size_t(my * mw + mx)]) continue;
            // Each ink pixel marks a square reaching o pixels every way, which gives the outline
            // square corners. The marks cover the ink as well.
            for (int32_t ey = std::max(0, my - o); ey <= std::min(mh - 1, my + o); ++ey)
                std::fill(edge.begin() + ey * mw + std::max(0, mx - o), edge.begin() + ey * mw + std::min(mw, mx + o + 1),
                          uint8_t(1));
        }
    platform::LockedRect locked;
    if (target->lock(locked) != platform::SurfaceOk) return;
    const platform::PixelLayout layout = target->layout();
    const uint16_t outline = platform::packColour(colourRef(colours.outline), layout);
    for (int32_t my = 0; my < mh; ++my) {
        // Mask row 0 lies o above y, so the outline reaches outside the box that x and y place.
        // Clipping is done per row and per pixel, so negative positions are fine.
        const int32_t sy = y - o + my;
        if (sy < 0 || sy >= target->height()) continue;
        // The shade runs over the glyphs' own rows, as the pictures' words do.
        const int32_t shadeRow = std::clamp(my - o, 0, h - 1);
        const uint16_t fill =
            platform::packColour(colourRef(mixRgb(colours.top, colours.bottom, shadeRow, h - 1)), layout);
        uint16_t* row = locked.row(sy);
        for (int32_t mx = 0; mx < mw; ++mx) {
            const int32_t sx = x - o + mx;
            if (sx < 0 || sx >= target->width()) continue;
            const size_t i = size_t(my * mw + mx);
            // Ink must be tested first, since edge is set under it too; pixels in neither mask
            // keep the frame.
            if (ink[i]) row[sx] = fill;
            else if (edge[i]) row[sx] = outline;
        }
    }
    target->unlock();
}

void shadeRect(platform::Surface* target, const platform::Rect& area, uint32_t colour, int32_t alpha) {
    if (!target) return;
    const int32_t left = std::max(area.left, 0), top = std::max(area.top, 0);
    const int32_t right = std::min(area.right, target->width()), bottom = std::min(area.bottom, target->height());
    if (left >= right || top >= bottom) return;
    platform::LockedRect locked;
    if (target->lock(locked) != platform::SurfaceOk) return;
    // The fades' row blend, in 32 levels: a band across a frame costs a few
    // vector operations a pixel.
    const std::vector<uint16_t> over(size_t(right - left), platform::packColour(colourRef(colour), target->layout()));
    // An alpha of 256 gives level 32, the plain colour; 128 gives 16, an even mix; below 8 gives
    // 0, which leaves the frame unchanged.
    const int32_t level = std::clamp(alpha, 0, 256) / 8;
    const bool is555 = target->layout() == platform::PixelLayout::Rgb555;
    for (int32_t y = top; y < bottom; ++y) blendRowAlpha(locked.row(y) + left, over.data(), right - left, level, is555);
    target->unlock();
}

// The key is stored before anything is drawn, so a caller that gets true must draw at once: the
// next call with the same arguments answers false. A change of size or pixel layout also rebuilds
// the layer. target must not be null.
bool TextLayer::stale(uint64_t key, const platform::Surface* target, int32_t width, int32_t height) {
    if (layer_ && key == key_ && layer_->layout() == target->layout() && layer_->width() == width &&
        layer_->height() == height)
        return false;
    layer_ = std::make_unique<platform::Surface>(width, height, target->layout(), platform::SurfaceKind::SystemMemory);
    const uint16_t green = platform::pureGreen(target->layout());
    layer_->setColorKey(green);
    // Whatever the caller leaves in this green is skipped by the keyed copy in drawOnto.
    layer_->colorFill(nullptr, green);
    key_ = key;
    return true;
}

void TextLayer::drawOnto(platform::Surface* target, int32_t x, int32_t y) {
    if (!layer_ || !target) return;
    target->bltFast(x, y, layer_.get(), nullptr, platform::BltFastSrcColorKey | platform::BltFastWait);
}
