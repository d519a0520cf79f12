// Bringing up the display in the render mode the settings choose, finding
// its pixel layout, and showing finished frames.
#pragma once

#include <cstdint>

#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/surface.h"

// The result of probing one surface's pixel format.
struct PixelFormatInfo {
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    uint8_t zero = 0;
    uint8_t greenShift = 0;  // number of blue bits
    uint8_t redShift = 0;    // number of green plus blue bits
};

// Sets softwareSprites, direct3DMode and composeInWorkSurface from the flag
// word; with several render bits the lowest wins.
void setRenderPathFlags(uint16_t flags);
// True when the flag word selects the DirectDraw display (any of 0x7000).
bool usesDirectDrawDisplay(uint16_t flags);

// What the enumeration told of one Direct3D device.
struct D3DDeviceInfo {
    bool capsOk = false;
    platform::D3DDeviceCaps caps;
    bool descriptionOk = false;
    platform::D3DDeviceDescription description;
};
// The device selector for the context: the hardware level of the device
// chosen, or D3DXDefault when none qualifies.
uint32_t chooseD3DDevice(const std::vector<D3DDeviceInfo>& devices);

// 0 on success, -1 on failure with the reason in error.
int createDisplay(std::string& error);
// Releases what createDisplay made (the game's pointers to it are the
// game state's to reset).
void releaseDisplay();
void refreshD3DXBuffers();
// False when the surface's description cannot be read.
bool probePixelFormat(const platform::Surface* surface, PixelFormatInfo& info);
void probeDisplayLayout();
// Shows the back buffer: through the Direct3D context when there is one,
// otherwise by flipping the primary surface.
void presentFrame();
// While true, presentFrame shows nothing: the screen keeps its picture
// while the game runs on behind it (the demo's way through the menus).
extern bool presentHeld;
