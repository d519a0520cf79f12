// The game around the play, run by the real program headless on the
// generated content: a continue taken only by a fresh fire press, the
// high-score table written after a game over with the initials entered,
// a damaged table kept aside, and the attract loop's tables and demo.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "shell/ProgramRun.h"
#include "shell/Replay.h"

namespace {

namespace fs = std::filesystem;

long long field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const size_t at = line.find(key);
    return at == std::string::npos ? -999 : std::stoll(line.substr(at + key.size()));
}

// Player 1's profile field in a trace line, or -999 without a profile.
long long playerOne(const std::string& line, const std::string& name) {
    const size_t at = line.find("\"profiles\":[{");
    return at == std::string::npos ? -999 : field(line.substr(at), name);
}

// The first step (1-based trace line) from which pred holds, or 0.
template <class Pred>
size_t firstStep(const std::vector<std::string>& trace, Pred pred, size_t from = 0) {
    for (size_t i = from; i < trace.size(); ++i)
        if (pred(trace[i])) return i + 1;
    return 0;
}

class AroundPlay : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(VARNAK_GAME_DIR, dir_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // A table a game in the build folder left is not this test's.
        fs::remove("highscores.txt");
    }
    static std::vector<std::string> play(const std::string& keys, int steps, std::string* output = nullptr) {
        TempDir::write("run.keys", keys);
        const RunResult r =
            runGame("--headless --steps " + std::to_string(steps) + " --keys run.keys --trace trace.jsonl");
        EXPECT_EQ(r.status, 0) << r.output;
        if (output) *output = r.output;
        return lines(TempDir::read("trace.jsonl"));
    }
    TempDir dir_;
};

// The menu's one-player game with the first ship, fire held from step 300
// and the ship never moved: it is shot down three times.
constexpr const char* HeldFire = "10 Enter\n12\n50 Enter\n52\n90 Enter\n92\n300 V\n";

TEST_F(AroundPlay, FireHeldAcrossTheLastLifeTakesNoContinueAFreshPressDoesAndTheTableKeepsTheInitials) {
    const std::vector<std::string> held = play(HeldFire, 6000);
    const size_t lost = firstStep(held, [](const std::string& l) { return playerOne(l, "lives") == -1; });
    ASSERT_GT(lost, 0u) << "the ship was never lost three times";
    // Held across the loss: the count-down runs out, no continue taken.
    const size_t givenUp = firstStep(held, [](const std::string& l) { return playerOne(l, "lives") == -999; }, lost);
    ASSERT_GT(givenUp, lost);
    EXPECT_EQ(playerOne(held[givenUp - 2], "continues"), 4) << "no continue was taken";
    EXPECT_GT(givenUp - lost, 600u) << "the count-down ran its course";
    const long long score = playerOne(held[givenUp - 2], "score");
    ASSERT_GT(score, 0);
    const size_t entry = firstStep(held, [](const std::string& l) { return field(l, "scene") == 8; });
    ASSERT_GT(entry, givenUp) << "a lost game with a score goes to the name entry";

    // The same game, but fire let go 40 steps into the count-down and
    // pressed again: that press continues.
    const std::string again = std::to_string(lost + 40) + "\n" + std::to_string(lost + 41) + " V\n";
    const std::vector<std::string> fresh = play(HeldFire + again, unsigned(lost) + 200);
    EXPECT_EQ(playerOne(fresh.back(), "continues"), 3);
    EXPECT_EQ(playerOne(fresh.back(), "lives"), 2);

    // Held once more, and the initials entered in the name entry the arcade
    // way: up turns A to B, fire takes it; up twice, Enter; down turns A
    // back to '.', fire ends the entry.
    std::string keys = HeldFire;
    size_t at = entry + 10;
    auto tap = [&](const char* key) {
        keys += std::to_string(at) + " " + key + "\n" + std::to_string(at + 2) + "\n";
        at += 10;
    };
    keys += std::to_string(at - 5) + "\n";
    fs::remove("highscores.txt");
    for (const char* k : {"Up", "V", "Up", "Up", "Enter", "Down", "V"}) tap(k);
    const std::vector<std::string> named = play(keys, int(at) + 100);
    const size_t title = firstStep(named, [](const std::string& l) { return field(l, "scene") == 0; }, entry);
    ASSERT_GT(title, 0u) << "the entry ended in the title";
    EXPECT_LT(title, entry + 200) << "it ended when the third letter was taken, not at its time-out";
    const std::vector<std::string> table = lines(TempDir::read("highscores.txt"));
    ASSERT_EQ(table.size(), 2u) << TempDir::read("highscores.txt");
    EXPECT_EQ(table[0], "varnak high scores 1");
    // One-player table, the score, ship 0, today's date, the initials.
    EXPECT_EQ(table[1].substr(0, 2 + std::to_string(score).size() + 3), "1 " + std::to_string(score) + " 0 ");
    EXPECT_EQ(table[1].substr(table[1].size() - 4), " BC.");
}

// Two players at once, each with their own controls: player 1 with a game
// pad (stick up turns the letter, button 1 and Start take it), player 2 with
// the keys (W, Z, X to go back). Both entries go to the two-player table,
// the better score first.
TEST_F(AroundPlay, TwoPlayersEnterTheirInitialsAtOnceWithAPadAndWithKeys) {
    const std::string game = "10 Enter\n12\n60 Down\n62\n100 Enter\n102\n140 Enter\n142\n300 V Z\n";
    const std::vector<std::string> held = play(game, 8000);
    const size_t entry = firstStep(held, [](const std::string& l) { return field(l, "scene") == 8; });
    ASSERT_GT(entry, 0u) << "the two-player game never ended";
    std::string keys = game + std::to_string(entry + 5) + "\n";
    size_t at = entry + 10;
    // Each line holds one control of each player for two steps.
    const char* const presses[][2] = {{"joy1:up", "W"},  {"joy1:b1", "Z"}, {"joy1:up", "W"}, {"joy1:up", "X"},
                                      {"joy1:b9", "W"}, {"joy1:down", "Z"}, {"joy1:b1", "Z"}, {"", "Z"}};
    for (const auto& p : presses) {
        keys += std::to_string(at) + " " + p[0] + " " + p[1] + "\n" + std::to_string(at + 2) + "\n";
        at += 10;
    }
    fs::remove("highscores.txt");
    play(keys, int(at) + 100);
    const std::vector<std::string> table = lines(TempDir::read("highscores.txt"));
    ASSERT_EQ(table.size(), 3u) << TempDir::read("highscores.txt");
    // Player 1: up, take, up, up, Start, down, take: B C .; player 2: up
    // (B), take, up (B), back to the first letter, up (C), take, take, take:
    // C B A.
    int pad = -1, keyboard = -1;
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(table[size_t(i)].substr(0, 2), "2 ") << "the two-player table";
        if (table[size_t(i)].substr(table[size_t(i)].size() - 4) == " BC.") pad = i;
        if (table[size_t(i)].substr(table[size_t(i)].size() - 4) == " CBA") keyboard = i;
    }
    EXPECT_NE(pad, -1) << TempDir::read("highscores.txt");
    EXPECT_NE(keyboard, -1) << TempDir::read("highscores.txt");
}

TEST_F(AroundPlay, ADamagedOrForeignTableIsKeptAsideWithOneLineAndAnUnreadableOneLeftAlone) {
    const struct {
        const char* what;
        std::string contents;
        const char* reason;
    } cases[] = {
        {"foreign", "\x89PNG\r\n\x1a\n", "not a Varnak high-score table"},
        {"a bad entry", "varnak high scores 1\n1 500 0 2027-01-02 AB\n", "initials"},
        {"out of order", "varnak high scores 1\n1 500 0 2027-01-02 ABC\n1 900 1 2027-01-02 XYZ\n", "best first"},
        {"too big", "varnak high scores 1\n" + std::string(70000, '#'), "larger than any table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("highscores.txt.bad");
        TempDir::write("highscores.txt", c.contents);
        // One earlier damaged file is there already and must survive too.
        TempDir::write("highscores.txt.bad", "an older one");
        std::string output;
        play("", 5, &output);
        const std::vector<std::string> said = lines(output);
        ASSERT_EQ(said.size(), 1u) << output;
        EXPECT_NE(said[0].find("highscores.txt: not a high-score table"), std::string::npos) << output;
        EXPECT_NE(said[0].find(c.reason), std::string::npos) << output;
        EXPECT_NE(said[0].find("kept aside as "), std::string::npos) << output;
        EXPECT_EQ(TempDir::read("highscores.txt.bad-2"), c.contents) << "kept aside whole";
        EXPECT_EQ(TempDir::read("highscores.txt.bad"), "an older one");
        EXPECT_FALSE(fs::exists("highscores.txt")) << "nothing written over it";
        fs::remove("highscores.txt.bad-2");
    }
    // A folder where the table should be: said once, never replaced.
    fs::create_directory("highscores.txt");
    std::string output;
    play("", 5, &output);
    const std::vector<std::string> said = lines(output);
    ASSERT_EQ(said.size(), 1u) << output;
    EXPECT_NE(said[0].find("highscores.txt: cannot read the high-score table"), std::string::npos) << output;
    EXPECT_TRUE(fs::is_directory("highscores.txt"));
    // A good table is read without a word.
    fs::remove("highscores.txt");
    TempDir::write("highscores.txt", "varnak high scores 1\n2 900 1 2027-01-02 XY.\n");
    play("", 5, &output);
    EXPECT_EQ(output, "");
}

// Idle at the title's menu for 20 s: the tables for 8 s, then a demo, a
// recorded game from the content folder's demo/, played from the title as
// every replay starts; its stage is reached and a key returns to the title
// at the very next step, which starts afresh.
TEST_F(AroundPlay, IdleAtTheTitleShowsTheTablesThenADemoAndAKeyReturnsWithinOneStep) {
    ASSERT_TRUE(fs::exists("demo/one-player.vrp")) << "the build records the demos";
    const int tableFrom = 10 + 1200;  // the menu from step 10, idle from then
    std::vector<std::string> trace = play("10 Enter\n12\n", 2400);
    const size_t tables = firstStep(trace, [](const std::string& l) { return field(l, "scene") == 9; });
    ASSERT_GT(tables, 0u) << "the tables never showed";
    EXPECT_NEAR(double(tables), double(tableFrom), 80.0);
    const size_t demoTitle = firstStep(trace, [](const std::string& l) { return field(l, "scene") == 0; }, tables);
    EXPECT_NEAR(double(demoTitle - tables), 480.0, 3.0) << "the tables show for 8 s";
    const size_t demoStage = firstStep(trace, [](const std::string& l) { return field(l, "scene") == 5; }, demoTitle);
    ASSERT_GT(demoStage, demoTitle) << "the demo's game never reached its stage";
    EXPECT_LT(demoStage, demoTitle + 300);
    EXPECT_GT(playerOne(trace.back(), "score"), -999) << "the demo's player flies";

    // A key in the demo's stage (a keys file's line for step N holds from
    // step N + 1): that step is the title's first.
    const size_t press = demoStage + 200;
    trace = play("10 Enter\n12\n" + std::to_string(press) + " Q\n" + std::to_string(press + 1) + "\n", int(press) + 5);
    ASSERT_GE(trace.size(), press + 2);
    EXPECT_EQ(field(trace[press - 1], "scene"), 5) << "the demo was playing";
    EXPECT_EQ(field(trace[press], "scene"), 0) << "the key's step is the title's";
    EXPECT_EQ(field(trace[press], "sceneFrame"), 1) << "its entry step";
    EXPECT_EQ(trace[press].find("\"profiles\":[{"), std::string::npos) << "the demo's players are gone";
}

// After a game played to its end the demos still play as recorded: the game
// is put back where a replay starts, so each verifies to its last step (a
// digest that differs would end it early), and the next idle time plays
// the next demo.
TEST_F(AroundPlay, AfterAPlayedGameEachDemoPlaysToItsEndInTurn) {
    std::vector<uint32_t> lengths;
    for (const char* name : {"demo/one-player.vrp", "demo/two-players.vrp"}) {
        ReplayData demo;
        std::string why;
        ASSERT_TRUE(decodeReplay(TempDir::read(name), demo, why)) << name << ": " << why;
        lengths.push_back(demo.steps);
    }
    // A lost game, its name entry left to time out, then idle.
    const std::vector<std::string> trace = play(std::string(HeldFire) + "3450\n", 16000);
    std::vector<size_t> starts, ends;
    for (size_t from = firstStep(trace, [](const std::string& l) { return field(l, "scene") == 8; }); from;) {
        const size_t tables = firstStep(trace, [](const std::string& l) { return field(l, "scene") == 9; }, from);
        if (!tables) break;
        const size_t start = firstStep(trace, [](const std::string& l) { return field(l, "scene") == 0; }, tables);
        const size_t stage =
            start ? firstStep(trace, [](const std::string& l) { return field(l, "scene") == 5; }, start) : 0;
        const size_t end = stage ? firstStep(trace, [](const std::string& l) { return field(l, "scene") == 0; }, stage) : 0;
        if (!end) break;
        starts.push_back(start);
        ends.push_back(end);
        from = end;
    }
    ASSERT_EQ(starts.size(), 2u) << "two demos in 16000 steps";
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(ends[i] - starts[i], lengths[i]) << "demo " << i + 1 << " played whole";
}

}  // namespace
