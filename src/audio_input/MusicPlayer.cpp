#include "audio_input/MusicPlayer.h"

#include <cstdio>
#include <string>

#include "platform/message.h"
#include "platform/music.h"
#include "settings/Settings.h"
#include "state/GameState.h"

namespace {

constexpr const char* PlayCommand = "play MUSIC from 0 notify";

}  // namespace

int MusicPlayer::play(const char* path, int loop) {
    char command[256];
    const int length = std::snprintf(command, sizeof command, "open %s type sequencer alias MUSIC", path);
    if (platform::mciSendString("close all", false) != platform::MciOk) return 0;
    // A path too long for the buffer would send a cut command: it fails
    // like an open of a missing file.
    if (length < 0 || size_t(length) >= sizeof command) return 0;
    if (const uint32_t error = platform::mciSendString(command, false); error != platform::MciOk) {
        // The game goes on in silence; the player learns which file.
        platform::printMessage(std::string(path) + ": " +
                               (error == platform::MciErrorFileNotFound ? "cannot be opened" : "not a standard MIDI file") +
                               "; no music");
        return 0;
    }
    if (platform::mciSendString(PlayCommand, true) != platform::MciOk) return 0;
    looping = loop;
    return 1;
}

int MusicPlayer::restart() { return platform::mciSendString(PlayCommand, true) == platform::MciOk ? 1 : 0; }

int stopMusic() { return platform::mciSendString("close all", false) == platform::MciOk ? 1 : 0; }

int changeMusic(const char* path) {
    stopMusic();
    if (!game.settings || !game.settings->musicOn || !game.music) return 0;
    return game.music->play(path, 1);
}
