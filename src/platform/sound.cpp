/*
 * Turns pan values into channel gains and picks the sound device, falling back to a silent one so
 * that callers need no case for missing audio.
 */
#include "platform/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/backend.h"
#include "platform/message.h"
#include "platform/platform.h"

namespace platform {

PanGains panGains(int32_t pan) {
    pan = std::clamp(pan, PanLeft, PanRight);
    // Pan -2000 gives 10^-1, so left 1 and right 0.1; pan 0 gives 1 for both.
    const float attenuated = pan == PanLeft || pan == PanRight ? 0.0f : float(std::pow(10.0, -std::abs(pan) / 2000.0));
    if (pan < 0) return {1.0f, attenuated};
    return {attenuated, 1.0f};
}

std::unique_ptr<SoundDevice> openSoundDevice() {
    if (isHeadless()) return sdl::openSilentSoundDevice();
    std::string error;
    if (auto device = sdl::openSdlSoundDevice(error)) return device;
    // Static, so later failed opens stay quiet.
    static bool told = false;
    if (!told) {
        printMessage("no audio device (" + error + "); sound effects and music are silent");
        told = true;
    }
    return sdl::openSilentSoundDevice();
}

}  // namespace platform
