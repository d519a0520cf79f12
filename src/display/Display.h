// Bringing up the display in the render mode the settings choose, finding
// its pixel layout, and showing finished frames.
#pragma once

#include <cstdint>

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

// 0 on success, -1 on failure (the reason is in displayError()).
int createDisplay();
const char* displayError();
void refreshD3DXBuffers();
// False when the surface's description cannot be read.
bool probePixelFormat(const platform::Surface* surface, PixelFormatInfo& info);
void probeDisplayLayout();
void presentFrame();
