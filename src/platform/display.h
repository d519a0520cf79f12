// The 640 x 480 16-bit display: a flipping chain whose front surface is what
// the player sees, either in the DirectDraw-like way (a primary with its back
// buffers) or through the D3DX-like context of the "Use Direct3D" mode.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/surface.h"

namespace platform {

constexpr int32_t ScreenWidth = 640;
constexpr int32_t ScreenHeight = 480;

class Display {
public:
    // A chain of 1 + backBufferCount surfaces in the display's layout.
    explicit Display(int backBufferCount);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    PixelLayout layout() const { return layout_; }
    Surface* primary() { return chain_[0].get(); }
    // The surface attached behind the primary: where every frame is drawn.
    Surface* backBuffer() { return chain_[1].get(); }

    // Off-screen surface in the display's layout, or null for absurd sizes.
    std::unique_ptr<Surface> createSurface(int32_t width, int32_t height, SurfaceKind kind);

    // Rotates the chain (the back buffer becomes visible; the surface
    // objects keep their identity, their memory moves) and shows the new
    // primary at the display's next refresh, waiting for it: in a window
    // by the display's refresh rate, headless on the virtual clock (one
    // 60th of a second). Answers 0.
    int flip();

    // Number of flips so far.
    uint64_t flipCount() const { return flips_; }

private:
    PixelLayout layout_;
    std::unique_ptr<Surface> chain_[4];
    int chainLength_;
    uint64_t flips_ = 0;
};

// Creates the display in exclusive full-screen mode 640 x 480 x 16 with a
// primary and three back buffers. Null, with the reason in error, when the
// window cannot be made.
std::unique_ptr<Display> createDirectDraw(std::string& error);

// --- The D3DX-like utility layer of the "Use Direct3D" mode. ---

enum : uint32_t { D3DXDefault = 0xFFFFFFFF };

// The blend and filter capabilities the game asks of a device.
enum : uint32_t {
    BlendCapsSrcAlpha = 0x10,
    BlendCapsInvSrcAlpha = 0x20,
    FilterCapsLinear = 0x2,
    TextureBlendCapsModulate = 0x8,
};

struct D3DDeviceCaps {
    uint32_t srcBlendCaps = 0, destBlendCaps = 0, textureFilterCaps = 0, textureBlendCaps = 0;
};

struct D3DDeviceDescription {
    uint32_t hardwareLevel = D3DXDefault;
    bool onPrimary = true;
    std::string name;
};

// Render states of the context's device that sprite drawing reads
// (sprite_renderer.h).
struct D3DRenderStates {
    bool alphaBlendEnable = false, colorKeyEnable = false, zEnable = true, linearFilter = false;
};

class D3DXContext {
public:
    D3DXContext(std::unique_ptr<Display> display) : display_(std::move(display)) {}
    // The context's DirectDraw-like object: makes surfaces in its layout.
    Display* directDraw() { return display_.get(); }
    Surface* primary() { return display_->primary(); }
    Surface* backBuffer(int index) { return index == 0 ? display_->backBuffer() : nullptr; }
    int beginScene();
    int endScene();
    // Shows the back buffer. flags are reserved (0).
    int updateFrame(uint32_t flags);
    bool inScene() const { return inScene_; }
    D3DRenderStates renderStates;

private:
    std::unique_ptr<Display> display_;
    bool inScene_ = false;
};

int d3dxInitialize();
int d3dxGetDeviceCount();
int d3dxGetDeviceCaps(int device, D3DDeviceCaps& caps);
int d3dxGetDeviceDescription(int device, D3DDeviceDescription& description);
// Full-screen context with a primary and backBufferCount back buffers; null,
// with the reason in error, on failure.
std::unique_ptr<D3DXContext> d3dxCreateContext(uint32_t deviceSelector, int backBufferCount, std::string& error);

}  // namespace platform
