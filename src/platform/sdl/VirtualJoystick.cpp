#include "platform/virtual_joystick.h"

#include <SDL.h>

#include <map>

#include "platform/sdl/SdlWrap.h"

namespace platform {

namespace {

// The virtual devices stay open here, by instance id, so their inputs can
// be set; device indices shift as others are detached, instance ids do not.
std::map<int, sdl::JoystickPtr>& handles() {
    static std::map<int, sdl::JoystickPtr> h;
    return h;
}

int keep(int deviceIndex) {
    if (deviceIndex < 0) return -1;
    SDL_Joystick* j = SDL_JoystickOpen(deviceIndex);
    if (!j) return -1;
    const int id = SDL_JoystickInstanceID(j);
    handles()[id].reset(j);
    return id;
}

}  // namespace

int attachVirtualJoystick() {
    // A plain joystick: game-pad mappings do not apply to it.
    return keep(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 32, 0));
}

int attachVirtualGamePad() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual game pad";
    return keep(SDL_JoystickAttachVirtualEx(&desc));
}

void detachVirtualJoystick(int handle) {
    if (handles().erase(handle) == 0) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == handle) {
            SDL_JoystickDetachVirtual(i);
            return;
        }
}

void setVirtualJoystickAxis(int handle, int axis, int16_t value) {
    auto it = handles().find(handle);
    if (it == handles().end()) return;
    SDL_JoystickSetVirtualAxis(it->second.get(), axis, value);
    SDL_JoystickUpdate();
}

void setVirtualJoystickButton(int handle, int button, bool down) {
    auto it = handles().find(handle);
    if (it == handles().end()) return;
    SDL_JoystickSetVirtualButton(it->second.get(), button, down ? 1 : 0);
    SDL_JoystickUpdate();
}

}  // namespace platform
