// The generated stage won by the real program: two players who sweep up and
// down quickly, hold fire, and drop a bomb every 150 steps and dash every
// 200 (the dash's invulnerability keeps them alive through the boss's
// volleys) destroy the boss, and the stage runs on to the ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "shell/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

long long field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const size_t at = line.find(key);
    return at == std::string::npos ? -999 : std::stoll(line.substr(at + key.size()));
}

// After the menu's two-player game and the first ships offered, one line
// per step for both players: fire held, 40 steps up and 40 down, both bombs
// for 3 steps every 150, both dashes for 3 steps every 200.
std::string winningKeys(int untilStep) {
    std::ostringstream keys;
    keys << "10 Enter\n12\n60 Down\n62\n100 Enter\n102\n140 Enter\n142\n";
    for (int s = 300; s < untilStep; ++s) {
        const int t = s - 300;
        keys << s << " V Z " << ((t / 40) % 2 == 0 ? "Up S" : "Down W");
        if (t % 150 < 3) keys << " N C";
        if (t % 200 < 3) keys << " B X";
        keys << "\n";
    }
    return keys.str();
}

// The stage time of the script's boss command.
long long bossTime(const std::string& script) {
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        long long time = 0, command = 0;
        std::string rest;
        if (words >> time >> command && command == 100 && !(words >> rest)) return time;
    }
    return -1;
}

TEST(WholeStageRun, SweepingDashingTwoPlayersDestroyTheBossAndReachTheEnding) {
    TempDir dir;
    fs::copy(VARNAK_GAME_DIR, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const long long boss = bossTime(TempDir::read("stage1script.txt"));
    ASSERT_GT(boss, 0) << "the generated script has no boss command";
    const int steps = 22500;
    TempDir::write("win.keys", winningKeys(steps));
    const RunResult r = runGame("--headless --steps " + std::to_string(steps) + " --keys win.keys --trace trace.jsonl");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> trace = lines(TempDir::read("trace.jsonl"));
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
