// The twenty sound effects.
#pragma once

#include <string>

namespace platform {
class SoundBuffer;
}

extern platform::SoundBuffer* soundTable[20];

// Creates the sound device: 0 on success, -1 on failure.
int openSound();
// A buffer holding the file's samples, or null.
platform::SoundBuffer* loadSound(const char* path);
// 1, or 0 when the buffer is null while effects are on.
int playSound(platform::SoundBuffer* buffer);
int playSoundAt(platform::SoundBuffer* buffer, int x);
// Loads "sound\\0.wav" .. "sound\\19.wav" into soundTable: 0, or -1 at the
// first file that cannot be loaded, whose name is then in failedFile.
int loadSoundTable(std::string& failedFile);
