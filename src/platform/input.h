// Keyboard and joystick state for the game's input queries. The keyboard is
// a 256-byte state indexed by the original platform's scan codes (0xC8 up
// arrow, 0x2F V, ...); a byte is non-zero while the key is down.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// The 80-byte joystick record of the original platform; buttons counted
// from 0 here (the game's button n is rgbButtons[n - 1]).
struct JoyState {
    int32_t lX = 0, lY = 0, lZ = 0;
    int32_t lRx = 0, lRy = 0, lRz = 0;
    int32_t rglSlider[2] = {0, 0};
    uint32_t rgdwPOV[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    uint8_t rgbButtons[32] = {};
};
static_assert(sizeof(JoyState) == 80);

class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual bool acquire() = 0;
    virtual void unacquire() = 0;
    // Copies the 256-byte state; false when the device is not acquired.
    virtual bool getState(uint8_t state[256]) = 0;
};

class Joystick {
public:
    virtual ~Joystick() = default;
    // Axis range and dead zone (in 1/10000 of the range) of lX and lY.
    virtual bool setRange(int32_t minimum, int32_t maximum) = 0;
    virtual bool setDeadZone(int32_t tenThousandths) = 0;
    virtual bool acquire() = 0;
    virtual void unacquire() = 0;
    virtual bool poll() = 0;
    virtual bool getState(JoyState& state) = 0;
    // False once the device has been unplugged; it then reads as centred
    // with no button down.
    virtual bool attached() = 0;
};

// Null when there is no keyboard device.
std::unique_ptr<Keyboard> openKeyboard();
// Number of attached joysticks, in the order the platform enumerates them.
int joystickCount();
// Opens the n-th attached joystick (0-based), or null.
std::unique_ptr<Joystick> openJoystick(int index);
// A number that names the n-th attached joystick for as long as it stays
// plugged in, and no other device ever; 0 when there is none at index.
// Indices move when a device goes; these numbers do not.
uint32_t joystickId(int index);
// Moves on whenever a joystick is plugged in or unplugged (as of the last
// pump of device events), so a caller can tell cheaply that it must look
// at the joysticks again.
uint64_t joystickChanges();

}  // namespace platform
