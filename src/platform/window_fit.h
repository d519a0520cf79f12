// Where the game's window goes on the desktop: the 640 x 480 picture at the
// largest whole scale that fits the usable area with the window's
// decorations, smaller with its aspect kept when even 1x does not fit,
// centred. Pure, so the choice can be tested for any desktop.
#pragma once

#include <cstdint>

namespace platform {

struct WindowRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

// Sizes of the frame the window manager draws around the window; zeros
// where unknown.
struct WindowBorders {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
};

// The window's inside (what the game draws into) on the usable desktop.
WindowRect fitWindow(const WindowRect& usable, const WindowBorders& borders);

}  // namespace platform
