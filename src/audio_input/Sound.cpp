#include "audio_input/Sound.h"

// Placeholder until the sound device exists: effects are silent.
platform::SoundBuffer* soundTable[20] = {};

int openSound() { return 0; }
platform::SoundBuffer* loadSound(const char*) { return nullptr; }
int playSound(platform::SoundBuffer*) { return 1; }
int playSoundAt(platform::SoundBuffer*, int) { return 1; }
int loadSoundTable(std::string&) { return 0; }
