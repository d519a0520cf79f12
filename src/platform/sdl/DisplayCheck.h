// Whether the video driver SDL started shows anything to a player.
#pragma once

#include <string>

namespace platform::sdl {

// Empty when the window will be seen; otherwise one line saying why not and
// what to do instead. With no display SDL falls back to its offscreen or
// dummy driver, and the game would play to nobody until stopped; a player
// who names such a driver in SDL_VIDEODRIVER gets it.
std::string unseenDisplay();

}  // namespace platform::sdl
