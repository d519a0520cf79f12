// Shows the 640 x 480 16-bit frame in the window: converted to the window's
// 32-bit format (by arithmetic where its channels are 8 bits each, else
// through a lookup table), scaled by a whole factor where one fits, centred
// with black borders.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/surface.h"
#include "platform/widen_rows.h"

namespace platform::sdl {

class WindowPresenter {
public:
    // Draws frame into the window's surface and updates the window.
    void present(SDL_Window* window, const Surface& frame);
    // Makes the window's surface and the colour table ahead of the first
    // present, which would otherwise take several refreshes longer.
    void prepare(SDL_Window* window, PixelLayout layout);
    // Draws frame into dst (a 32-bit surface) scaled to fit; exposed for
    // the benchmark.
    void drawInto(SDL_Surface* dst, const Surface& frame);

private:
    void buildTable(const SDL_PixelFormat* format, PixelLayout layout);
    std::vector<uint32_t> table_;
    uint32_t tableFormat_ = 0;
    PixelLayout tableLayout_ = PixelLayout::Rgb565;
    bool direct_ = false;  // widenRow gives what the table gives
    Channels8 channels_;
    std::vector<int32_t> columnMap_;
    std::vector<uint32_t> rowBuffer_;
};

}  // namespace platform::sdl
