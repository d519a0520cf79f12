// Owning handles for SDL objects, so nothing leaks on an early return.
#pragma once

#include <SDL.h>

#include <memory>

namespace platform::sdl {

// unique_ptr calls its deleter only for a non-null pointer, so the null of a failed SDL call can
// be stored as it is.
struct WindowDeleter { void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); } };
// SDL counts the opens of a joystick, so each handle needs an open call of its own.
struct JoystickDeleter { void operator()(SDL_Joystick* j) const { SDL_JoystickClose(j); } };
struct ControllerDeleter { void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); } };
// The surface from SDL_GetWindowSurface belongs to its window and must not be held here.
struct SurfaceDeleter { void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); } };

using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using JoystickPtr = std::unique_ptr<SDL_Joystick, JoystickDeleter>;
using ControllerPtr = std::unique_ptr<SDL_GameController, ControllerDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace platform::sdl
