// A joystick or game pad seen through SDL, answering the original record.
// Game pads use SDL's game-controller mapping: face buttons are buttons
// 1 to 4, shoulders 5 and 6, triggers 7 and 8, start 9, back 10, stick
// clicks 11 and 12; the d-pad and the left stick drive lX and lY.
#pragma once

#include "platform/input.h"
#include "platform/sdl/SdlWrap.h"

namespace platform::sdl {

class SdlJoystick final : public Joystick {
public:
    static std::unique_ptr<SdlJoystick> open(int deviceIndex);
    bool setRange(int32_t minimum, int32_t maximum) override;
    bool setDeadZone(int32_t tenThousandths) override;
    bool acquire() override;
    void unacquire() override;
    bool poll() override;
    bool getState(JoyState& state) override;
    bool attached() override;

    // An SDL axis value (-32768..32767) in the set range with the dead zone.
    static int32_t scaleAxis(int32_t raw, int32_t minimum, int32_t maximum, int32_t deadZone);

private:
    JoystickPtr joystick_;
    ControllerPtr controller_;
    int32_t minimum_ = -32768, maximum_ = 32767, deadZone_ = 0;
    bool acquired_ = false;
};

}  // namespace platform::sdl
