// Inside the platform layer: the SDL_mixer output shared by the effects
// device and the music sequencer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform::sdl {

// The open SDL sound device, or null (none open, or the open one is silent).
bool mixerOpen();
int mixerRate();
uint64_t mixedFramesTotal();
// The audio thread's lock: while held, nothing is mixed.
void lockAudio();
void unlockAudio();
// Called on the audio thread, with the lock held, after each mixed block.
using MixedHook = void (*)(uint32_t frames);
void setMusicHook(MixedHook hook);
// Called by the device when it closes, so open music is closed first.
void closeMusicForDevice();

// Decodes a WAV file image to interleaved samples in the given format;
// false with the reason in error.
struct DecodedWave {
    std::vector<uint8_t> bytes;
    uint32_t frames = 0;
};
bool decodeWave(const void* data, size_t size, int rate, uint16_t format, int channels, DecodedWave& out,
                std::string& error);

}  // namespace platform::sdl
