// The stage script on small fixture scripts: the first record without a
// time, records due in the same step, the hold and its item carriers, the
// commands and their arguments, and where the reader stops.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "EnemyFixtures.h"
#include "TempDir.h"
#include "objects/Enemies.h"
#include "shell/SceneFlow.h"
#include "stage/StageScript.h"

namespace {

// The generator's sequence worked out apart from the game's generator.
struct Lcg {
    uint32_t seed = 1;
    // The unsigned product wraps at 32 bits, which the sequence relies on, and bits 16 to 30 are
    // handed out, so results run from 0 to 32767. From seed 1 the seed becomes 2745024 and the
    // first result is 41.
    int32_t next() {
        seed = seed * 214013u + 2531011u;
        return int32_t((seed >> 16) & 0x7FFF);
    }
};

class StageScript : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        game.logFile = std::fopen("log.txt", "w");
    }
    // The script as the loading scene opens it.
    void open(const std::string& text) {
        TempDir::write("stage1script.txt", text);
        ASSERT_TRUE(openStageScript());
    }
    // One stage logic step as far as the script and the objects go.
    void step() {
        // The clock moves first, so a record at time 100 runs in the 100th step, and the objects
        // move after the script, so a new one has already moved once when step() returns.
        // sceneFrame counts last, after a scene request has been carried out.
        stageClockStep();
        stageScriptStep();
        objectStep();
        carryOutSceneRequest();
        ++game.sceneFrame;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    std::string log() {
        // Buffered log lines may not be in the file yet; without the flush the read could come
        // back short or empty.
        std::fflush(game.logFile);
        return TempDir::read("log.txt");
    }
    TempDir dir;
};

TEST_F(StageScript, TheFirstRecordMakesAFighterFromTheRightThatFliesStraightWithoutAShip) {
    open("1 700 0 -1\n");
    Lcg lcg;
    // This has to be the first draw: one draw more on either side would shift the sequence. The
    // first result is 41, and 41 % 320 is 41.
    const float height = float(lcg.next() % 320);
    step();
    ASSERT_EQ(all<Fighter>().size(), 1u);
    Fighter* f = all<Fighter>()[0];
    EXPECT_EQ(f->y, height) << "y 0 is a random height";
    EXPECT_EQ(f->frame, 8) << "from the right";
    EXPECT_EQ(f->selector, -1);
    EXPECT_FALSE(f->target) << "no ship at the first step";
    steps(199);
    EXPECT_EQ(f->y, height);
    // The step that made it moved it too, so 1 + 199 steps at 2 each take it from 700 to 300.
    EXPECT_EQ(f->x, 700 - 2 * 200);
    EXPECT_EQ(f->frame, 8);
}

TEST_F(StageScript, ARecordAtTime100MakesAnItemCarrierWithItsHeightSpeedAndItem) {
    // The first record carries no time, so a lone 0 takes that place and the next record can open
    // with its time, 100. After command 99 come height 3, speed 2 and item 4.
    open("0\n100 99 3 2 4\n");
    steps(99);
    EXPECT_EQ(game.stageTime, 99);
    EXPECT_TRUE(all<ItemCarrier>().empty());
    step();
    ASSERT_EQ(all<ItemCarrier>().size(), 1u);
    const ItemCarrier* c = all<ItemCarrier>()[0];
    EXPECT_EQ(c->y, 3);
    EXPECT_EQ(c->vx, -2);
    EXPECT_EQ(c->x, 698) << "from 700, moved once";
    EXPECT_EQ(c->dropKind, 56);
}

TEST_F(StageScript, AHoldStopsTheClockAndBringsACarrierEvery600Steps) {
    // The hold is read in step 30, when sceneFrame is 29, and from then on the clock stays at 30,
    // so the record at 40 cannot come due.
    open("0\n30 999 1\n40 6 150\n");
    std::vector<int32_t> arrivals;
    for (int i = 0; i < 1300; ++i) {
        const int32_t frame = game.sceneFrame;
        step();
        // A carrier has age 1 after its first objectStep, so each is noted once although it stays
        // in the list.
        for (const ItemCarrier* c : all<ItemCarrier>())
            if (c->age == 1) {
                arrivals.push_back(frame);
                EXPECT_EQ(c->dropKind, 0) << "a random item";
                EXPECT_GE(c->vx, -4);
                EXPECT_LE(c->vx, -1);
            }
    }
    EXPECT_EQ(game.stageTime, 30);
    // The arrivals follow sceneFrame and not the start of the hold: counted from frame 29 they
    // would fall at 629 and 1229.
    EXPECT_EQ(arrivals, (std::vector<int32_t>{600, 1200}));
    EXPECT_TRUE(all<Sniper>().empty()) << "later records wait";
    // Clearing the hold lets the clock run on from 30, and the tenth step brings it to 40, where
    // the sniper is due.
    game.scriptHold = 0;
    steps(10);
    EXPECT_EQ(game.stageTime, 40);
    EXPECT_EQ(all<Sniper>().size(), 1u);
}

TEST_F(StageScript, ANegativeHoldStopsTheClockToo) {
    open("999 -1\n");
    steps(5);
    EXPECT_EQ(game.stageTime, 1) << "the first step counts before the hold is read";
}

TEST_F(StageScript, RecordsOfEqualOrPastTimesRunInTheSameStepInFileOrder) {
    // The record at 5 stands behind those at 10, so it waits for them and then runs at once, its
    // time being past. The one at 20 ends the reading for that step.
    open("0\n10 6 100\n10 6 200\n5 6 300\n20 6 400\n");
    steps(9);
    EXPECT_TRUE(all<Sniper>().empty());
    step();
    ASSERT_EQ(all<Sniper>().size(), 3u);
    EXPECT_EQ(all<Sniper>()[0]->y, 100);
    EXPECT_EQ(all<Sniper>()[1]->y, 200);
    EXPECT_EQ(all<Sniper>()[2]->y, 300);
    steps(10);
    EXPECT_EQ(all<Sniper>().size(), 4u);
}

TEST_F(StageScript, TheItemCarriersItemValues) {
    // Item 0 stays 0 and means a random item, 1 to 10 become 52 + item, so 53 to 62, and a value
    // on either side of 0 to 10 makes no carrier.
    struct Case {
        int32_t item;
        int carriers;
        int32_t dropKind;
    } cases[] = {{0, 1, 0}, {1, 1, 53}, {10, 1, 62}, {11, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        clearObjectLists();
        open("99 50 1 " + std::to_string(c.item) + "\n");
        step();
        ASSERT_EQ(int(all<ItemCarrier>().size()), c.carriers) << c.item;
        if (c.carriers) {
            EXPECT_EQ(all<ItemCarrier>()[0]->dropKind, c.dropKind) << c.item;
        }
    }
}

TEST_F(StageScript, AnUnknownCommandReadsNoArguments) {
    // 5000's would-be arguments are the next record's time and command.
    open("5000 1 6 150\n");
    step();
    ASSERT_EQ(all<Sniper>().size(), 1u);
    EXPECT_EQ(all<Sniper>()[0]->y, 150);
}

TEST_F(StageScript, EachEnemyCommandMakesItsClassWithItsArguments) {
    // Time 0 is already past at the first step, so the eight records run together and leave one
    // object each.
    open("1 100 50 1\n0 2 60 1\n0 3 70 -3 1\n0 4 80 2\n0 5 90 1\n0 6 110\n0 7 500 120 1\n0 98 320\n");
    step();
    ASSERT_EQ(all<Fighter>().size(), 1u);
    EXPECT_EQ(all<Fighter>()[0]->vx, 2) << "from the left";
    ASSERT_EQ(all<Dart>().size(), 1u);
    EXPECT_EQ(all<Dart>()[0]->topSpeed, 12);
    ASSERT_EQ(all<Gunboat>().size(), 1u);
    EXPECT_EQ(all<Gunboat>()[0]->vx, -3);
    ASSERT_EQ(all<Weaver>().size(), 1u);
    EXPECT_EQ(all<Weaver>()[0]->waveIndex, 2);
    ASSERT_EQ(all<Cruiser>().size(), 1u);
    EXPECT_EQ(all<Cruiser>()[0]->kind, KindCruiser);
    ASSERT_EQ(all<Sniper>().size(), 1u);
    ASSERT_EQ(all<Carrier>().size(), 1u);
    EXPECT_NEAR(all<Carrier>()[0]->y, 120, 1);
    ASSERT_EQ(all<Dropper>().size(), 1u);
    EXPECT_EQ(all<Dropper>()[0]->x, 320);
    EXPECT_EQ(count(enemyList), 8);
}

TEST_F(StageScript, TheEndOfTheFileStopsTheReaderForGoodWithOneLogLine) {
    open("6 100\n");
    // After record 1 the reader goes straight on to record 2, meets the end in the same step and
    // gives up the file.
    step();
    EXPECT_EQ(game.scriptFile, nullptr);
    steps(100);
    EXPECT_EQ(all<Sniper>().size(), 1u) << "the last command is not repeated";
    EXPECT_EQ(log(), "stage1script.txt: record 2: end of file; the script stops here\n");
}

TEST_F(StageScript, AMalformedNumberStopsTheReaderForGood) {
    for (const char* bad : {"1x0", "99999999999", "-", "music"}) {
        clearObjectLists();
        std::fclose(game.logFile);
        // Reopening with w empties the log, so the prefix check sees the lines of this case alone.
        game.logFile = std::fopen("log.txt", "w");
        open(std::string("6 100\n5 6 ") + bad + "\n20 6 200\n");
        steps(30);
        EXPECT_EQ(all<Sniper>().size(), 1u) << bad;
        EXPECT_EQ(game.scriptFile, nullptr) << bad;
        EXPECT_EQ(log().rfind("stage1script.txt: record 2: not a number: \"", 0), 0u) << log();
    }
}

TEST_F(StageScript, CommandsForTheShipsTheExplosionAndTheEnding) {
    createPlayerProfile(1, 0);
    // The five records run in one step: 901 makes the ship, 200 the explosion at 300, 100, and 902
    // asks for the ending, which is carried out after the script and the objects have had their
    // turn.
    open("901\n0 900\n0 200 300 100\n0 902\n0 6 100\n");
    step();
    ASSERT_EQ(count(playerList), 1) << "no ship for the missing player 2";
    auto* ship = dynamic_cast<PlayerShip1*>(playerList->next);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->profile, playerProfile[0].get());
    EXPECT_EQ(ship->mode, ShipLeaving);
    ASSERT_EQ(explosions().size(), 1u);
    EXPECT_EQ(explosions()[0].kind, 28);
    EXPECT_EQ(explosions()[0].x, 300);
    EXPECT_EQ(explosions()[0].y, 100);
    EXPECT_EQ(explosions()[0].vx, 0);
    EXPECT_EQ(explosions()[0].list, frontEffectList);
    EXPECT_EQ(game.scene, Scene::Ending);
    EXPECT_EQ(game.sceneFrame, 0) << "-1 until the tick counts the step";
    EXPECT_EQ(all<Sniper>().size(), 1u) << "records due after 902 still run";
}

TEST_F(StageScript, BothShipsWhenBothPlayersHaveProfiles) {
    createPlayerProfile(1, 1);
    createPlayerProfile(2, 0);
    open("901\n");
    step();
    ASSERT_EQ(count(playerList), 2);
    auto* first = dynamic_cast<PlayerShip1*>(playerList->next);
    auto* second = dynamic_cast<PlayerShip2*>(playerList->next->next);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->profile, playerProfile[0].get());
    EXPECT_EQ(second->profile, playerProfile[1].get());
}

TEST_F(StageScript, AMusicNameOver59CharactersIsRefusedAndTheScriptGoesOn) {
    // The limit is tested from both sides: 60 characters log a refusal, while 59 log nothing, so
    // the next line is already the end at record 4. The refused record still counts in the
    // numbering.
    open("1000 " + std::string(60, 'm') + "\n0 1000 " + std::string(59, 'n') + "\n0 6 100\n");
    step();
    EXPECT_EQ(log().rfind("stage1script.txt: record 1: music name longer than 59 characters refused\n"
                          "stage1script.txt: record 4: end of file",
                          0),
              0u)
        << log();
    EXPECT_EQ(all<Sniper>().size(), 1u);
}

TEST_F(StageScript, AMissingOrUnreadableScriptIsReported) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(openStageScript("absent.txt"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "varnak: cannot open the stage script absent.txt: No such file or directory\n");
    EXPECT_EQ(log(), "cannot open the stage script absent.txt: No such file or directory\n");
    EXPECT_EQ(game.scriptFile, nullptr);
    step();
    EXPECT_EQ(count(enemyList), 0);

    // On Linux fopen opens a folder for reading without complaint and the first read fails, so the
    // folder has to be noticed while opening.
    std::filesystem::create_directory("folder.txt");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(openStageScript("folder.txt"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "varnak: cannot open the stage script folder.txt: Is a directory\n");
    EXPECT_EQ(game.scriptFile, nullptr);
}

TEST_F(StageScript, AnEmptyScriptOpensAndStopsAtItsFirstRecord) {
    open("");
    step();
    EXPECT_EQ(game.scriptFile, nullptr);
    EXPECT_EQ(log(), "stage1script.txt: record 1: end of file; the script stops here\n");
}

}  // namespace

TEST_F(StageScript, OutOfRangeArgumentsAreTakenIntoRangeOrRefusedWithALogLine) {
    struct Case {
        const char* record;
        const char* logLine;  // after "stage1script.txt: record 1: "
    } cases[] = {
        {"4 100 -1", "wave -1 outside 0-9; taken as 0"},
        {"4 100 10", "wave 10 outside 0-9; taken as 9"},
        {"4 100 -2147483648", "wave -2147483648 outside 0-9; taken as 0"},
        {"99 100 0 3", "item carrier speed 0 outside 1-2147483647; taken as 1"},
        {"99 100 -7 3", "item carrier speed -7 outside 1-2147483647; taken as 1"},
        {"99 100 0 11", "item 11 outside 0-10; no carrier"},
        {"3 100 0 1", "gunboat speed 0 outside its range; taken as 1"},
    };
    for (const Case& c : cases) {
        clearObjectLists();
        std::fclose(game.logFile);
        game.logFile = std::fopen("log.txt", "w");
        open(std::string(c.record) + "\n");
        step();
        const std::string text = log();
        // Just the first line is compared, as the end of the file is logged after it. In 99 100 0
        // 11 both speed and item are out of range, and the item's line comes first.
        EXPECT_EQ(text.substr(0, text.find('\n')), std::string("stage1script.txt: record 1: ") + c.logLine)
            << c.record;
    }
    clearObjectLists();
    open("4 100 12\n0 99 100 0 3\n0 3 100 0 1\n");
    step();
    ASSERT_EQ(all<Gunboat>().size(), 1u);
    EXPECT_EQ(all<Gunboat>()[0]->vx, 1) << "a gunboat that leaves";
    ASSERT_EQ(all<Weaver>().size(), 1u);
    EXPECT_EQ(all<Weaver>()[0]->waveIndex, 9);
    ASSERT_EQ(all<ItemCarrier>().size(), 1u);
    EXPECT_EQ(all<ItemCarrier>()[0]->vx, -1) << "a carrier that flies";
}

TEST_F(StageScript, AFullStageMakesNothingMoreAndSaysSoOncePerStep) {
    std::string script = "6 100\n";
    // With the record above these are 2101 snipers, of which 2000 fit. The 101 left over and
    // commands 100, 200 and 901 give the 104 in the log; 999 makes no object and is not counted.
    // Four more records follow, so the end is met at record 2106.
    for (int i = 0; i < 2100; ++i) script += "0 6 100\n";
    script += "0 100\n0 200 10 10\n0 901\n0 999 0\n";
    createPlayerProfile(1, 0);
    open(script);
    step();
    EXPECT_EQ(count(enemyList), 2000);
    EXPECT_EQ(int(all<Sniper>().size()), 2000);
    EXPECT_EQ(count(playerList), 0);
    EXPECT_EQ(log(),
              "stage1script.txt: record 2106: end of file; the script stops here\n"
              "stage1script.txt: record 2106: 104 commands of this step made nothing: the stage holds 2000 objects\n");
}

TEST_F(StageScript, ATenMegabyteScriptIsReadInOneStepWithAShortLog) {
    struct Case {
        const char* what;
        std::string script;
        size_t objects;
    } cases[] = {
        {"one long word", std::string(10 << 20, '7'), 0},
        {"records of bad waves", "0\n" + [] {
             // A record is 11 bytes, so about 953000 of them fill 10 MB. Each has a wave out of
             // range, yet the log must stay short and 2000 objects find room.
             std::string s;
             while (s.size() < (10u << 20)) s += "0 4 100 77\n";
             return s;
         }(),
         2000},
        {"music records", "0\n" + [] {
             std::string s;
             while (s.size() < (10u << 20)) s += "0 1000 music\\a.mid\n";
             return s;
         }(),
         0},
    };
    for (const Case& c : cases) {
        clearObjectLists();
        std::fclose(game.logFile);
        game.logFile = std::fopen("log.txt", "w");
        open(c.script);
        step();
        EXPECT_EQ(game.scriptFile, nullptr) << c.what << ": read to its end in the first step";
        EXPECT_EQ(size_t(count(enemyList)), c.objects) << c.what;
        const std::string text = log();
        EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 101) << c.what;
    }
}
