// The whole lost game, played by the real program on the generated content:
// two players who never touch the controls lose every life, both
// count-downs run out, one game-over banner comes, and with no score for
// the table the name entry hands the game straight back to the title.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "shell/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

int field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const size_t at = line.find(key);
    return at == std::string::npos ? -999 : std::stoi(line.substr(at + key.size()));
}

int countKind(const std::string& line, int kind) {
    const std::string key = "\"kind\":" + std::to_string(kind) + ",";
    int n = 0;
    for (size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1)) ++n;
    return n;
}

TEST(GameOverRun, TwoPlayersLeftAloneEndAtTheTitle) {
    TempDir dir;
    fs::copy(VARNAK_GAME_DIR, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The title's second entry is the two-player game; both take the first
    // ship offered.
    TempDir::write("two.keys", "0 Enter\n1\n30 Down\n31\n40 Enter\n41\n80 Enter\n81\n120 Enter\n121\n");
    const RunResult r = runGame("--headless --steps 4000 --keys two.keys --trace trace.jsonl --trace-objects");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> trace = lines(TempDir::read("trace.jsonl"));
    ASSERT_EQ(trace.size(), 4000u);

    size_t stage = 0;
    while (stage < trace.size() && field(trace[stage], "scene") != 5) ++stage;
    ASSERT_LT(stage, trace.size()) << "the stage never started";
    int mostCountDowns = 0, mostGameOvers = 0;
    bool twoProfiles = false;
    size_t title = stage;
    for (; title < trace.size() && field(trace[title], "scene") == 5; ++title) {
        mostCountDowns = std::max(mostCountDowns, countKind(trace[title], 72));
        mostGameOvers = std::max(mostGameOvers, countKind(trace[title], 70));
        if (trace[title].find("\"profiles\":[{") != std::string::npos && trace[title].find("},{") != std::string::npos)
            twoProfiles = true;
    }
    EXPECT_TRUE(twoProfiles) << "a two-player game";
    EXPECT_EQ(mostCountDowns, 2) << "each player gets a count-down";
    EXPECT_EQ(mostGameOvers, 1);
    ASSERT_LT(title, trace.size()) << "the game never ended";
    EXPECT_EQ(field(trace[title], "scene"), 8) << "the name entry";
    ASSERT_LT(title + 1, trace.size());
    EXPECT_EQ(field(trace[title + 1], "scene"), 0) << "no score made the table: back at the title at once";
    EXPECT_NE(trace[title - 1].find("\"profiles\":[null,null]"), std::string::npos);
}

}  // namespace
