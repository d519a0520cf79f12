// Inside the platform layer: MIDI playback for the sequencer of music.cpp,
// over SDL_mixer's FluidSynth backend.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::sdl {

// Makes a MIDI file image the current piece, replacing any. False when it
// cannot sound (no open mixer, no soundfont, or SDL_mixer refuses it):
// the piece then plays silently and never ends.
bool loadMusic(const std::vector<uint8_t>& bytes, double seconds);
// Plays the current piece from its start; with notify, MciNotifySuccessful
// is posted once the piece's length has been mixed.
void playMusic(bool notify);
void closeMusic();
// Music is being mixed.
bool musicAudible();

}  // namespace platform::sdl
