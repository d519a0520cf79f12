// Replays made by the real program: scripted one- and two-player games
// recorded headless verify; one flipped input bit fails at the first digest
// at or after its step, naming what differs; damaged replays and replays of
// other content or settings are refused with status 2.
#include "shell/Replay.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "shell/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// The menu's one-player game with the first ship, then fire, up and down.
constexpr const char* OnePlayerKeys = "10 Enter\n12\n50 Enter\n52\n300 V Up\n340 V\n400 Down\n440\n";
// The menu's two-player game, both players firing and moving.
constexpr const char* TwoPlayerKeys =
    "10 Enter\n12\n60 Down\n62\n100 Enter\n102\n140 Enter\n142\n300 V Up Z S\n360 V Down Z W\n420 N C\n423\n";

// A copy of the generated content as the working directory.
class ReplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(VARNAK_GAME_DIR, dir_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    static RunResult record(const std::string& keys, int steps, const std::string& file) {
        TempDir::write("run.keys", keys);
        return runGame("--headless --steps " + std::to_string(steps) + " --keys run.keys --record " + file);
    }
    static RunResult verify(const std::string& file) { return runGame("--headless --replay " + file + " --verify"); }
    static ReplayData load(const std::string& file) {
        ReplayData data;
        std::string why;
        EXPECT_TRUE(decodeReplay(TempDir::read(file), data, why)) << why;
        return data;
    }
    TempDir dir_;
};

TEST_F(ReplayRun, ScriptedGamesRecordedHeadlessVerify) {
    const struct {
        const char* keys;
        int steps;
    } games[] = {{OnePlayerKeys, 900},
                 {TwoPlayerKeys, 1000},
                 // Ends with fire just pressed: the frame drawn after the
                 // last step uses the generator, which the last digest must
                 // not see.
                 {"10 Enter\n12\n50 Enter\n52\n240 V\n", 241}};
    for (const auto& g : games) {
        SCOPED_TRACE(g.keys);
        const RunResult r = record(g.keys, g.steps, "game.vrp");
        ASSERT_EQ(r.status, 0) << r.output;
        const ReplayData data = load("game.vrp");
        EXPECT_EQ(data.steps, uint32_t(g.steps));
        // A digest every 60 steps and one at the end.
        ASSERT_EQ(data.digests.size(), size_t((g.steps + 59) / 60));
        EXPECT_EQ(data.digests.back().step, uint32_t(g.steps));
        const RunResult v = verify("game.vrp");
        EXPECT_EQ(v.status, 0) << v.output;
        EXPECT_EQ(v.output, "replay verified: " + std::to_string(g.steps) + " steps\n");
    }
}

TEST_F(ReplayRun, OneFlippedInputBitFailsAtTheFirstDigestFromItsStep) {
    ASSERT_EQ(record(OnePlayerKeys, 900, "game.vrp").status, 0);
    const ReplayData recorded = load("game.vrp");
    // Player 1's ship stands still in the stage from step 441; Up for one
    // step moves it for good.
    const struct { uint32_t step, failsAt; } cases[] = {{601, 660}, {660, 660}, {661, 720}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        ReplayData edited = recorded;
        std::vector<ReplayStep> steps = expandRuns(edited);
        steps[c.step - 1].input.bits[0] ^= 0x0001;
        setSteps(edited, steps);
        TempDir::write("edited.vrp", encodeReplay(edited));
        const RunResult v = verify("edited.vrp");
        EXPECT_EQ(v.status, 1) << v.output;
        EXPECT_NE(v.output.find("differs at step " + std::to_string(c.failsAt) + ": "), std::string::npos) << v.output;
        EXPECT_NE(v.output.find("the objects' positions"), std::string::npos) << v.output;
    }
}

TEST_F(ReplayRun, DamagedAndForeignReplaysAreRefused) {
    ASSERT_EQ(record(TwoPlayerKeys, 600, "good.vrp").status, 0);
    const std::string good = TempDir::read("good.vrp");
    const ReplayData data = load("good.vrp");
    auto withByte = [&](size_t at, char value) {
        std::string s = good;
        s[at] = value;
        return s;
    };
    ReplayData slower = data;
    slower.header.logicRate = 30;
    ReplayData stepsShort = data;
    ++stepsShort.steps;
    ReplayData otherVersion = data;
    otherVersion.header.version = 3;
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "empty"},
        {"three bytes", good.substr(0, 3), "truncated"},
        {"cut in the header", good.substr(0, 30), "truncated"},
        {"cut in the body", good.substr(0, good.size() / 2), "truncated"},
        {"the checksum cut off", good.substr(0, good.size() - 1), "truncated"},
        {"a byte after the end", good + "x", "corrupt"},
        {"a body byte changed", withByte(70, char(good[70] ^ 0x10)), "checksum"},
        {"the step count changed", withByte(44, char(good[44] ^ 1)), "checksum"},
        {"another file", "RIFF" + good.substr(4), "not a replay file"},
        {"a later format", encodeReplay(otherVersion), "format version 3"},
        {"runs that miss a step", encodeReplay(stepsShort), "do not add up"},
        {"another logic rate", encodeReplay(slower), "30 logic steps per second"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir::write("bad.vrp", c.bytes);
        const RunResult v = verify("bad.vrp");
        EXPECT_EQ(v.status, 2) << v.output;
        EXPECT_NE(v.output.find("bad.vrp"), std::string::npos) << v.output;
        EXPECT_NE(v.output.find(c.message), std::string::npos) << v.output;
    }
    const RunResult missing = verify("none.vrp");
    EXPECT_EQ(missing.status, 2) << missing.output;
    EXPECT_NE(missing.output.find("none.vrp: cannot read the replay"), std::string::npos) << missing.output;

    // Content changed after the recording; the settings and log files are
    // not the game's.
    TempDir::write("rigset.cfg", "4098 0 0 0 0 ");
    TempDir::write("log.txt", "another log");
    EXPECT_EQ(verify("good.vrp").status, 0);
    TempDir::write("stage1script.txt", TempDir::read("stage1script.txt") + "\n");
    const RunResult other = verify("good.vrp");
    EXPECT_EQ(other.status, 2) << other.output;
    EXPECT_NE(other.output.find("recorded with other content"), std::string::npos) << other.output;
}

// A replay of other rules would play another game from the same input: it
// is refused in one line naming both rules versions, whether it was made
// before the header carried them (format 1, rules 1) or names other rules.
TEST_F(ReplayRun, AReplayOfOtherRulesIsRefusedNamingBothVersions) {
    ASSERT_EQ(record(OnePlayerKeys, 300, "good.vrp").status, 0);
    const std::string good = TempDir::read("good.vrp");
    ReplayData data = load("good.vrp");
    EXPECT_EQ(data.header.rules, ReplayRulesVersion);
    // Format 1: the same header without the rules and the tables.
    std::string formatOne = good.substr(0, 8) + good.substr(12, 32 + 16) + good.substr(64, good.size() - 64 - 4);
    formatOne[4] = 1;
    formatOne[5] = 0;
    formatOne.resize(formatOne.size() - data.header.scoreTables.size());
    // Its own checksum, as a format-1 file had.
    uLong crc = crc32(0, nullptr, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(formatOne.data()), uInt(formatOne.size()));
    for (int i = 0; i < 4; ++i) formatOne.push_back(char((crc >> (8 * i)) & 0xFF));
    {
        // Read, it is a game of rules 1, and written again it stays one.
        ReplayData one, again;
        std::string why;
        ASSERT_TRUE(decodeReplay(formatOne, one, why)) << why;
        EXPECT_EQ(one.header.rules, 1);
        EXPECT_EQ(one.steps, data.steps);
        ASSERT_TRUE(decodeReplay(encodeReplay(one), again, why)) << why;
        EXPECT_EQ(again.header.rules, 1);
        EXPECT_EQ(again.digests, one.digests);
    }
    ReplayData later = data;
    later.header.rules = ReplayRulesVersion + 1;
    const struct {
        const char* what;
        std::string bytes;
        std::string recorded;
    } cases[] = {
        {"format 1, before the rules version", formatOne, "1"},
        {"later rules", encodeReplay(later), std::to_string(ReplayRulesVersion + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir::write("old.vrp", c.bytes);
        for (const char* how : {" --verify", ""}) {
            const RunResult v = runGame(std::string("--headless --replay old.vrp") + how);
            EXPECT_EQ(v.status, 2) << v.output;
            const std::vector<std::string> said = lines(v.output);
            ASSERT_EQ(said.size(), 1u) << v.output;
            EXPECT_NE(said[0].find("old.vrp: recorded under the game's rules version " + c.recorded +
                                   "; this game plays by rules version " + std::to_string(ReplayRulesVersion)),
                      std::string::npos)
                << v.output;
        }
    }
}

TEST_F(ReplayRun, TheMenusQuitWritesTheReplayAndAGameThatEndsBeforeItsReplayFails) {
    // Up from the first entry is the last: quit.
    const RunResult r = record("10 Enter\n12\n50 Up\n52\n80 Enter\n82\n", 2000, "quit.vrp");
    ASSERT_EQ(r.status, 0) << r.output;
    ReplayData quit = load("quit.vrp");
    ASSERT_GT(quit.steps, 80u);
    ASSERT_LT(quit.steps, 2000u) << "the menu did not quit";
    EXPECT_EQ(verify("quit.vrp").status, 0);

    quit.runs.back().length += 10;
    quit.steps += 10;
    TempDir::write("longer.vrp", encodeReplay(quit));
    const RunResult v = verify("longer.vrp");
    EXPECT_EQ(v.status, 1) << v.output;
    EXPECT_NE(v.output.find("the game ended at step " + std::to_string(quit.steps - 10)), std::string::npos)
        << v.output;
}

}  // namespace
