/*
 * Reads one input device through SDL into a JoyState, with axes scaled to a range the caller sets
 * and buttons as 0x80 or 0. A device with an SDL controller mapping is read by named controls, any
 * other by raw axis, hat and button numbers. Once opened, the device must be acquired before poll
 * and getState answer; poll refreshes the values that getState then reads.
 */
#include "platform/sdl/SdlJoystick.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

// An object that leaves here has exactly one of the two handles set, and attached and getState
// choose their SDL calls by testing controller_. A device that cannot be opened gives null.
std::unique_ptr<SdlJoystick> SdlJoystick::open(int deviceIndex) {
    auto j = std::make_unique<SdlJoystick>();
    if (SDL_IsGameController(deviceIndex)) {
        j->controller_.reset(SDL_GameControllerOpen(deviceIndex));
        if (!j->controller_) return nullptr;
    } else {
        j->joystick_.reset(SDL_JoystickOpen(deviceIndex));
        if (!j->joystick_) return nullptr;
    }
    return j;
}

// An empty or reversed range is refused and the previous one stays in force.
bool SdlJoystick::setRange(int32_t minimum, int32_t maximum) {
    if (minimum >= maximum) return false;
    minimum_ = minimum;
    maximum_ = maximum;
    return true;
}

bool SdlJoystick::setDeadZone(int32_t tenThousandths) {
    if (tenThousandths < 0 || tenThousandths > 10000) return false;
    deadZone_ = tenThousandths;
    return true;
}

bool SdlJoystick::acquire() {
    acquired_ = true;
    return true;
}

void SdlJoystick::unacquire() { acquired_ = false; }

bool SdlJoystick::poll() {
    if (!acquired_) return false;
    // The answer does not tell whether the device is still plugged in; attached does.
    SDL_JoystickUpdate();
    SDL_GameControllerUpdate();
    return true;
}

// With range -1000..1000 and dead zone 2000, raw 16384 is about 0.5 of the travel; (0.5 - 0.2) /
// 0.8 is 0.375, which gives 375.
int32_t SdlJoystick::scaleAxis(int32_t raw, int32_t minimum, int32_t maximum, int32_t deadZone) {
    // Deflection as a fraction of the half range; inside the dead zone it
    // is the centre, outside it the rest of the travel maps onto the range.
    double f = std::clamp(raw / 32767.0, -1.0, 1.0);
    const double dz = deadZone / 10000.0;
    const double magnitude = std::fabs(f);
    // The clamp keeps magnitude at 1 or less, so a dead zone of 10000 (dz 1.0) always ends here
    // and never divides by zero below.
    if (magnitude <= dz) f = 0.0;
    else f = (f < 0 ? -1.0 : 1.0) * (magnitude - dz) / (1.0 - dz);
    const double centre = (double(minimum) + double(maximum)) / 2.0;
    const double half = (double(maximum) - double(minimum)) / 2.0;
    return int32_t(std::lround(centre + f * half));
}

bool SdlJoystick::attached() {
    return controller_ ? SDL_GameControllerGetAttached(controller_.get()) == SDL_TRUE
                       : SDL_JoystickGetAttached(joystick_.get()) == SDL_TRUE;
}

bool SdlJoystick::getState(JoyState& s) {
    if (!acquired_) return false;
    // Fields the device has no control for stay as this leaves them; they are not moved to the
    // centre of the range.
    s = JoyState{};
    auto axis = [&](int32_t raw) { return scaleAxis(raw, minimum_, maximum_, deadZone_); };
    if (controller_) {
        SDL_GameController* c = controller_.get();
        int32_t x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
        int32_t y = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
        // A pressed d-pad replaces the stick's raw value before scaling, so it still passes
        // through the dead zone. If opposite directions are both down, right and down win, being
        // tested last.
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) x = -32768;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) x = 32767;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) y = -32768;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) y = 32767;
        s.lX = axis(x);
        s.lY = axis(y);
        s.lRx = axis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX));
        s.lRy = axis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
        static constexpr SDL_GameControllerButton order[] = {
            SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
            SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};
        // The place in order is the button's index, and the 6 must match its length.
        for (int i = 0; i < 6; ++i) s.rgbButtons[i] = SDL_GameControllerGetButton(c, order[i]) ? 0x80 : 0;
        // Triggers count as buttons 7 and 8 once pulled half way.
        s.rgbButtons[6] = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 16384 ? 0x80 : 0;
        s.rgbButtons[7] = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16384 ? 0x80 : 0;
        s.rgbButtons[8] = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_START) ? 0x80 : 0;
        s.rgbButtons[9] = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_BACK) ? 0x80 : 0;
        s.rgbButtons[10] = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_LEFTSTICK) ? 0x80 : 0;
        s.rgbButtons[11] = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_RIGHTSTICK) ? 0x80 : 0;
        s.rgbButtons[12] = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_GUIDE) ? 0x80 : 0;
        return true;
    }
    SDL_Joystick* j = joystick_.get();
    const int axes = SDL_JoystickNumAxes(j);
    int32_t* fields[] = {&s.lX, &s.lY, &s.lZ, &s.lRx, &s.lRy, &s.lRz, &s.rglSlider[0], &s.rglSlider[1]};
    // Axes go to fields by SDL's number, so axis 2 lands in lZ; those past the eighth are ignored.
    for (int a = 0; a < std::min(axes, 8); ++a) *fields[a] = axis(SDL_JoystickGetAxis(j, a));
    // The first hat steers as the stick does.
    if (SDL_JoystickNumHats(j) > 0) {
        const Uint8 hat = SDL_JoystickGetHat(j, 0);
        // Written after scaling, so the hat gives the exact end of the range whatever the dead
        // zone. A diagonal has two bits set and moves both axes.
        if (hat & SDL_HAT_LEFT) s.lX = minimum_;
        if (hat & SDL_HAT_RIGHT) s.lX = maximum_;
        if (hat & SDL_HAT_UP) s.lY = minimum_;
        if (hat & SDL_HAT_DOWN) s.lY = maximum_;
    }
    const int buttons = std::min(SDL_JoystickNumButtons(j), 32);
    for (int b = 0; b < buttons; ++b) s.rgbButtons[b] = SDL_JoystickGetButton(j, b) ? 0x80 : 0;
    return true;
}

}  // namespace platform::sdl
