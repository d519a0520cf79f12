#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "shell/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// The trace's objects of one list and kind in a line.
int countObjects(const std::string& line, const std::string& list, int kind) {
    const std::string key = "{\"list\":\"" + list + "\",\"kind\":" + std::to_string(kind) + ",";
    int n = 0;
    for (size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1)) ++n;
    return n;
}

int countList(const std::string& line, const std::string& list) {
    const std::string key = "{\"list\":\"" + list + "\"";
    int n = 0;
    for (size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1)) ++n;
    return n;
}

// Player 1 flies the first ship and holds fire from the loading on: once
// the ship has control its rapid fire fills playerShotList, four shots of
// player 1 and two flashes per volley, every six steps while held.
TEST(ScriptedFire, HeldFireShowsPlayerShotsInTheTrace) {
    TempDir dir;
    fs::copy(VARNAK_GAME_DIR, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    TempDir::write("fire.keys", "0 Enter\n1\n40 Enter\n41\n80 Enter\n81\n90 V\n");
    const RunResult r = runGame("--headless --steps 300 --keys fire.keys --trace trace.jsonl --trace-objects");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> trace = lines(TempDir::read("trace.jsonl"));
    ASSERT_EQ(trace.size(), 300u);
    size_t first = 0;
    while (first < trace.size() && countList(trace[first], "playerShotList") == 0) ++first;
    ASSERT_LT(first + 12, trace.size()) << "no player shots";
    const std::string& volley = trace[first];
    EXPECT_EQ(countObjects(volley, "playerShotList", 16), 4) << volley;
    EXPECT_EQ(countObjects(volley, "frontEffectList", 17), 2) << volley;
    EXPECT_NE(volley.find("\"kind\":16,"), std::string::npos);
    // Six steps later the next volley joins the first.
    EXPECT_GT(countObjects(trace[first + 6], "playerShotList", 16),
              countObjects(trace[first + 5], "playerShotList", 16));
    EXPECT_EQ(countObjects(trace[first + 6], "frontEffectList", 17), 2) << "the first flashes are gone";
    // While fire is held, rapid shots are always on their way.
    for (size_t i = first; i < trace.size(); ++i) EXPECT_GT(countObjects(trace[i], "playerShotList", 16), 0) << i;
}

}  // namespace
