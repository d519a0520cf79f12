// Virtual joysticks of the SDL backend: devices that tests (and users
// without hardware) attach and move by program, seen by the game exactly as
// real joysticks, plugged in and unplugged included.
#pragma once

#include <cstdint>

namespace platform {

// Attaches a joystick with 2 axes and 32 buttons; answers a handle for the
// calls below (it stays valid while other devices come and go), or -1.
// Needs the SDL backend.
int attachVirtualJoystick();
// Attaches a game pad with SDL's standard game-controller layout: buttons
// in SDL_GameControllerButton order (A, B, X, Y, back, guide, start, ...),
// axes in SDL_GameControllerAxis order.
int attachVirtualGamePad();
// Unplugs the device; the game sees it go at its next pump of events.
void detachVirtualJoystick(int handle);
// axis 0 = x, 1 = y; value in SDL's -32768..32767.
void setVirtualJoystickAxis(int handle, int axis, int16_t value);
// button 0..31 (the game's button n is button n - 1).
void setVirtualJoystickButton(int handle, int button, bool down);

}  // namespace platform
