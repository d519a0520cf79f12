// Controls of the headless backend, for tests and scripted runs: the virtual
// clock, the held keys and joystick states, and the frames presented.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/surface.h"

namespace platform::headless {

// The virtual clock. It moves when told to, and by itself in two cases: a
// caller that spins on it (more than SpinReads reads without an advance)
// moves it on by 1 ms per further read, so busy waits end; and every
// present waits for the next display refresh at RefreshRate per second
// (16, 17, 17 ms in turn), so a fade of 33 steps takes 550 ms.
constexpr int SpinReads = 64;
constexpr uint32_t RefreshRate = 60;
void setTime(uint32_t ms);
void advanceTime(uint32_t ms);
uint32_t currentTime();

// Held keys by scan code, and joysticks (at most 4), their states set per
// index. A smaller count unplugs the last ones; a larger one plugs in new
// devices.
void setKey(uint8_t scanCode, bool down);
void releaseAllKeys();
void setJoystickCount(int count);
void setJoystickState(int index, const JoyState& state);

// Every presented frame: the visible surface right after the flip.
struct Frame {
    uint64_t index;
    int32_t width, height;
    PixelLayout layout;
    std::vector<uint16_t> pixels;
};
using FrameSink = std::function<void(const Surface& visible, uint64_t index)>;
void setFrameSink(FrameSink sink);
// Convenience sink for tests: keeps every frame in memory.
void keepFrames(bool keep);
const std::vector<Frame>& keptFrames();
void clearKeptFrames();

// The last icon given to the window (platform::setWindowIcon); width 0
// when none was.
struct Icon {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBBAA, rows top to bottom
};
const Icon& windowIcon();

// Back to the state of a new run: time 0, no keys, no joysticks, no sinks,
// no icon.
void reset();

// Called by the backend at each present; exposed for the SDL backend too.
void presentToSinks(const Surface& visible, uint64_t index);

}  // namespace platform::headless
