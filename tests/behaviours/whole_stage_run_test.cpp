// The generated stage played by the real program with two players' keys:
// players who hold fire, sweep up and down, bomb every 120 steps and dash
// every 200 get through every wave and all three held fights to the boss,
// score, and lose there; the kept winning keys, which dodge, destroy the
// boss and reach the ending. A lone player who only holds fire and sweeps
// reaches the first held fight without losing a life.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "StageScriptText.h"
#include "TempDir.h"
#include "WholeStageKeys.h"
#include "shell/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

long long field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const size_t at = line.find(key);
    return at == std::string::npos ? -999 : std::stoll(line.substr(at + key.size()));
}

// Both players' controls, after the menu's two-player game and the first
// ships offered: fire held but let go for one step in every 100 (so that a
// continue's count-down sees a fresh press), 40 steps up and 40 down, both
// bombs for 3 steps every 120, both dashes for 3 steps every 200.
std::string sweepingKeys(int untilStep) {
    std::ostringstream keys;
    keys << "10 Enter\n12\n60 Down\n62\n100 Enter\n102\n140 Enter\n142\n";
    for (int s = 300; s < untilStep; ++s) {
        const int t = s - 300;
        keys << s << (t % 100 == 0 ? " " : " V Z ") << ((t / 40) % 2 == 0 ? "Up S" : "Down W");
        if (t % 120 < 3) keys << " N C";
        if (t % 200 < 3) keys << " B X";
        keys << "\n";
    }
    return keys.str();
}

// Plays the keys on a copy of the generated content for the given steps:
// the trace's lines, and the stage time of the script's boss command.
struct StageRun {
    std::vector<std::string> trace;
    long long boss = -1;
};

StageRun playStage(const TempDir& dir, const std::string& keys, int steps) {
    fs::copy(VARNAK_GAME_DIR, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // A lost game with a score goes to the name entry: the tables a game
    // in the build folder left must not keep it from there.
    fs::remove("highscores.txt");
    StageRun run;
    run.boss = bossTime(TempDir::read("stage1script.txt"));
    TempDir::write("run.keys", keys);
    const RunResult r = runGame("--headless --steps " + std::to_string(steps) + " --keys run.keys --trace trace.jsonl");
    EXPECT_EQ(r.status, 0) << r.output;
    run.trace = lines(TempDir::read("trace.jsonl"));
    return run;
}

// A new player on a first try: one player who holds fire and sweeps up and
// down, nothing more, reaches the first held fight with the default three
// lives and loses none of them on the way.
TEST(WholeStageRun, AFirstTryReachesTheFirstHeldFightWithItsLives) {
    TempDir dir;
    std::ostringstream keys;
    keys << "10 Enter\n12\n100 Enter\n102\n140 Enter\n142\n";
    for (int s = 300; s < 4000; s += 40) keys << s << " V " << ((s - 300) / 40 % 2 == 0 ? "Up" : "Down") << "\n";
    const StageRun run = playStage(dir, keys.str(), 4000);
    long long startLives = -999, livesAtHold = -999;
    for (const std::string& line : run.trace) {
        if (field(line, "scene") != 5) continue;
        const long long lives = field(line, "lives");
        if (startLives == -999) startLives = lives;
        if (field(line, "scriptHold") > 0) {
            livesAtHold = lives;
            break;
        }
    }
    EXPECT_EQ(startLives, 2) << "three lives: the one flown and two more";
    ASSERT_NE(livesAtHold, -999) << "the first held fight never came";
    EXPECT_EQ(livesAtHold, startLives);
}

TEST(WholeStageRun, SweepingTwoPlayersReachTheBossScoreAndTheGameEnds) {
    TempDir dir;
    const int steps = 24000;
    const StageRun run = playStage(dir, sweepingKeys(steps), steps);
    const long long boss = run.boss;
    const std::vector<std::string>& trace = run.trace;
    ASSERT_GT(boss, 0) << "the generated script has no boss command";
    ASSERT_FALSE(trace.empty());

    long long furthest = 0, bestScore1 = 0, bestScore2 = 0;
    size_t end = 0;
    bool staged = false;
    for (size_t i = 0; i < trace.size(); ++i) {
        const long long scene = field(trace[i], "scene");
        if (scene == 5) {
            staged = true;
            furthest = std::max(furthest, field(trace[i], "stageTime"));
            // The profiles' scores, player 1's first.
            const size_t p1 = trace[i].find("\"score\":");
            if (p1 != std::string::npos) {
                bestScore1 = std::max(bestScore1, field(trace[i].substr(p1 - 1), "score"));
                const size_t p2 = trace[i].find("\"score\":", p1 + 1);
                if (p2 != std::string::npos) bestScore2 = std::max(bestScore2, field(trace[i].substr(p2 - 1), "score"));
            }
        } else if (staged && end == 0) {
            end = i;
        }
    }
    ASSERT_TRUE(staged) << "the stage never started";
    EXPECT_GE(furthest, boss) << "the stage clock stopped before the boss";
    EXPECT_GT(bestScore1, 0);
    EXPECT_GT(bestScore2, 0);
    ASSERT_GT(end, 0u) << "the game never ended";
    const long long after = field(trace[end], "scene");
    EXPECT_TRUE(after == 8 || after == 6)
        << "the game ends at the name entry (lost, with scores) or the ending (won), not in scene " << after;
}

TEST(WholeStageRun, TheKeptWinningKeysDestroyTheBossAndReachTheEnding) {
    TempDir dir;
    const int steps = 26000;
    const StageRun run = playStage(dir, winningKeys(), steps);
    const long long boss = run.boss;
    const std::vector<std::string>& trace = run.trace;
    ASSERT_GT(boss, 0) << "the generated script has no boss command";
    ASSERT_FALSE(trace.empty());

    // The stage clock stands at the boss command until the boss's last part
    // is destroyed, so a clock past it means the fight was won.
    long long furthest = 0;
    size_t end = 0;
    bool staged = false;
    for (size_t i = 0; i < trace.size() && end == 0; ++i) {
        if (field(trace[i], "scene") == 5) {
            staged = true;
            furthest = std::max(furthest, field(trace[i], "stageTime"));
        } else if (staged) {
            end = i;
        }
    }
    ASSERT_TRUE(staged) << "the stage never started";
    ASSERT_GT(end, 0u) << "the stage was still running at step " << steps << ", stage time " << furthest;
    EXPECT_GT(furthest, boss) << "the stage clock never got past the boss";
    EXPECT_EQ(field(trace[end], "scene"), 6) << "the stage ended at step " << field(trace[end], "step")
                                             << " in scene " << field(trace[end], "scene")
                                             << " instead of the ending";
}

}  // namespace
