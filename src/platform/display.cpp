#include "platform/display.h"

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/screenshot.h"

namespace platform {

Display::Display(int backBufferCount) : layout_(platformOptions().layout) {
    chainLength_ = backBufferCount + 1;
    if (chainLength_ < 2) chainLength_ = 2;
    if (chainLength_ > 4) chainLength_ = 4;
    for (int i = 0; i < chainLength_; ++i)
        chain_[i] = std::make_unique<Surface>(ScreenWidth, ScreenHeight, layout_, SurfaceKind::Video);
}

Display::~Display() = default;

std::unique_ptr<Surface> Display::createSurface(int32_t width, int32_t height, SurfaceKind kind) {
    if (width <= 0 || height <= 0) return nullptr;
    auto surface = std::make_unique<Surface>(width, height, layout_, kind);
    if (surface->width() != width) return nullptr;
    return surface;
}

int Display::flip() {
    // The surface objects stay where the game holds them; their memory
    // rotates one place along the chain, as a flip does.
    for (int i = 0; i + 1 < chainLength_; ++i) chain_[i]->swapMemory(*chain_[i + 1]);
    ++flips_;
    backend().present(*chain_[0], flips_);
    // The picture is the frame just shown, whatever scene or fade drew it;
    // the game's state and clock take no part in it.
    if (backend().screenshotPressed) {
        backend().screenshotPressed = false;
        saveScreenshot(*chain_[0]);
    }
    return 0;
}

std::unique_ptr<Display> createDirectDraw(std::string& error) {
    if (!backend().openWindow(error)) return nullptr;
    return std::make_unique<Display>(3);
}

int D3DXContext::beginScene() {
    inScene_ = true;
    return 0;
}

int D3DXContext::endScene() {
    inScene_ = false;
    return 0;
}

int D3DXContext::updateFrame(uint32_t) { return display_->flip(); }

namespace {
bool d3dxReady = false;
}

int d3dxInitialize() {
    d3dxReady = true;
    return 0;
}

// One software device with every capability the game asks for.
int d3dxGetDeviceCount() { return d3dxReady ? 1 : 0; }

int d3dxGetDeviceCaps(int device, D3DDeviceCaps& caps) {
    if (!d3dxReady || device != 0) return -1;
    caps.srcBlendCaps = caps.destBlendCaps = BlendCapsSrcAlpha | BlendCapsInvSrcAlpha;
    caps.textureFilterCaps = FilterCapsLinear;
    caps.textureBlendCaps = TextureBlendCapsModulate;
    return 0;
}

int d3dxGetDeviceDescription(int device, D3DDeviceDescription& description) {
    if (!d3dxReady || device != 0) return -1;
    description.hardwareLevel = 0;
    description.onPrimary = true;
    description.name = "Software sprite device";
    return 0;
}

std::unique_ptr<D3DXContext> d3dxCreateContext(uint32_t, int backBufferCount, std::string& error) {
    if (!d3dxReady) {
        error = "the Direct3D utility layer is not initialised";
        return nullptr;
    }
    if (!backend().openWindow(error)) return nullptr;
    return std::make_unique<D3DXContext>(std::make_unique<Display>(backBufferCount));
}

}  // namespace platform
