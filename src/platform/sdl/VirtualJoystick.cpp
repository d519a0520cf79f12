#include "platform/virtual_joystick.h"

#include <SDL.h>

#include <map>

#include "platform/sdl/SdlWrap.h"

namespace platform {

namespace {

// The virtual device stays open here so its inputs can be set.
std::map<int, sdl::JoystickPtr>& handles() {
    static std::map<int, sdl::JoystickPtr> h;
    return h;
}

}  // namespace

int attachVirtualJoystick() {
    // A plain joystick: game-pad mappings do not apply to it.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 32, 0);
    if (index < 0) return -1;
    SDL_Joystick* j = SDL_JoystickOpen(index);
    if (!j) return -1;
    handles()[index].reset(j);
    return index;
}

int attachVirtualGamePad() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual game pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return -1;
    SDL_Joystick* j = SDL_JoystickOpen(index);
    if (!j) return -1;
    handles()[index].reset(j);
    return index;
}

void detachVirtualJoystick(int deviceIndex) {
    handles().erase(deviceIndex);
    SDL_JoystickDetachVirtual(deviceIndex);
}

void setVirtualJoystickAxis(int deviceIndex, int axis, int16_t value) {
    auto it = handles().find(deviceIndex);
    if (it == handles().end()) return;
    SDL_JoystickSetVirtualAxis(it->second.get(), axis, value);
    SDL_JoystickUpdate();
}

void setVirtualJoystickButton(int deviceIndex, int button, bool down) {
    auto it = handles().find(deviceIndex);
    if (it == handles().end()) return;
    SDL_JoystickSetVirtualButton(it->second.get(), button, down ? 1 : 0);
    SDL_JoystickUpdate();
}

}  // namespace platform
