// SDL scancodes to the scan codes of the game's keyboard state.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform {

// 0 for keys the game's keyboard state has no code for.
uint8_t scanCodeOf(SDL_Scancode key);

}  // namespace platform
