// Music on the disk driver: the piece sounds, ends when its last event has
// played, and the window procedure's rule restarts it.
#include <gtest/gtest.h>

#include "AudioFixtures.h"
#include "audio_input/MusicPlayer.h"
#include "platform/music.h"
#include "platform/window.h"
#include "shell/Entry.h"

using namespace fixtures;

namespace {

// The messages the game's window procedure handled, with the frame at
// which each was handled.
struct Notified {
    uint32_t code;
    uint64_t frame;
};

class MusicGame {
public:
    MusicGame() : sound_(SoundSingle) {
        game.music = &player_;
        TempDir::write("music/test.mid", shortPiece());
    }
    ~MusicGame() {
        stopMusic();
        game.music = nullptr;
    }
    MusicPlayer& player() { return player_; }
    Settings& settings() { return sound_.settings(); }

    // Hands every message to the game's window procedure, as the message
    // loop does, until the device has mixed up to the given frame.
    std::vector<Notified> runUntil(DiskAudio& audio, uint64_t frame) {
        std::vector<Notified> seen;
        while (audio.frames() < frame) {
            platform::Message m;
            if (platform::peekMessage() && platform::getMessage(m)) {
                if (m.type == platform::MessageType::MciNotify) seen.push_back({m.wParam, audio.frames()});
                windowProcedure(m);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return seen;
    }

private:
    SoundGame sound_;
    MusicPlayer player_;
};

constexpr uint64_t PieceFrames = uint64_t(ShortPieceSeconds * Rate);

int countCode(const std::vector<Notified>& seen, uint32_t code) {
    return int(std::count_if(seen.begin(), seen.end(), [&](const Notified& n) { return n.code == code; }));
}

}  // namespace

TEST(MusicOutput, PieceSoundsAndRestartsPromptlyAtItsEnd) {
    DiskAudio audio;
    MusicGame musicGame;
    ASSERT_EQ(openSound(), 0);
    uint64_t start;
    {
        platform::MixingLock lock(audio.device());
        ASSERT_EQ(musicGame.player().play("music\\test.mid", 1), 1);
        start = audio.frames();
    }
    EXPECT_TRUE(platform::musicPlaying());
    const auto seen = musicGame.runUntil(audio, start + 2 * PieceFrames + PieceFrames / 2);
    ASSERT_EQ(countCode(seen, platform::MciNotifySuccessful), 2);
    // Each end is reported within a few blocks of the last event, not after
    // the synthesizer's seconds of release.
    EXPECT_GE(seen[0].frame, start + PieceFrames);
    EXPECT_LE(seen[0].frame, start + PieceFrames + 4 * Block);
    const uint64_t restart = seen[0].frame;
    EXPECT_GE(seen[1].frame, restart + PieceFrames);
    EXPECT_LE(seen[1].frame, restart + PieceFrames + 4 * Block);
    EXPECT_TRUE(platform::musicPlaying());
    stopMusic();
    const auto out = audio.output();

    // Both channels sound through the piece, in each of its two notes.
    for (uint64_t at : {start + 2000, start + PieceFrames / 2, start + PieceFrames - 3000})
        EXPECT_GT(rms(out, at, at + 2000, 0), 300) << at - start;
    EXPECT_GT(rms(out, start, start + PieceFrames, 1), 300);
    // The restart begins the piece again at once: its first note is there
    // within a block of the restart.
    EXPECT_GT(rms(out, restart + Block, restart + 3 * Block, 0), 300);
    // Its opening matches the first round's opening.
    const double first = rms(out, start + 2 * Block, start + 6 * Block, 0);
    const double again = rms(out, seen[0].frame + 2 * Block + Block, seen[0].frame + 7 * Block, 0);
    EXPECT_NEAR(again, first, 0.35 * first);
}

namespace {

// Starts the piece, lets a third of it play, then runs the action under
// the mixing lock; answers the messages seen in the two piece-lengths after,
// with the output, and where it started and was interrupted.
template <typename Action>
void interruptPiece(Action action, std::vector<Notified>& seen, std::vector<int16_t>& out, uint64_t& start,
                    uint64_t& interrupted) {
    DiskAudio audio;
    MusicGame musicGame;
    ASSERT_EQ(openSound(), 0);
    ASSERT_EQ(musicGame.player().play("music\\test.mid", 1), 1);
    start = audio.frames();
    ASSERT_TRUE(audio.waitUntil(start + PieceFrames / 3));
    {
        platform::MixingLock lock(audio.device());
        action(musicGame.player());
        interrupted = audio.frames();
    }
    EXPECT_EQ(musicGame.player().looping, 1);
    EXPECT_FALSE(platform::musicOpen());
    EXPECT_FALSE(platform::musicPlaying());
    seen = musicGame.runUntil(audio, interrupted + 2 * PieceFrames);
    out = audio.output();
    EXPECT_EQ(countCode(seen, platform::MciNotifySuccessful), 0);
    EXPECT_GT(rms(out, start, interrupted, 0), 300);
    EXPECT_EQ(peak(out, interrupted, interrupted + 2 * PieceFrames, 0), 0);
}

}  // namespace

TEST(MusicOutput, StopMusicStopsWithoutARestart) {
    std::vector<Notified> seen;
    std::vector<int16_t> out;
    uint64_t start = 0, stopped = 0;
    interruptPiece([](MusicPlayer&) { EXPECT_EQ(stopMusic(), 1); }, seen, out, start, stopped);
    EXPECT_EQ(countCode(seen, platform::MciNotifyAborted), 1);
}

TEST(MusicOutput, FailingOpenAfterCloseLeavesNothingPlaying) {
    std::vector<Notified> seen;
    std::vector<int16_t> out;
    uint64_t start = 0, failed = 0;
    interruptPiece([](MusicPlayer& player) { EXPECT_EQ(player.play("music\\missing.mid", 1), 0); }, seen, out, start,
                   failed);
}

TEST(MusicOutput, MusicOffOpensNothing) {
    DiskAudio audio;
    MusicGame musicGame;
    ASSERT_EQ(openSound(), 0);
    musicGame.settings().musicOn = 0;
    const uint64_t start = audio.frames();
    EXPECT_EQ(changeMusic("music\\test.mid"), 0);
    EXPECT_FALSE(platform::musicOpen());
    const auto seen = musicGame.runUntil(audio, start + PieceFrames + 4 * Block);
    EXPECT_TRUE(seen.empty());
    const auto out = audio.output();
    EXPECT_EQ(peak(out, 0, out.size() / 2, 0), 0);

    musicGame.settings().musicOn = 1;
    EXPECT_EQ(changeMusic("music\\test.mid"), 1);
    EXPECT_TRUE(platform::musicOpen());
    EXPECT_EQ(musicGame.player().looping, 1);
}

TEST(Sequencer, AcceptsExactlyTheThreeCommands) {
    Headless platform;
    TempDir dir;
    TempDir::write("music/test.mid", shortPiece());
    TempDir::write("music/notmidi.mid", "RIFF nonsense");
    using namespace platform;
    const struct { const char* command; uint32_t answer; } steps[] = {
        {"play MUSIC from 0 notify", MciErrorInvalidDeviceName},
        {"close all", MciOk},
        {"open music\\missing.mid type sequencer alias MUSIC", MciErrorFileNotFound},
        {"open music\\notmidi.mid type sequencer alias MUSIC", MciErrorInvalidFile},
        {"open music\\test.mid type sequencer alias MUSIC", MciOk},
        {"open music\\test.mid type sequencer alias MUSIC", MciErrorDuplicateAlias},
        {"PLAY MUSIC FROM 0 NOTIFY", MciErrorUnrecognizedCommand},
        {"play MUSIC", MciErrorUnrecognizedCommand},
        {"close MUSIC", MciErrorUnrecognizedCommand},
        {"open  type sequencer alias MUSIC", MciErrorUnrecognizedCommand},
        {"open type sequencer alias MUSIC", MciErrorUnrecognizedCommand},
        {"play MUSIC from 0 notify", MciOk},
        {"close all", MciOk},
        {"close all", MciOk},
    };
    for (const auto& s : steps) EXPECT_EQ(mciSendString(s.command, false), s.answer) << s.command;
}

TEST(Sequencer, HeadlessPiecesOpenAndPlayButNeverEnd) {
    Headless platform;
    TempDir dir;
    SoundGame sound;
    ASSERT_EQ(openSound(), 0);
    TempDir::write("music/test.mid", shortPiece());
    MusicPlayer player;
    EXPECT_EQ(player.play("music\\test.mid", 1), 1);
    EXPECT_TRUE(platform::musicOpen());
    EXPECT_FALSE(platform::musicPlaying());
    EXPECT_FALSE(platform::peekMessage());
    EXPECT_EQ(stopMusic(), 1);
    // The abandoned play is reported as aborted, which the loop ignores.
    platform::Message m;
    ASSERT_TRUE(platform::peekMessage());
    ASSERT_TRUE(platform::getMessage(m));
    EXPECT_EQ(m.type, platform::MessageType::MciNotify);
    EXPECT_EQ(m.wParam, platform::MciNotifyAborted);
}

TEST(Sequencer, TwoHundredCharacterPathFitsTheCommandBuffer) {
    Headless platform;
    TempDir dir;
    // "music\\" + directories + "p.mid", exactly 200 characters.
    std::string path = "music";
    while (path.size() + 1 + 10 + 1 + 5 < 200) path += "\\dddddddddd";
    path += "\\" + std::string(200 - path.size() - 1 - 5 - 1, 'x') + "\\p.mid";
    ASSERT_EQ(path.size(), 200u);
    std::string onDisk = path;
    std::replace(onDisk.begin(), onDisk.end(), '\\', '/');
    TempDir::write(onDisk, shortPiece());
    MusicPlayer player;
    EXPECT_EQ(player.play(path.c_str(), 1), 1);
    EXPECT_TRUE(platform::musicOpen());
    // One that cannot fit is refused instead of being sent cut short; the
    // previous piece is closed all the same, as by a failing open.
    const std::string tooLong = std::string(230, 'y') + ".mid";
    EXPECT_EQ(player.play(tooLong.c_str(), 1), 0);
    EXPECT_FALSE(platform::musicOpen());
}

// The options menu's music volume: the same opening, full, 15 dB down and
// silent.
TEST(MusicOutput, TheMusicVolumeScalesThePieceAndZeroSilencesIt) {
    DiskAudio audio;
    MusicGame musicGame;
    ASSERT_EQ(openSound(), 0);
    auto playAt = [&](float gain) {
        platform::setMusicVolume(gain);
        uint64_t start;
        {
            platform::MixingLock lock(audio.device());
            EXPECT_EQ(musicGame.player().play("music\\test.mid", 1), 1);
            start = audio.frames();
        }
        EXPECT_TRUE(audio.waitUntil(start + PieceFrames / 2));
        stopMusic();
        // The synthesizer's release dies away before the next.
        EXPECT_TRUE(audio.waitUntil(audio.frames() + 8 * Block));
        return start;
    };
    const uint64_t full = playAt(1), quiet = playAt(0.1778f), silent = playAt(0);
    platform::setMusicVolume(1);
    const auto out = audio.output();
    const double loud = rms(out, full + 2 * Block, full + 6 * Block, 0);
    const double soft = rms(out, quiet + 2 * Block, quiet + 6 * Block, 0);
    EXPECT_GT(loud, 300);
    EXPECT_GT(soft, 0.08 * loud);
    EXPECT_LT(soft, 0.35 * loud);
    // Silent but for the synthesizer's dither in the last bit.
    EXPECT_LE(peak(out, silent + Block, silent + 6 * Block, 0), 1);
    EXPECT_FLOAT_EQ(platform::musicVolume(), 1.0f);
}
