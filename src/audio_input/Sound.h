// The twenty sound effects: loaded at start, played unpositioned or panned
// by the screen x of the object that makes them, in the settings' mode.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class SoundBuffer;
}

constexpr int SoundEffectCount = 20;
extern platform::SoundBuffer* soundTable[SoundEffectCount];

// The effects of soundTable, by what they are played for.
enum SoundEffect : int32_t {
    SoundMenuTone = 0,
    SoundExplosionMedium = 1,
    SoundExplosionLarge = 2,
    SoundExplosionHuge = 3,
    SoundShipDown = 4,
    SoundRapidFire = 5,
    SoundBurst = 6,
    SoundExplosionSmall = 7,
    SoundDash = 8,
    SoundUnused = 9,
    SoundPickup = 10,
    SoundSpreadFire = 11,
    SoundLaserFire = 12,
    SoundRapidHit = 13,
    SoundSpreadHit = 14,
    SoundImpact = 15,
    SoundTrail = 16,
    SoundDropper = 17,
    SoundRest = 18,
    SoundMissiles = 19,
};

// Sound modes of the settings.
enum : uint8_t { SoundNone = 0, SoundSingle = 1, SoundMultiple = 2 };

// Creates the sound device: 0 on success, -1 on failure. Without an audio
// device the effects are silent, and this still succeeds.
int openSound();
// Releases the device and every buffer, and empties soundTable (for tests
// and a clean exit).
void closeSound();
// A buffer holding the file's samples, or null with the reason (naming the
// file) in error.
platform::SoundBuffer* loadSound(const char* path, std::string& error);
// 1, or 0 when the buffer is null while effects are on.
int playSound(platform::SoundBuffer* buffer);
int playSoundAt(platform::SoundBuffer* buffer, int x);
// Loads "sound\\0.wav" .. "sound\\19.wav" into soundTable: 0, or -1 at the
// first file that cannot be loaded, with loadSound's reason in error.
int loadSoundTable(std::string& error);

// (x - 320) * 28, limited to full left and full right.
int32_t panForX(int x);
