// MIDI music through the sequencer; the end of a piece arrives as a window
// message, and the window procedure restarts looping pieces.
#pragma once

#include <cstdint>

class MusicPlayer {
public:
    MusicPlayer() = default;
    virtual ~MusicPlayer() = default;
    // 1 when playback started, 0 when any command failed.
    int play(const char* path, int loop);
    // 1 when the play command succeeded.
    int restart();
    int32_t looping = 0;
};

// Closes all music: 1 when "close all" succeeded.
int stopMusic();

// The ending scene's and the stage script's music change: stopMusic, then,
// when the settings allow music, play the piece looping. 1 when it plays.
int changeMusic(const char* path);
