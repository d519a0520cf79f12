// 16-bit rows to the 32-bit pixels of a window whose channels are 8 bits
// each (every X11 visual of 24 bits), by arithmetic, eight pixels at a time
// where the processor has SSE2: the window's presenter needs no table
// lookup per pixel there.
#pragma once

#include <cstdint>

#include "platform/surface.h"

namespace platform {

// Where the 8-bit channels sit in the 32-bit pixel, and the alpha bits
// every pixel carries (the opaque alpha of a format that has one).
struct Channels8 {
    int red = 16, green = 8, blue = 0;
    uint32_t alpha = 0;
};

// One pixel: its channels widened as unpackColour widens them.
uint32_t widenPixel(uint16_t pixel, PixelLayout layout, const Channels8& channels);

// n pixels of `in` to out, each written `scale` times across (1 or 2):
// out[i * scale + k] = widenPixel(in[i]).
void widenRow(uint32_t* out, const uint16_t* in, int32_t n, int32_t scale, PixelLayout layout,
              const Channels8& channels);

}  // namespace platform
