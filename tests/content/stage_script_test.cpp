#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "Builder.h"
#include "Checker.h"
#include "ContentReader.h"
#include "Rules.h"
#include "ScriptFormat.h"
#include "StageParts.h"
#include "TempDir.h"

using namespace content;

namespace {

const std::string Base =
    "1000 music\\stage1.mid\n"
    "240 1 700 90 -1\n"
    "300 5 160 -1\n"
    "300 999 1\n"
    "400 100\n"
    "400 999 1\n"
    "640 900\n"
    "880 902\n";

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += x + "\n";
    return s;
}

// The script check alone, on a folder that holds the script (when given)
// and the stage music it names.
std::string checkScriptText(const std::string* script) {
    const TempDir dir;
    TempDir::write("music/stage1.mid", "MThd");
    if (script) TempDir::write(ScriptFileName, *script);
    const auto reader = makeFolderReader(dir.path().string());
    std::vector<std::string> music;
    return joined(checkScript(*reader, music));
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(StageScriptCheck, SmallCompleteScriptPasses) { EXPECT_EQ(checkScriptText(&Base), ""); }

TEST(StageScriptCheck, MissingScriptIsNamed) {
    EXPECT_EQ(checkScriptText(nullptr),
              "stage1script.txt: missing or unreadable: the game goes back to the title instead of playing\n");
    const std::string empty = " \n";
    EXPECT_NE(checkScriptText(&empty).find("stage1script.txt: holds no records"), std::string::npos);
}

TEST(StageScriptCheck, NamesTheRecordOfEachFault) {
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        // form: numbers, argument counts, times
        {"240 1 700 90 -1", "240 1 700 abc -1",
         "stage1script.txt:2: record 2: 'abc' is not a number: the game stops reading the script here"},
        {"640 900", "640 9x00", "stage1script.txt:7: record 7: '9x00' is not a number"},
        {"240 1 700 90 -1", "240 1 700 90",
         "stage1script.txt:2: record 2: command 1 (Fighter) takes 3 (x y selector), this line has 2"},
        {"240 1 700 90 -1", "240 2 90 -1 5",
         "record 2: command 2 (Dart) takes 2 (y selector), this line has 3: the rest would be read"},
        {"640 900", "640 900\n700", "stage1script.txt:8: record 8: a time without a command"},
        {"240 1 700 90 -1", "240 1 700 90 -1\n200 6 100",
         "stage1script.txt:3: record 3: time 200 is earlier than the record before (240)"},
        {"240 1 700 90 -1", "240 77 5", "record 2: unknown command 77"},
        {"1000 music\\stage1.mid", "1 700 90 -1",
         "stage1script.txt:1: record 1: the first record should choose the music"},
        // entry positions: what is made must come into view
        {"240 1 700 90 -1", "240 1 2000 90 -1", "record 2: x 2000 outside -160 to 799: it never comes into view"},
        {"240 1 700 90 -1", "240 1 -400 90 -1", "record 2: x -400 outside -160 to 799"},
        {"240 1 700 90 -1", "240 6 350", "record 2: y 350 outside 0 to 319 (the ground hides what flies lower"},
        {"240 1 700 90 -1", "240 2 -5 1", "record 2: y -5 outside 0 to 319 (above the screen"},
        {"240 1 700 90 -1", "240 98 700",
         "record 2: x 700 outside 0 to 639: it never comes into view (it falls straight down"},
        {"240 1 700 90 -1", "240 4 100 7",
         "record 2: Weaver at y 100 with wave 7 climbs to y -63, off the top of the screen; start it at y 143"},
        {"240 1 700 90 -1", "240 4 200 10", "record 2: Weaver wave 10 outside 0 to 9"},
        {"240 1 700 90 -1", "240 200 320 450", "record 2: y 450 outside 0 to 399"},
        {"300 5 160 -1", "300 7 800 260 -1", "record 3: y 260 outside 0 to 249"},
        {"300 5 160 -1", "300 7 1500 100 -1", "record 3: x 1500 outside -160 to 960"},
        // argument ranges
        {"240 1 700 90 -1", "240 3 100 0 1", "record 2: Gunboat with vx 0 parks forever"},
        {"240 1 700 90 -1", "240 3 100 -9 1", "record 2: Gunboat vx -9 crosses the screen too fast"},
        {"240 1 700 90 -1", "240 1 700 90 0", "record 2: selector 0 has no fixed meaning"},
        {"240 1 700 90 -1", "240 99 100 0 3", "record 2: item carrier speed 0 never leaves"},
        {"240 1 700 90 -1", "240 99 100 12 3", "record 2: item carrier speed 12 leaves before it can be shot"},
        {"240 1 700 90 -1", "240 99 100 2 11", "record 2: item 11 outside 0 to 10 creates nothing"},
        {"240 1 700 90 -1", "240 1000 music\\a123456789012345678901234567890123456789012345678901234567890.mid",
         "record 2: music name longer than 59 characters"},
        {"240 1 700 90 -1", "240 1000 music\\boss.mid",
         "stage1script.txt:2: record 2: music music\\boss.mid does not exist"},
        // scenery
        {"240 1 700 90 -1", "240 1001 5 90", "record 2: scenery set 5 outside 0 to 4: the scenery stays"},
        {"240 1 700 90 -1", "240 1001 0 0", "record 2: scenery fade of 0 steps outside 1 to 600"},
        {"240 1 700 90 -1", "240 1001 2", "record 2: command 1001 (scenery) takes 2 (set steps), this line has 1"},
        {"240 1 700 90 -1", "240 1001 1 90",
         "stage1script.txt:2: record 2: scenery set 1: sprite\\stage1c.txt loads no picture into surface 4"},
        // holds, the boss and the end
        {"300 999 1", "300 999 2", "record 4: hold 2 exceeds the 1 Cruisers and Carriers that can release it"},
        {"300 999 1\n", "", "stage1script.txt:3: record 3: Cruiser or Carrier outside a hold phase"},
        {"400 999 1\n", "", "stage1script.txt:5: record 5: boss without a hold at the same time (999 1)"},
        {"640 900", "400 5 100 1\n640 900", "record 7: Cruiser or Carrier after the boss"},
        {"880 902", "700 902", "record 8: 902 less than 130 steps after 900"},
        {"880 902", "880 200 320 200", "stage1script.txt:8: the stage never ends (no 902)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const std::string script = replaced(Base, c.from, c.to);
        const std::string problems = checkScriptText(&script);
        EXPECT_NE(problems.find(c.expected), std::string::npos) << problems;
    }
}

// A scenery set the sequence file loads passes; one it loads only in part
// is named by the first surface missing.
TEST(StageScriptCheck, ASceneryRecordNeedsTheSetsThreePicturesInTheSequenceFile) {
    const TempDir dir;
    TempDir::write("music/stage1.mid", "MThd");
    TempDir::write("sprite/stage1c.txt", "QXLoadsequenceFile1.0\n#start\n"
                                     "open bitmap cg\\a.bmp surface at 7 memory systemmemory\n"
                                     "open bitmap cg\\b.bmp surface at 8 memory systemmemory\n"
                                     "open bitmap cg\\c.bmp surface at 9 memory systemmemory\n"
                                     "open bitmap cg\\d.bmp surface at 10 memory systemmemory\n#end\n");
    TempDir::write(ScriptFileName, replaced(Base, "240 1 700 90 -1", "240 1001 2 90\n250 1001 3 90\n260 1001 0 90"));
    const auto reader = makeFolderReader(dir.path().string());
    std::vector<std::string> music;
    EXPECT_EQ(joined(checkScript(*reader, music)),
              "stage1script.txt:3: record 3: scenery set 3: sprite\\stage1c.txt loads no picture into surface 11 "
              "(the scenery would stay)\n");
}

// The check reads what the game reads: line breaks inside a record are the
// only thing it asks beyond the format, and a malformed record does not
// hide the rest of the file.
TEST(StageScriptCheck, ReadsEveryWellFormedRecord) {
    const ScriptReading r = readStageScript("s.txt", "1000 music\\stage1.mid\n\n240 1 700\n250 2 0 1\r\n260 999 0\n");
    ASSERT_EQ(r.records.size(), 3u);
    EXPECT_EQ(r.records[1].number, 3);
    EXPECT_EQ(r.records[1].line, 4);
    EXPECT_EQ(r.records[1].time, 250);
    EXPECT_EQ(r.records[1].arguments, (std::vector<int>{0, 1}));
    EXPECT_EQ(r.records[0].name, "music\\stage1.mid");
    EXPECT_EQ(joined(r.problems),
              "s.txt:3: record 2: command 1 (Fighter) takes 3 (x y selector), this line has 1: it would "
              "take the next record's numbers\n");
    EXPECT_FALSE(r.stopped);
}

// A Weaver's swing, as the direction table draws it: wave w climbs about
// 20.4 (w + 1) pixels above its start.
TEST(StageScriptCheck, WeaverClimb) {
    EXPECT_EQ(weaverClimb(0), 21);
    EXPECT_EQ(weaverClimb(6), 143);
    EXPECT_EQ(weaverClimb(9), 204);
}

// The generated stage as a level: its structure, not its numbers.
TEST(GeneratedStage, IsACompleteLevel) {
    const ScriptReading reading = readStageScript(ScriptFileName, stageScript());
    EXPECT_EQ(joined(reading.problems), "");
    EXPECT_EQ(joined(checkScriptRecords(ScriptFileName, reading.records)), "");
    const std::vector<ScriptRecord>& r = reading.records;
    ASSERT_FALSE(r.empty());

    auto timeOf = [&](int command) {
        const auto it = std::find_if(r.begin(), r.end(), [&](const ScriptRecord& x) { return x.command == command; });
        return it == r.end() ? -1 : it->time;
    };
    // 4 to 6 minutes of stage clock at 60 steps a second to the end,
    // without the held fights.
    const int end = timeOf(902);
    EXPECT_GE(end, 4 * 60 * 60);
    EXPECT_LE(end, 6 * 60 * 60);

    std::map<int, int> spawns;
    std::set<int> items;
    for (const ScriptRecord& x : r) {
        ++spawns[x.command];
        if (x.command == 99) items.insert(x.arguments[2]);
    }
    for (int command : {1, 2, 3, 4, 5, 6, 7, 98, 99}) EXPECT_GT(spawns[command], 0) << "command " << command;
    EXPECT_EQ(items.size(), 11u) << "every item, and the random one";
    EXPECT_EQ(spawns[5], 2);
    EXPECT_EQ(spawns[7], 1);

    // The Carrier comes at mid-stage, held.
    const int carrier = timeOf(7);
    EXPECT_GT(carrier, end * 2 / 5);
    EXPECT_LT(carrier, end * 3 / 5);

    // The boss comes last, with its music, behind a hold, and nothing
    // fights after it.
    const int boss = timeOf(100);
    ASSERT_GT(boss, 0);
    bool bossMusic = false, bossHeld = false;
    for (const ScriptRecord& x : r) {
        if (x.time != boss) continue;
        bossMusic = bossMusic || (x.command == 1000 && x.name == BossMusicName);
        bossHeld = bossHeld || (x.command == 999 && x.arguments[0] > 0);
    }
    EXPECT_TRUE(bossMusic);
    EXPECT_TRUE(bossHeld);
    for (const ScriptRecord& x : r) {
        if (x.time > boss) {
            EXPECT_TRUE(x.command == 900 || x.command == 902) << "record " << x.number;
        }
    }

    // Waves build up: the last third brings more enemies a minute than the
    // first.
    auto enemiesIn = [&](int from, int to) {
        int n = 0;
        for (const ScriptRecord& x : r)
            if (x.time >= from && x.time < to && x.command >= 1 && x.command <= 98) ++n;
        return n;
    };
    EXPECT_GT(enemiesIn(boss * 2 / 3, boss), enemiesIn(0, boss / 3) * 3 / 2);

    // Breathers of 6 to 10 s before every held fight and the boss, and
    // nowhere a lull longer than that.
    const StageFigures figures = stageFigures(r);
    ASSERT_EQ(figures.fights.size(), 4u);
    for (const StageFigures::Fight& fight : figures.fights) {
        EXPECT_GE(fight.rest.length(), 6 * 60) << fight.what << " at " << fight.time;
        EXPECT_LE(fight.rest.length(), 10 * 60) << fight.what << " at " << fight.time;
    }
    EXPECT_LE(figures.longest.length(), 10 * 60) << figures.longest.from;
    EXPECT_GE(figures.breathers.size(), 6u) << "a breather after each big wave";

    // No class crowds the others out.
    int total = 0;
    for (const auto& [what, n] : figures.enemies) total += n;
    for (const auto& [what, n] : figures.enemies) EXPECT_LE(n * 2, total) << what;

    // Fighters come from ahead (one from behind would chase a ship where
    // its guns cannot reach); the ambushes from behind are Gunboats.
    int fromBehind = 0;
    for (const ScriptRecord& x : r) {
        if (x.command == 1) {
            EXPECT_GE(x.arguments[0], 640) << "record " << x.number;
        }
        if (x.command == 3 && x.arguments[1] > 0) ++fromBehind;
    }
    EXPECT_GE(fromBehind, 5);

    // Each part has scenery of its own, and from the second part on the
    // classes fire more: at least 6 shots in the air in every 20 s if none
    // is shot down, while the first part, where a new player learns, fires
    // least.
    const std::vector<StagePart> parts = stageParts(r);
    ASSERT_EQ(parts.size(), 4u);
    std::set<int> sets;
    for (const StagePart& p : parts) sets.insert(p.scenery.back());
    EXPECT_EQ(sets.size(), 4u);
    for (size_t i = 1; i < parts.size(); ++i) {
        EXPECT_GE(parts[i].leastWindow, 6.0) << "part " << i + 1;
        EXPECT_GT(parts[i].meanShots, parts[0].meanShots * 2) << "part " << i + 1;
    }
}

// What check prints about each part: the enemies a minute, the shots their
// classes fire if left alive (a Gunboat every 30 steps until it has
// crossed, a Sniper's seventeen-shot sweep after its first, a Fighter every
// 120 steps), the longest rest and the scenery.
TEST(StageParts, FireRestsAndSceneryOfEachPart) {
    const std::string script =
        "1000 music\\stage1.mid\n"
        "0 1001 0 60\n"
        "600 3 100 -6 1\n"
        "1200 5 160 -1\n"
        "1200 999 1\n"
        "1200 1001 2 60\n"
        "1300 6 100\n"
        "1400 1 700 90 -1\n"
        "2400 100\n"
        "2400 999 1\n"
        "2640 900\n"
        "2880 902\n";
    const std::vector<StagePart> parts = stageParts(readStageScript(ScriptFileName, script).records);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].enemies, 1);
    EXPECT_EQ(parts[0].shots.at("up/down"), 7) << "every 30 steps of 120 creeping and 660 px at 6";
    EXPECT_EQ(parts[0].longestRest, 600);
    EXPECT_EQ(parts[0].scenery, std::vector<int>{0});
    EXPECT_EQ(parts[1].shots.at("swept"), 18);
    EXPECT_EQ(parts[1].shots.at("aimed"), 5);
    EXPECT_EQ(parts[1].scenery, (std::vector<int>{0, 2}));
    EXPECT_EQ(parts[1].longestRest, 1000);
    const std::vector<std::string> lines = describeParts(ScriptFileName, parts);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, lines[1].find(';')), "stage1script.txt: part 2 (0:20-0:40): 6 enemies a minute");
    EXPECT_NE(lines[1].find("scenery set 0 then 2"), std::string::npos) << lines[1];
}

// What check prints about a stage: its length, its enemies, its rests.
TEST(StageFigures, LengthEnemiesAndRests) {
    const std::string script =
        "1000 music\\stage1.mid\n"
        "240 1 700 90 -1\n"
        "250 4 200 3\n"
        "250 1 700 60 1\n"
        "260 99 100 2 0\n"
        "660 98 300\n"
        "1200 5 160 -1\n"
        "1200 999 1\n"
        "1300 2 100 1\n"
        "2000 100\n"
        "2000 999 1\n"
        "2100 1 700 90 -1\n"
        "2240 900\n"
        "2480 902\n";
    const ScriptReading reading = readStageScript(ScriptFileName, script);
    // The Fighter after the boss counts as an enemy but not in the rests.
    EXPECT_EQ(joined(describeStage(stageFigures(reading.records))),
              "stage1script.txt: stage 0:41 of stage clock to the end, held fights not counted\n"
              "stage1script.txt: 7 enemies: 3 Fighter, 1 Dart, 1 Weaver, 1 Cruiser, 1 Dropper; 1 item carrier\n"
              "stage1script.txt: enemies arriving a minute, up to the boss: 0:00 6\n"
              "stage1script.txt: longest rest without a new enemy 11.7 s (0:21-0:33)\n"
              "stage1script.txt: rests of 6.0 s or more: 6.8 s (0:04-0:11), 9.0 s (0:11-0:20), 11.7 s (0:21-0:33)\n"
              "stage1script.txt: rest before Cruiser at 0:20 9.0 s, boss at 0:33 11.7 s\n");
    const std::vector<std::string> none = describeStage(stageFigures({}));
    ASSERT_GE(none.size(), 1u);
    EXPECT_EQ(none[0], "stage1script.txt: stage without an end of stage clock to the end, held fights not counted");
}
