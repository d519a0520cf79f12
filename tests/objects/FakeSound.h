// A sound device and buffers that play nothing but count: which effect
// played how often, at which pan.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "audio_input/Sound.h"
#include "platform/sound.h"
#include "settings/Settings.h"
#include "state/GameState.h"

// Counts the plays of one effect and keeps its last pan.
class FakeBuffer : public platform::SoundBuffer {
public:
    void play() override { ++plays; }
    void stop() override {}
    void setPan(int32_t pan) override { lastPan = pan; }
    int32_t pan() const override { return lastPan; }
    bool playing() const override { return false; }
    uint32_t frames() const override { return 1; }
    int plays = 0;
    int32_t lastPan = 0;
};

// Duplicates are the buffer itself, so every play of an effect counts on it.
class FakeDevice : public platform::SoundDevice {
public:
    platform::SoundBuffer* createBuffer(const void*, size_t, std::string&) override { return nullptr; }
    platform::SoundBuffer* duplicate(platform::SoundBuffer& original) override { return &original; }
    bool silent() const override { return true; }
    int rate() const override { return 44100; }
    uint64_t framesMixed() const override { return 0; }
    int duplicateCount() const override { return 0; }
    int busyVoices() const override { return 0; }
    void lockMixing() override {}
    void unlockMixing() override {}
};

// The game plays single-voice, panned sound through device: every effect of
// soundTable on its own counting buffer.
inline void useCountingSound(Settings& settings, FakeDevice& device, FakeBuffer (&buffers)[SoundEffectCount]) {
    settings.soundMode = SoundSingle;
    settings.soundPanning = 1;
    game.settings = &settings;
    game.soundAvailable = 1;
    game.directSound = &device;
    for (int i = 0; i < SoundEffectCount; ++i) soundTable[i] = &buffers[i];
}
