// The real program among hostile files and command lines: FIFOs and
// devices where its files should be, planted links, a full disk, a folder
// it cannot examine, a vanished working folder, nonsense options, replays
// it cannot check. It never hangs, never aborts, never writes through a
// link and never reports a failure as success. Every run carries a
// `timeout` guard, so a run that would hang fails instead of blocking the
// suite; no assertion depends on time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "BmpWriter.h"
#include "GameFixture.h"
#include "TempDir.h"
#include "shell/ProgramRun.h"
#include "shell/Replay.h"

namespace {

namespace fs = std::filesystem;

// Both players into the stage, as the content tests walk in.
constexpr const char* IntoTheStage = "10 Enter\n12\n60 Down\n62\n100 Enter\n102\n140 Enter\n142\n";
// KILL cannot be caught or ignored, so a run stuck for 120 seconds is ended whatever it is doing.
// The text goes in front of the program's name in the command, after any environment settings such
// as HOME=.
constexpr const char* Guard = "timeout -s KILL 120";

// Counts newline characters, so a last line without one is not counted; an empty output gives 0.
size_t lineCount(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

// Reads a number from the last line of the trace only. The closing quote and colon belong to the
// key, so "scene" does not match "sceneFrame", and parsing stops at the first character after the
// digits. An empty trace or an absent field gives -1, which matches none of the expected values
// and so fails the check.
long long lastField(const std::string& trace, const std::string& name) {
    const std::vector<std::string> all = lines(trace);
    if (all.empty()) return -1;
    const std::string key = "\"" + name + "\":";
    const size_t at = all.back().find(key);
    return at == std::string::npos ? -1 : std::stoll(all.back().substr(at + key.size()));
}

// A copy of the generated content in the working folder.
void copyContent() {
    // The target is the folder current at the time of the call, so the TempDir must exist first.
    fs::copy(VARNAK_GAME_DIR, fs::current_path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// The two hang in different ways: opening a FIFO to read waits for a writer that never comes,
// while /dev/zero opens at once and has no end.
enum class Hostile { Fifo, DevZero };

// The old entry goes first, because mkfifo and create_symlink both fail on a name already in use.
// The error code lets names pass that are not there yet. A failed ASSERT returns from this
// function only, and the caller goes on with the test already marked as failed.
void plant(const std::string& file, Hostile kind) {
    std::error_code ec;
    fs::remove(file, ec);
    if (kind == Hostile::Fifo) ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
    else fs::create_symlink("/dev/zero", file);
}

}  // namespace

TEST(HostileFiles, AFifoOrADeviceInPlaceOfAFileIsNamedAndNeverHangsTheGame) {
    enum class Outcome { Stops, BackToTitle, Plays };
    // The file is named with slashes, as on disk, but the game's messages write content paths with
    // backslashes, hence the different spelling in the expected text.
    struct Case {
        const char* file;
        Hostile kind;
        Outcome outcome;
        const char* said;  // in the first line
    } cases[] = {
        {"cg/title.bmp", Hostile::Fifo, Outcome::Stops, "cg\\title.bmp"},
        {"sound/7.wav", Hostile::Fifo, Outcome::Stops, "sound\\7.wav"},
        {"sprite/stage1c.txt", Hostile::Fifo, Outcome::BackToTitle, "sprite\\stage1c.txt"},
        {"sprite/stage1c.txt", Hostile::DevZero, Outcome::BackToTitle, "sprite\\stage1c.txt"},
        {"stage1script.txt", Hostile::Fifo, Outcome::BackToTitle, "stage1script.txt"},
        {"stage1script.txt", Hostile::DevZero, Outcome::BackToTitle, "stage1script.txt"},
        {"sprite/s000.spr", Hostile::DevZero, Outcome::Plays, "sprite\\s000.spr"},
        {"sprite/s000.spr", Hostile::Fifo, Outcome::Plays, "sprite\\s000.spr"},
        {"music/stage1.mid", Hostile::Fifo, Outcome::Plays, "music\\stage1.mid"},
        {"rigset.cfg", Hostile::Fifo, Outcome::Plays, "cannot read the settings file"},
        {"log.txt", Hostile::Fifo, Outcome::Plays, "cannot create the log"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.file) + (c.kind == Hostile::Fifo ? " as a FIFO" : " as /dev/zero");
        SCOPED_TRACE(what);
        // A new folder for each case, so a planted entry or a log from one run cannot affect the
        // next. The content is copied before planting, since the plant replaces one of the copied
        // files.
        TempDir dir;
        copyContent();
        plant(c.file, c.kind);
        TempDir::write("run.keys", IntoTheStage);
        const RunResult r = runGame("--headless --steps 450 --keys run.keys --trace trace.jsonl", Guard, true);
        // A run killed by the guard shows up here in the same way as a crash, which is why the
        // message names both.
        ASSERT_NE(r.status, -1) << "ended by a signal: it hung or crashed\n" << r.output;
        const std::vector<std::string> said = lines(r.output);
        // Must be an ASSERT: the next check indexes the first line.
        ASSERT_FALSE(said.empty()) << "nothing said";
        EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
        const std::string trace = TempDir::read("trace.jsonl");
        switch (c.outcome) {
        case Outcome::Stops:
            EXPECT_EQ(r.status, 1) << r.output;
            // Only a refused start is held to a single line; the runs that go on may say more
            // after the first.
            EXPECT_EQ(said.size(), 1u) << r.output;
            break;
        case Outcome::BackToTitle:
            EXPECT_EQ(r.status, 0) << r.output;
            // The last trace line being step 450 shows that the game went on through its full
            // course after the failed load, rather than ending early with status 0.
            EXPECT_EQ(lastField(trace, "step"), 450);
            EXPECT_EQ(lastField(trace, "scene"), 0) << "the title";
            break;
        case Outcome::Plays:
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_EQ(lastField(trace, "step"), 450);
            EXPECT_EQ(lastField(trace, "scene"), 5) << "the stage";
            break;
        }
        // symlink_status looks at the entry itself and not at what a link leads to, so the planted
        // link is what is checked, not /dev/zero.
        EXPECT_TRUE(fs::exists(fs::symlink_status(c.file))) << "left where it was";
    }
}

TEST(HostileFiles, ALogLinkedToAFileIsNotFollowedAndTheFileKeepsItsContents) {
    TempDir dir;
    writeStartupContent();
    TempDir::write("victim.txt", "the player's own file");
    // The link's target is relative and resolves from the folder that holds the link, so it leads
    // to the victim file beside it.
    fs::create_symlink("victim.txt", "log.txt");
    const RunResult r = runGame("--headless --steps 5", Guard);
    EXPECT_EQ(r.status, 0) << r.output;
    // Comparing the whole text catches a truncation of the target as well as a write through the
    // link.
    EXPECT_EQ(TempDir::read("victim.txt"), "the player's own file");
    EXPECT_TRUE(fs::is_symlink("log.txt"));
    EXPECT_EQ(lineCount(r.output), 1u) << r.output;
    EXPECT_NE(r.output.find("cannot create the log " + (dir.path() / "log.txt").string() +
                            " (is a link, which is not followed); the game runs without it"),
              std::string::npos)
        << r.output;
}

// F12 with a pictures folder that cannot be examined (a link loop) takes
// the next folder; the game and its recording go on.
TEST(HostileFiles, AScreenshotFolderThatCannotBeExaminedNeitherAbortsNorLosesTheRecording) {
    TempDir dir;
    writeStartupContent();
    // A link to itself fails to resolve with an error of its own, which is different from a folder
    // that is simply absent.
    fs::create_symlink("loop", "loop");
    // A line of a keys file gives a step and the keys held from then on; a step alone releases
    // them. Here F12 is down from step 20 and up again at 21.
    TempDir::write("shot.keys", "20 F12\n21\n");
    const RunResult r = runGame(
        "--headless --steps 40 --keys shot.keys --record game.vrp",
        "XDG_PICTURES_DIR=" + (dir.path() / "loop").string() + " HOME=" + dir.path().string() + " " + Guard, true);
    EXPECT_EQ(r.status, 0) << r.output;
    // Only the start of the name is checked. HOME is the temporary folder, so its Pictures folder
    // is the next place to try after the loop.
    EXPECT_NE(r.output.find("varnak: screenshot saved to " + (dir.path() / "Pictures/Varnak/varnak-").string()),
              std::string::npos)
        << r.output;
    EXPECT_TRUE(fs::exists("game.vrp"));
}

TEST(HostileCommandLines, NonsenseAndUnusableNamesAreRefusedAtTheStartWithTheUsage) {
    TempDir dir;
    writeStartupContent();
    fs::create_directory("folder");
    fs::create_symlink("loop", "loop");
    // 17 << 20 is 17825792 bytes, one mebibyte over the limit of 16777216 that the message names.
    TempDir::write("big.keys", std::string(17 << 20, '#'));
    // The number of twenty nines is larger than any 64-bit integer, so it must be refused as out
    // of range and not wrapped or cut to some usable count.
    struct Case {
        const char* arguments;
        const char* said;
        bool usage = true;  // false: refused once the game runs, with its one line
    } cases[] = {
        {"--headless --steps 10 --record ''", "--record needs a value, not an empty one"},
        {"--headless --keys ''", "--keys needs a value, not an empty one"},
        {"--headless --replay ''", "--replay needs a value, not an empty one"},
        {"--headless --steps 10 --trace ''", "--trace needs a value, not an empty one"},
        {"--headless --steps 10 --capture ''", "--capture needs a value, not an empty one"},
        {"--headless --steps 0", "--steps takes a number of logic steps from 1"},
        {"--headless --steps 99999999999999999999", "--steps takes a number of logic steps from 1"},
        {"--headless --steps 10 --capture-every 99999999999999999999", "--capture-every takes a number from 1"},
        {"--headless --keys folder", "folder: cannot open the keys file (Is a directory)"},
        {"--headless --keys /dev/zero", "/dev/zero: cannot open the keys file (is a device, not a file)"},
        {"--headless --keys /dev/urandom", "/dev/urandom: cannot open the keys file (is a device, not a file)"},
        {"--headless --steps 5 --keys big.keys", "big.keys: cannot open the keys file (larger than 16777216 bytes)",
         false},
        {"--headless --replay folder", "folder: cannot read the replay (Is a directory)"},
        {"--headless --steps 10 --trace folder", "folder: cannot create the trace file (Is a directory)"},
        {"--headless --steps 10 --trace /dev/full",
         "/dev/full: cannot create the trace file (is a device, not a file)"},
        {"--headless --steps 10 --record folder", "folder: cannot write the replay there (Is a directory)"},
        {"--headless --steps 10 --record /dev/full",
         "/dev/full: cannot write the replay there (is a device, not a file)"},
        {"--headless --steps 10 --record nonexistent/d/r.vrp", "r.vrp: cannot write the replay there (its folder"},
        {"--headless --steps 10 --capture loop/frames", "loop/frames: cannot create the capture folder (", false},
    };
    for (const Case& c : cases) {
        const RunResult r = runGame(c.arguments, Guard);
        EXPECT_EQ(r.status, 2) << c.arguments << "\n" << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << c.arguments << "\n" << r.output;
        // Compares presence with expectation, so a usage text that appears where only one line is
        // due fails just as a missing one does.
        EXPECT_EQ(r.output.find("Usage: varnak") != std::string::npos, c.usage) << c.arguments << "\n" << r.output;
    }
    // A refused recording must not have created the folders of its path on the way.
    EXPECT_FALSE(fs::exists("nonexistent"));
    // The device must still be a device: saving by replacing the name with a new file would have
    // turned it into an ordinary one.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST(HostileCommandLines, AVanishedWorkingFolderRefusesRelativeNamesCleanly) {
    TempDir dir;
    // The shell steps into the folder and then removes it, so the program starts in a directory
    // that no longer has a path. Doing this in a child shell leaves the test's own working folder
    // intact. 2>&1 brings the error line into the output that is counted.
    const RunResult r = runShell(std::string("mkdir gone && cd gone && rmdir ../gone && ") + Guard + " " +
                                 VARNAK_BINARY + " --headless --steps 1 --trace trace.jsonl 2>&1");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("trace.jsonl: cannot be found from the current folder ("), std::string::npos) << r.output;
    EXPECT_EQ(lineCount(r.output), 1u) << r.output;
}

// A trace that cannot be written ends the run with status 1 and one line:
// here a file-size limit as low as a full disk leaves room.
TEST(HostileDisks, ATraceThatCannotBeWrittenEndsTheRunWithStatus1) {
    TempDir dir;
    writeStartupContent();
    // Going over the file-size limit normally kills a process with SIGXFSZ. An ignored signal
    // stays ignored in the programs the shell starts, so the write fails with "File too large"
    // instead and the game has to handle it. The trap must therefore come before the program.
    const RunResult r = runShell(std::string("ulimit -f 2 && trap '' XFSZ && ") + Guard + " " + VARNAK_BINARY +
                                 " --headless --steps 300 --trace trace.jsonl 2>&1");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(lineCount(r.output), 1u) << r.output;
    EXPECT_NE(r.output.find("trace.jsonl: cannot write the trace (File too large)"), std::string::npos) << r.output;
    // A full trace has one line per step, so fewer than 300 shows that the limit really cut it
    // short.
    EXPECT_LT(lineCount(TempDir::read("trace.jsonl")), 300u);
}

class HostileReplays : public ::testing::Test {
protected:
    void SetUp() override { copyContent(); }
    // Records a real game and decodes it, so that a test can change one thing and encode it again;
    // the rest of the replay stays well formed and cannot be the cause of a refusal. The checks
    // are EXPECTs because an ASSERT cannot be used in a function that returns a value.
    static ReplayData recorded() {
        TempDir::write("run.keys", "10 Enter\n12\n50 Enter\n52\n300 V Up\n340 V\n");
        const RunResult r = runGame("--headless --steps 400 --keys run.keys --record game.vrp", Guard);
        EXPECT_EQ(r.status, 0) << r.output;
        ReplayData data;
        std::string why;
        EXPECT_TRUE(decodeReplay(TempDir::read("game.vrp"), data, why)) << why;
        return data;
    }
    TempDir dir_;
};

TEST_F(HostileReplays, AReplayWithoutDigestsIsNotVerified) {
    ReplayData data = recorded();
    // Makes sure the recording had digests to begin with, so that clearing them is what makes the
    // difference.
    ASSERT_FALSE(data.digests.empty());
    data.digests.clear();
    // Every input changed too: nothing is left to catch it.
    for (ReplayRun& run : data.runs) run.step.input.bits[0] ^= 0x10;
    TempDir::write("bare.vrp", encodeReplay(data));
    const RunResult r = runGame("--headless --replay bare.vrp --verify", Guard);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("bare.vrp: cannot be verified: it holds no digest of the game state"), std::string::npos)
        << r.output;
    // Status 2 alone is not enough: the success line must not be printed either.
    EXPECT_EQ(r.output.find("replay verified"), std::string::npos) << r.output;
    // Played without --verify it is only watched.
    EXPECT_EQ(runGame("--headless --replay bare.vrp", Guard).status, 0);
}

TEST_F(HostileReplays, AReplayLongerThanFourHoursIsRefused) {
    // One step over the limit, 864001, and the largest value the type holds. The limit of 864000
    // is 4 hours x 3600 seconds x 60 steps.
    for (uint32_t steps : {MaxReplaySteps + 1, uint32_t(UINT32_MAX)}) {
        ReplayData data = recorded();
        // The last run is stretched by the same amount as the total, so the two still agree and
        // only the length is wrong: from 400 steps to 864001 adds 863601. This must come before
        // data.steps is overwritten, as the difference uses the old value.
        data.runs.back().length += steps - data.steps;
        data.steps = steps;
        TempDir::write("long.vrp", encodeReplay(data));
        const RunResult r = runGame("--headless --replay long.vrp --verify", Guard);
        EXPECT_EQ(r.status, 2) << steps << "\n" << r.output;
        EXPECT_NE(r.output.find("long.vrp: not a usable replay: too long: " + std::to_string(steps) +
                                " steps; the longest replay played is 864000 steps (four hours)"),
                  std::string::npos)
            << r.output;
    }
}

// The recorder keeps to the same limit: what it writes plays and verifies.
TEST_F(GameTest, ARecordingStopsAtItsLimitAndStaysAReplayThatDecodes) {
    TempDir dir;
    const std::string file = (dir.path() / "limited.vrp").string();
    // The limit is a parameter, so 100 steps stand in for the four hours, and the loop below goes
    // 50 steps past it.
    ReplayRecorder recorder(file, ReplayHeader{}, 100);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 150; ++i) {
        bool paused = false;
        recorder.beginStep(paused);
        recorder.endStep();
        recorder.frameDrawn();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    // The whole of stderr is compared, so the message must come once and not again for the 50
    // steps that follow.
    EXPECT_EQ(said, "varnak: " + file +
                        ": the recording stops at 100 steps, the longest replay; the game goes on "
                        "unrecorded\n");
    std::string error;
    ASSERT_TRUE(recorder.finish(error)) << error;
    ReplayData data;
    ASSERT_TRUE(decodeReplay(TempDir::read(file), data, error)) << error;
    EXPECT_EQ(data.steps, 100u);
    ASSERT_FALSE(data.digests.empty());
    // The last digest falls on the last recorded step, so the end of a recording cut off at the
    // limit can be verified too.
    EXPECT_EQ(data.digests.back().step, 100u);
    EXPECT_EQ(recorder.steps(), 100u);
}

// Without a home and in a content folder nobody may write (the XDG folders
// name places no one can create), the game says that neither its settings
// nor its log can be made, and plays on with the defaults (status 0, as
// with a settings file it may not replace).
TEST(HostileDisks, WithoutHomeOrAWritableFolderTheGameSaysSoAndPlays) {
    // Permission bits do not hold root back, so the folder would stay writable and the case could
    // not arise.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write in any folder";
    TempDir dir;
    fs::create_directory("content");
    fs::current_path("content");
    writeStartupContent();
    fs::current_path(dir.path());
    // Set only after the content is written. The execute bit is needed to enter the folder and
    // open its files; without the write bit no new file can be made there.
    fs::permissions("content", fs::perms::owner_read | fs::perms::owner_exec);
    const RunResult r = runShell(std::string("cd content && env -u HOME XDG_CONFIG_HOME=/proc/varnak-none/config "
                                             "XDG_STATE_HOME=/proc/varnak-none/state ") +
                                 Guard + " " + VARNAK_BINARY + " --headless --steps 3 2>&1");
    // Restored before the checks, so the folder's files can be deleted again whatever the outcome.
    fs::permissions("content", fs::perms::owner_all);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("cannot create the settings file"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("cannot create the log"), std::string::npos) << r.output;
}
