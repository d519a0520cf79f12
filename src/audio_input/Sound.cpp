/*
 * Plays sound effects through one device that owns the buffers, while soundTable only borrows
 * them. openSound has to come before any loading, and opening again empties the table, so the
 * effects must then be loaded anew. playSound and playSoundAt share start, which either restarts
 * the buffer itself or plays a copy of it.
 */
#include "audio_input/Sound.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/files.h"
#include "platform/sound.h"
#include "settings/Settings.h"
#include "state/GameState.h"

platform::SoundBuffer* soundTable[SoundEffectCount] = {};

namespace {

// Owns the device, which owns every buffer in soundTable.
std::unique_ptr<platform::SoundDevice> device;

// Mode 0 and a missing device play nothing and succeed.
bool effectsOff() {
    return !game.settings || game.settings->soundMode == SoundNone || !game.soundAvailable || !game.directSound;
}

// Callers must ask effectsOff first: settings and directSound are used here without a null check.
void start(platform::SoundBuffer* buffer, bool positioned, int x) {
    const bool panned = positioned && game.settings->soundPanning;
    if (game.settings->soundMode == SoundMultiple) {
        // The device reclaims finished duplicates, so rapid fire stays bounded.
        platform::SoundBuffer* copy = game.directSound->duplicate(*buffer);
        if (!copy) return;
        if (panned) copy->setPan(panForX(x));
        copy->play();
        return;
    }
    buffer->stop();
    if (panned) buffer->setPan(panForX(x));
    buffer->play();
}

}  // namespace

// Widened to 64 bits before the arithmetic, so an extreme x cannot overflow ahead of the clamp.
// For example, x = 320 gives 0 and x = 420 gives 2800.
int32_t panForX(int x) { return std::clamp((int64_t(x) - 320) * 28, int64_t(platform::PanLeft), int64_t(platform::PanRight)); }

int openSound() {
    closeSound();
    device = platform::openSoundDevice();
    game.directSound = device.get();
    game.soundAvailable = device ? 1 : 0;
    return device ? 0 : -1;
}

// The borrowed pointers are cleared before the device goes, so none is left pointing at a
// destroyed buffer.
void closeSound() {
    std::fill(std::begin(soundTable), std::end(soundTable), nullptr);
    game.directSound = nullptr;
    game.soundAvailable = 0;
    device.reset();
}

platform::SoundBuffer* loadSound(const char* path, std::string& error) {
    if (!game.directSound) {
        error = std::string(path) + ": no sound device";
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    std::string why;
    if (!platform::readFile(path, bytes, why)) {
        error = std::string(path) + ": " + why;
        return nullptr;
    }
    platform::SoundBuffer* buffer = game.directSound->createBuffer(bytes.data(), bytes.size(), why);
    if (!buffer) error = std::string(path) + ": " + why;
    return buffer;
}

int playSound(platform::SoundBuffer* buffer) {
    // Asked before the null check, so an effect that was not loaded still counts as success while
    // effects are off.
    if (effectsOff()) return 1;
    if (!buffer) return 0;
    start(buffer, false, 0);
    return 1;
}

int playSoundAt(platform::SoundBuffer* buffer, int x) {
    if (effectsOff()) return 1;
    if (!buffer) return 0;
    start(buffer, true, x);
    return 1;
}

int loadSoundTable(std::string& error) {
    for (int n = 0; n < SoundEffectCount; ++n) {
        char path[32];
        std::snprintf(path, sizeof path, "sound\\%d.wav", n);
        soundTable[n] = loadSound(path, error);
        // Stops at the first failure; entries loaded before it stay in the table.
        if (!soundTable[n]) return -1;
    }
    return 0;
}
