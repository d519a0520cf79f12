#include "audio_input/MusicPlayer.h"

// Placeholder until the sequencer exists: no music.
int MusicPlayer::play(const char*, int loop) {
    looping = loop;
    return 0;
}
int MusicPlayer::restart() { return 0; }
int stopMusic() { return 1; }
