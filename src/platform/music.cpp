/*
 * Matches each command string against fixed texts and hands the work to the SDL music functions,
 * answering with an MCI code. One flag carries the state between commands: an open sets it, a play
 * requires it, and "close all" clears it.
 */
#include "platform/music.h"

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/midifile.h"

namespace platform {

namespace {

constexpr std::string_view OpenPrefix = "open ";
constexpr std::string_view OpenSuffix = " type sequencer alias MUSIC";
constexpr std::string_view PlayCommand = "play MUSIC from 0 notify";
constexpr std::string_view CloseCommand = "close all";

bool pieceOpen = false;

uint32_t open(std::string_view path) {
    // Tested before the file is read, so a second open answers duplicate alias even for a missing
    // path and leaves the loaded piece alone.
    if (pieceOpen) return MciErrorDuplicateAlias;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!readFile(path, bytes, error)) return MciErrorFileNotFound;
    const MidiLength length = measureMidi(bytes.data(), bytes.size());
    if (!length.ok) return MciErrorInvalidFile;
    // A piece that cannot sound (no device, no soundfont) still opens, so
    // the answers do not depend on the machine.
    sdl::loadMusic(bytes, length.seconds);
    // Reached only once the file was read and measured, so after a failed open the caller can try
    // again without "close all".
    pieceOpen = true;
    return MciOk;
}

}  // namespace

void setMusicVolume(float gain) { sdl::setMusicGain(gain < 0 ? 0 : gain > 1 ? 1 : gain); }

float musicVolume() { return sdl::musicGain(); }

uint32_t mciSendString(std::string_view command, bool notifyWindow) {
    if (command == CloseCommand) {
        sdl::closeMusic();
        pieceOpen = false;
        return MciOk;
    }
    if (command == PlayCommand) {
        if (!pieceOpen) return MciErrorInvalidDeviceName;
        sdl::playMusic(notifyWindow);
        return MciOk;
    }
    // The strict size test demands a path of at least one character and keeps prefix and suffix
    // from overlapping: 5 + 27 characters are fixed, so a command of 37 yields a 5-character path
    // such as "a.mid".
    if (command.size() > OpenPrefix.size() + OpenSuffix.size() && command.starts_with(OpenPrefix) &&
        command.ends_with(OpenSuffix))
        return open(command.substr(OpenPrefix.size(), command.size() - OpenPrefix.size() - OpenSuffix.size()));
    return MciErrorUnrecognizedCommand;
}

bool musicOpen() { return pieceOpen; }
bool musicPlaying() { return sdl::musicAudible(); }

}  // namespace platform
