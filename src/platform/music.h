// MIDI music through an MCI-like sequencer driven by command strings. The
// end of a piece arrives as a MciNotify window message (window.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Answers of mciSendString, numbered as callers of the command-string
// interface know them.
enum : uint32_t {
    MciOk = 0,
    MciErrorUnrecognizedCommand = 261,
    MciErrorInvalidDeviceName = 263,
    MciErrorFileNotFound = 275,
    MciErrorDuplicateAlias = 289,
    MciErrorInvalidFile = 296,
};

// Sends one command. Accepted exactly as written:
//   "open <path> type sequencer alias MUSIC"  opens a MIDI file (game path)
//   "play MUSIC from 0 notify"                plays it from its start
//   "close all"                               closes whatever is open
// With notifyWindow, a play posts MciNotify when it ends: MciNotifySuccessful
// when the piece played to its last event, MciNotifySuperseded when another
// play replaced it, MciNotifyAborted when it was closed.
// Music needs an open sound device that is not silent and a General MIDI
// soundfont; without them pieces open and "play" silently and never end.
uint32_t mciSendString(std::string_view command, bool notifyWindow);

// The music's loudness, 0 (silent) to 1 (as written); applies at once, to
// the piece playing and to those after it.
void setMusicVolume(float gain);
float musicVolume();
// For tests: a piece is open; it is playing (and audible when not silent).
bool musicOpen();
bool musicPlaying();

}  // namespace platform
