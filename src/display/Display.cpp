/*
 * Creates a DirectDraw display or a Direct3D context, as the settings' flag word asks, and owns it
 * here while the shared game state holds raw pointers. The DirectDraw path fills the primary and
 * back buffer pointers at creation; the Direct3D path leaves them to refreshD3DXBuffers. The
 * layout probe needs a created display and refreshes those pointers first. presentFrame then shows
 * whichever display exists.
 */
#include "display/Display.h"

#include <algorithm>
#include <memory>

#include "platform/display.h"
#include "platform/sprite_renderer.h"
#include "settings/Settings.h"
#include "state/GameState.h"

namespace {

// The display objects live until the process ends.
std::unique_ptr<platform::Display> directDrawDisplay;
std::unique_ptr<platform::D3DXContext> d3dxContext;

int createDirectDrawDisplay(std::string& error) {
    std::string why;
    directDrawDisplay = platform::createDirectDraw(why);
    if (!directDrawDisplay) {
        error = "cannot create the 640 x 480 16-bit display (" + why + ")";
        return -1;
    }
    // Set before the back buffer check, so a failure there leaves game pointing at a display that
    // lives on until releaseDisplay.
    game.directDraw = directDrawDisplay.get();
    game.primary = directDrawDisplay->primary();
    game.backBuffer = directDrawDisplay->backBuffer();
    if (!game.backBuffer) {
        error = "the display has no back buffer";
        return -1;
    }
    return 0;
}

int createD3DXDisplay(std::string& error) {
    if (platform::d3dxInitialize() != 0) {
        error = "cannot initialise the Direct3D utility layer";
        return -1;
    }
    // A negative count becomes an empty list; cast straight to size_t it would ask for an enormous
    // one.
    std::vector<D3DDeviceInfo> devices(size_t(std::max(0, platform::d3dxGetDeviceCount())));
    for (size_t i = 0; i < devices.size(); ++i) {
        devices[i].capsOk = platform::d3dxGetDeviceCaps(int(i), devices[i].caps) == 0;
        devices[i].descriptionOk = platform::d3dxGetDeviceDescription(int(i), devices[i].description) == 0;
    }
    const uint32_t selector = chooseD3DDevice(devices);
    std::string why;
    d3dxContext = platform::d3dxCreateContext(selector, 2, why);
    if (!d3dxContext) {
        error = "cannot create the Direct3D display (" + why + ")";
        return -1;
    }
    game.d3dxContext = d3dxContext.get();
    game.directDraw = d3dxContext->directDraw();
    // Sprites without depth buffering, blended by their alpha, keyed.
    platform::d3dxPrepareDeviceForSprite(d3dxContext.get(), false);
    platform::d3dxSetRenderState(d3dxContext.get(), platform::D3DRenderState::AlphaBlendEnable, 1);
    platform::d3dxSetRenderState(d3dxContext.get(), platform::D3DRenderState::ColorKeyEnable, 1);
    return 0;
}

}  // namespace

uint32_t chooseD3DDevice(const std::vector<D3DDeviceInfo>& devices) {
    // The most capable level (the smallest value) wins; on equal levels a
    // later device replaces the chosen one only when it drives the primary
    // display.
    uint32_t selector = platform::D3DXDefault;
    // D3DXDefault is no level to compare with, so the first usable device is taken
    // unconditionally.
    bool chosen = false;
    for (const D3DDeviceInfo& d : devices) {
        const platform::D3DDeviceCaps& caps = d.caps;
        const bool usable = d.capsOk && (caps.srcBlendCaps & platform::BlendCapsSrcAlpha) &&
                            (caps.destBlendCaps & platform::BlendCapsInvSrcAlpha) &&
                            (caps.textureFilterCaps & platform::FilterCapsLinear) &&
                            (caps.textureBlendCaps & platform::TextureBlendCapsModulate) && d.descriptionOk;
        if (!usable) continue;
        const uint32_t level = d.description.hardwareLevel;
        // Usable devices of levels 3, 2 and 4 leave 2: the 3 is taken first, the 2 beats it, the 4
        // loses.
        if (!chosen || level < selector || (level == selector && d.description.onPrimary)) {
            selector = level;
            chosen = true;
        }
    }
    return selector;
}

// Later tests overwrite earlier ones: with both the Direct3D and Blt bits set, direct3DMode
// becomes 1 and then 0. A word with none of the three bits changes nothing, and
// composeInWorkSurface changes only on the software path.
void setRenderPathFlags(uint16_t flags) {
    if (flags & RenderDirect3D) game.direct3DMode = 1;
    if (flags & RenderBlt) {
        game.softwareSprites = 0;
        game.direct3DMode = 0;
    }
    if (flags & RenderSoftware) {
        game.softwareSprites = 1;
        game.direct3DMode = 0;
        game.composeInWorkSurface = (flags & FxOff) ? 0 : 1;
    }
}

bool usesDirectDrawDisplay(uint16_t flags) { return (flags & 0x7000) != 0; }

int createDisplay(std::string& error) {
    return usesDirectDrawDisplay(game.settings->flags) ? createDirectDrawDisplay(error) : createD3DXDisplay(error);
}

void releaseDisplay() {
    d3dxContext.reset();
    directDrawDisplay.reset();
}

void refreshD3DXBuffers() {
    if (!game.d3dxContext) return;
    game.primary = game.d3dxContext->primary();
    game.backBuffer = game.d3dxContext->backBuffer(0);
}

namespace {

uint8_t countBits(uint32_t v) {
    uint8_t n = 0;
    // Each turn drops the lowest set bit, so 0x07E0 takes six turns; bits above the low 16 are
    // ignored.
    for (v &= 0xFFFF; v; v &= v - 1) ++n;
    return n;
}

}  // namespace

bool probePixelFormat(const platform::Surface* surface, PixelFormatInfo& info) {
    if (!surface) return false;
    const platform::PixelFormat f = surface->pixelFormat();
    info.redMask = f.redMask;
    info.greenMask = f.greenMask;
    info.blueMask = f.blueMask;
    info.zero = 0;
    // Bit counts serve as shifts when blue starts at bit 0 and green and red follow without gaps:
    // 5-6-5 gives 5 and 11, 5-5-5 gives 5 and 10.
    info.greenShift = countBits(f.blueMask);
    info.redShift = uint8_t(countBits(f.greenMask) + countBits(f.blueMask));
    return true;
}

void probeDisplayLayout() {
    if (game.d3dxContext) refreshD3DXBuffers();
    platform::Surface* primary = game.primary;
    if (!primary) return;
    if (auto dc = primary->getDC()) dc->setPixel(0, 0, 0xFFFFFF);
    platform::LockedRect locked;
    if (primary->lock(locked) == platform::SurfaceOk) {
        // White reads back as 0xFFFF when all 16 bits carry colour; any other value counts as
        // 5-5-5. A failed lock keeps the previous is555.
        game.settings->is555 = locked.pixels[0] == 0xFFFF ? 0 : 1;
        primary->unlock();
    }
    if (auto dc = primary->getDC()) dc->setPixel(0, 0, 0x000000);
}

bool presentHeld = false;

void presentFrame() {
    if (presentHeld) return;
    // The context is tested first because the Direct3D path sets game.directDraw too.
    if (game.d3dxContext) game.d3dxContext->updateFrame(0);
    else if (game.directDraw) game.directDraw->flip();
}
