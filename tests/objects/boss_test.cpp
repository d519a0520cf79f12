// The boss: its six parts assembled by the script, the core's flight, the
// head's programme swinging the joint and what hangs on it, wrecks and
// their smoke through the real dispatcher, the rule that opens the head,
// and the log line each part writes.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EnemyFixtures.h"
#include "TempDir.h"
#include "objects/BossParts.h"
#include "stage/StageScript.h"

namespace {

// Builds the boss with makeBoss on a stage without a screen and drives it frame by frame with
// objectStep, reading positions, frames, modes and state codes off its six parts. SetUp puts in
// makers that count the smoke, makes the boss and finds the parts by their places in the two enemy
// lists. A test then sets a part's life to 0 or deletes it, and steps on to see how the others
// react. The part pointers are plain ones into those lists, so they must not be used after
// clearObjectLists or TearDown has run.
class Boss : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        // The smoke is counted too.
        struct Makers : EnemyTestMakers {
            GameObject* smoke(float x, float y, float vx, float vy, uint16_t kind, const SpriteFrame*,
                              GameObject* list) override {
                smokes().push_back({x, y, vx, vy, kind, list});
                return nullptr;
            }
        };
        // Static, because useEventMakers is handed only its address. This has to follow
        // EnemyTest::SetUp, whose reset puts in makers of its own.
        static Makers makers;
        useEventMakers(&makers);
        // The smoke list outlives each test and reset() does not know of it, so it is emptied
        // here.
        smokes().clear();
        makeBoss();
        // all() keeps list order, so the indices below rest on the order in which makeBoss adds
        // parts to each list.
        const auto enemies = all<BossPart>(enemyList), upper = all<BossPart>(upperEnemyList);
        core = enemies[0];
        joint = enemies[1];
        head = enemies[2];
        gunFront = upper[0];
        gunRear = upper[1];
        arm = upper[2];
    }
    static std::vector<Made>& smokes() {
        static std::vector<Made> v;
        return v;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) objectStep();
    }
    // Runs until the head reaches the age in the given mode.
    void untilHead(int32_t mode, int32_t age) {
        // The condition is tested before stepping, so a head already at the wanted age costs no
        // step. The 5000 steps bound a programme that never gets there; the asserts then leave
        // this helper only, not the calling test.
        for (int i = 0; i < 5000 && !(head->mode == mode && head->age == age); ++i) objectStep();
        ASSERT_EQ(head->mode, mode);
        ASSERT_EQ(head->age, age);
    }
    // Takes the part's last life and runs the frame it dies in and the one
    // it becomes a wreck in.
    void wreck(BossPart* part) {
        part->life = 0;
        steps(2);
        ASSERT_EQ(part->state, StateWreck);
    }
    BossPart *core = nullptr, *gunFront = nullptr, *gunRear = nullptr, *joint = nullptr, *arm = nullptr,
             *head = nullptr;
};

TEST_F(Boss, TheSixPartsJoinTheirListsWithTheirLivesAndHangAtTheirOffsets) {
    ASSERT_EQ(count(enemyList), 3);
    ASSERT_EQ(count(upperEnemyList), 3);
    const std::vector<std::pair<BossPart*, uint16_t>> kinds = {{core, 280},     {joint, 283},   {head, 285},
                                                               {gunFront, 282}, {gunRear, 281}, {arm, 284}};
    for (const auto& [part, kind] : kinds) EXPECT_EQ(part->kind, kind);
    EXPECT_EQ(core->life, 2000);
    EXPECT_EQ(gunFront->life, 800);
    EXPECT_EQ(gunRear->life, 800);
    EXPECT_EQ(joint->life, 99999);
    EXPECT_EQ(arm->life, 3000);
    EXPECT_EQ(head->life, 2000);
    EXPECT_EQ(joint->grace, 1) << "the joint is never damaged";
    EXPECT_EQ(head->grace, 1) << "the head starts shut";
    EXPECT_EQ(core->grace, 0);
    EXPECT_TRUE(head->partnerA == core && head->partnerC == arm && head->parent == joint);
    EXPECT_TRUE(arm->parent == joint && joint->parent == core && gunFront->parent == core);
    EXPECT_EQ(gunFront->selector, 1) << "no random draw at creation";
    EXPECT_EQ(arm->selector, 1);

    steps(3);
    EXPECT_EQ(gunFront->x, core->x - 8);
    EXPECT_EQ(gunFront->y, core->y + 20);
    EXPECT_EQ(gunRear->x, core->x - 54);
    EXPECT_EQ(gunRear->y, core->y + 17);
    EXPECT_EQ(joint->x, core->x + 70);
    EXPECT_EQ(joint->y, core->y - 79);
    // Joint frame 0: the arm at (-5, -34) + (-2, 43), the head at
    // (-12, -41) + (16, -43).
    EXPECT_EQ(arm->x, joint->x - 7);
    EXPECT_EQ(arm->y, joint->y + 9);
    EXPECT_EQ(head->x, joint->x + 4);
    EXPECT_EQ(head->y, joint->y - 84);
}

TEST_F(Boss, TheCoreEntersBrakesLeftOf350StopsAndHoversNear480) {
    EXPECT_EQ(core->x, 800);
    EXPECT_EQ(core->vx, -4);
    float lowest = core->x;
    int steps = 0;
    // The local steps hides the fixture's steps(), so the loops here call objectStep themselves.
    // From 800 at 4 a step the first place left of 350 is 348; braking by 0.2 covers about 38
    // more, so the turning point near 310 lies well inside the bounds below.
    while (core->mode == 0 && steps < 1000) {
        objectStep();
        ++steps;
        lowest = std::min(lowest, core->x);
        if (core->x >= 350) {
            EXPECT_EQ(core->vx, -4) << "no braking right of 350, step " << steps;
        }
    }
    ASSERT_EQ(core->mode, 1);
    EXPECT_EQ(core->vx, 0);
    EXPECT_LT(lowest, 350);
    EXPECT_GT(lowest, 280) << "braking from -4 by 0.2 takes 20 steps";
    int rings = 0;
    // Any 600 successive ages hold six multiples of 100, so the count of event 34 does not depend
    // on the age at which the core stopped. The place is checked from step 300 on, when the core
    // has had time to settle.
    for (int i = 0; i < 600; ++i) {
        objectStep();
        if (i >= 300) {
            EXPECT_GE(core->x, 479);
            EXPECT_LE(core->x, 491);
        }
        if (core->state == 34) {
            ++rings;
            EXPECT_EQ(core->age % 100, 0);
        }
    }
    EXPECT_EQ(rings, 6);
}

TEST_F(Boss, TheCoreBobsByItsAge) {
    core->vx = 0;
    // Indexed by the age as it reads after the update. The four values add up to 0, so the core
    // does not drift up or down over a round of four ages.
    const float deltas[4] = {6, -4, 1, -3};
    for (int i = 0; i < 8; ++i) {
        const float before = core->y;
        core->update();
        EXPECT_EQ(core->y - before, deltas[core->age % 4]) << "age " << core->age;
    }
}

TEST_F(Boss, TheHeadsProgrammeSwingsTheJointAndTheArmAndHeadHangByItsFrame) {
    untilHead(1, 133);
    EXPECT_EQ(joint->frame, 2);
    EXPECT_EQ(head->frame, 2);
    untilHead(1, 138);
    EXPECT_EQ(joint->frame, 3) << "the later pose at 138 wins";
    EXPECT_EQ(head->frame, 3);
    EXPECT_EQ(head->state, 37);
    steps(1);
    // The arm updates after the head in the same step; the head reads the
    // joint's new frame in the next.
    EXPECT_EQ(arm->frame, 3);
    // The parts' own offsets, (-2, 43) for the arm and (16, -43) for the head, are the same as at
    // joint frame 0. What changes is the joint's side: (-29, -22) for the arm and (-37, -29) for
    // the head at frame 3.
    EXPECT_EQ(arm->x, joint->x - 29 - 2);
    EXPECT_EQ(arm->y, joint->y - 22 + 43);
    EXPECT_EQ(head->x, joint->x - 37 + 16);
    EXPECT_EQ(head->y, joint->y - 29 - 43);
    untilHead(1, 165);
    EXPECT_EQ(joint->frame, 1);
    EXPECT_EQ(head->frame, 0);
    untilHead(0, 0);
    EXPECT_EQ(joint->frame, 0);

    // Event 37 once per 170-step cycle, at age 138.
    int rings = 0;
    // Starting from mode 0 at age 0, the 510 steps are three whole cycles, so none of the three
    // rings is lost at an edge.
    for (int i = 0; i < 170 * 3; ++i) {
        objectStep();
        if (head->state == 37) {
            ++rings;
            EXPECT_EQ(head->age, 138);
        }
    }
    EXPECT_EQ(rings, 3);
}

TEST_F(Boss, AGunWrecksOnceAndSmokesAtItsPlaceWhileFollowingTheCore) {
    steps(5);
    EXPECT_TRUE(smokes().empty());
    gunFront->life = 0;
    steps(1);
    EXPECT_EQ(gunFront->state, StateDying);
    EXPECT_EQ(gunFront->grace, 1);
    steps(1);
    EXPECT_EQ(gunFront->state, StateWreck);
    // One frame in four of 400 gives about 100 puffs; the bounds of 60 and 150 below leave room
    // for the random draws.
    steps(400);
    ASSERT_EQ(destroyed().size(), 1u) << "the handler runs in the dying frame only";
    EXPECT_EQ(destroyed()[0], gunFront);
    // About one frame in four.
    EXPECT_GT(smokes().size(), 60u);
    EXPECT_LT(smokes().size(), 150u);
    for (const Made& m : smokes()) {
        EXPECT_EQ(m.kind, 44);
        EXPECT_EQ(m.list, frontEffectList);
        EXPECT_LE(m.vx, 0);
        EXPECT_GT(m.vx, -10);
    }
    EXPECT_EQ(gunFront->x, core->x - 8) << "a wreck still hangs on the core";
}

TEST_F(Boss, AGunsWreckBurnsThroughFrames1To3) {
    wreck(gunFront);
    std::vector<int32_t> frames;
    for (int i = 0; i < 30; ++i) {
        objectStep();
        if (gunFront->age % 3 == 0) frames.push_back(gunFront->frame);
        ASSERT_GE(gunFront->frame, 0);
        ASSERT_LE(gunFront->frame, 3) << "the sequence has four frames";
    }
    // The frame is compared at ages divisible by 3. The formula runs 1, 2, 3 and back to 1, and
    // also takes a first sample of 0 to 1, so frame 0 may not come back once the burning has
    // begun.
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], frames[i - 1] % 3 + 1);
}

TEST_F(Boss, TheWreckedCoreKeepsItsGunsAndArmFiring) {
    untilHead(1, 130);
    core->life = 0;
    const float before = core->x;
    steps(1);
    EXPECT_EQ(core->state, StateDying);
    EXPECT_EQ(core->frame, 1);
    // The blow moves the core 30 to the right; the 2 allows for its own flight in the same step.
    EXPECT_GE(core->x, before + 30 - 2) << "knocked back";
    steps(1);
    EXPECT_EQ(core->state, StateWreck);
    int gunShots = 0, armShots = 0;
    // These are two whole gun cycles, 2 * 6 = 12 shots wherever the loop starts, but one and a
    // half arm cycles. The arm's 8 therefore depends on where the loop starts, and moving the
    // untilHead call above can change it.
    for (int i = 0; i < 300; ++i) {
        objectStep();
        gunShots += gunFront->state == 35;
        armShots += arm->state == 36;
    }
    EXPECT_EQ(gunShots, 12) << "six a 150-step cycle";
    EXPECT_EQ(armShots, 8) << "eight a 200-step cycle";
    EXPECT_EQ(gunFront->x, core->x - 8);
    ASSERT_EQ(destroyed().size(), 1u);
    EXPECT_EQ(destroyed()[0], core);
    // The core's wreck smokes in pairs, one behind and one in front.
    ASSERT_GT(smokes().size(), 0u);
    ASSERT_EQ(smokes().size() % 2, 0u);
    // Each puff event adds the one behind first and the one in front second, so even entries
    // belong to backEffectList and odd ones to frontEffectList.
    for (size_t i = 0; i < smokes().size(); ++i) {
        EXPECT_EQ(smokes()[i].list, i % 2 ? frontEffectList : backEffectList);
        EXPECT_EQ(smokes()[i].kind, 44);
        EXPECT_GE(smokes()[i].x, 300 - 120) << "around the hovering core";
    }
}

TEST_F(Boss, TheHeadOpensOnlyWhenTheCoreAndTheArmAreWrecks) {
    struct Case {
        bool core, gun, arm, open;
    } cases[] = {
        {false, false, false, false}, {true, false, false, false}, {false, false, true, false},
        {true, true, false, false},   {false, true, true, false},  {true, false, true, true},
    };
    for (const Case& c : cases) {
        // Each case needs an undamaged boss. SetUp also fetches the part pointers again, since
        // TearDown has emptied the lists they pointed into.
        TearDown();
        SetUp();
        if (c.core) wreck(core);
        if (c.gun) wreck(gunRear);
        if (c.arm) wreck(arm);
        // The arm updates after the head, so the head can see the arm's last change no sooner than
        // the next step.
        steps(1);
        EXPECT_EQ(head->grace, c.open ? 0 : 1) << c.core << c.gun << c.arm;
    }
}

TEST_F(Boss, AnOpenHeadSwitchesToItsMissileModesAtTheNextAge123) {
    wreck(core);
    wreck(arm);
    // Each call goes on from where the one before stopped, so the sequence also shows that modes
    // 2, 3, 4 and 5 can be reached in that order.
    untilHead(2, 130);
    untilHead(3, 60);
    EXPECT_EQ(head->state, 39);
    untilHead(4, 124);
    untilHead(4, 174);
    EXPECT_EQ(joint->frame, 0);
    EXPECT_EQ(head->frame, 1);
    EXPECT_EQ(head->state, 41) << "every third age from 173";
    // Joint frame 0 puts the head at -12, its own offset adds 16 and the missile mode takes off
    // 10, which leaves it 6 left of the joint.
    EXPECT_EQ(head->x, joint->x - 12 + 16 - 10) << "drawn 10 left of its hanging point";
    untilHead(5, 40);
    EXPECT_EQ(head->state, 39);
}

TEST_F(Boss, AHeadWhosePartnersWereDeletedCountsThemAsDestroyed) {
    wreck(core);
    arm->unlink();
    delete arm;
    // The reference empties itself when its target is deleted, so the head can ask for the arm
    // without touching freed memory. The fixture's own arm pointer does not, and is not used
    // again.
    EXPECT_FALSE(head->partnerC);
    steps(1);
    EXPECT_EQ(head->grace, 0);
}

TEST_F(Boss, PartsWhoseParentWasDeletedStayWhereTheyAre) {
    steps(3);
    const float gunX = gunFront->x, gunY = gunFront->y;
    core->unlink();
    delete core;
    joint->unlink();
    delete joint;
    EXPECT_FALSE(gunFront->parent);
    EXPECT_FALSE(head->parent);
    EXPECT_FALSE(head->partnerA);
    const float headY = head->y;
    // Through the head's poses and a knock of the arm's missing joint.
    steps(150);
    arm->life = 0;
    steps(600);
    // With the core deleted and the arm a wreck, both conditions for opening the head are met,
    // which is how it gets to these modes without a parent.
    EXPECT_TRUE(head->mode == 4 || head->mode == 5) << "the barrage came round";
    EXPECT_EQ(gunFront->x, gunX);
    EXPECT_EQ(gunFront->y, gunY);
    EXPECT_EQ(head->y, headY);
    EXPECT_EQ(arm->state, StateWreck);
}

TEST_F(Boss, TheArmsWreckKeepsFrame4AndItsBlowKnocksTheJointForOneFrame) {
    untilHead(0, 100);
    arm->life = 0;
    steps(1);
    EXPECT_EQ(arm->state, StateDying);
    EXPECT_EQ(arm->frame, 4);
    // The arm adds its 20 after the joint has placed itself for this step. In the next step the
    // joint takes its place from the core afresh, so the knock does not build up.
    EXPECT_EQ(joint->x, core->x + 70 + 20) << "knocked";
    steps(1);
    EXPECT_EQ(joint->x, core->x + 70) << "back on the core";
    // The pose changes at 133 and 138 swing the joint; the wreck stays broken.
    for (int i = 0; i < 100; ++i) {
        objectStep();
        ASSERT_EQ(arm->frame, 4) << "head age " << head->age << ", joint frame " << joint->frame;
    }
    EXPECT_EQ(arm->state, StateWreck);
}

TEST_F(Boss, EachPartLogsTheWidthOfItsSequencesFrame3) {
    TempDir dir;
    clearObjectLists();
    SpriteSequence saved[5];
    for (int i = 0; i < 5; ++i) {
        saved[i] = std::move(sequenceTable[48 + i]);
        sequenceTable[48 + i] = std::make_unique<SpriteFrame[]>(4);
        sequenceTable[48 + i][0].count = 4;
        sequenceTable[48 + i][3].width = uint16_t(40 + i);
    }
    // Opened after SetUp, so the boss made there has left nothing in this log.
    game.logFile = std::fopen("log.txt", "w");
    makeBoss();
    // Closing writes out the buffered text before it is read back. The pointer must then be null,
    // or reset() would close the same file a second time.
    std::fclose(game.logFile);
    game.logFile = nullptr;
    // The new parts were made with the temporary sequences, so they have to go before the saved
    // ones are moved back and the temporary ones freed.
    clearObjectLists();
    for (int i = 0; i < 5; ++i) sequenceTable[48 + i] = std::move(saved[i]);
    // Six parts share five sequences: entry 49 serves two of them, so its width 41 comes twice.
    EXPECT_EQ(TempDir::read("log.txt"), "40 41 41 42 43 44 ");
}

TEST_F(Boss, ASequenceWithoutFrame3LogsNothing) {
    TempDir dir;
    clearObjectLists();
    SpriteSequence saved = std::move(sequenceTable[48]);
    sequenceTable[48] = std::make_unique<SpriteFrame[]>(1);
    // With a count of 1, index 3 lies past the end of the array, so the width must not be read.
    sequenceTable[48][0].count = 1;
    game.logFile = std::fopen("log.txt", "w");
    new BossPart(KindBossCore, nullptr, nullptr, nullptr, sequenceTable[48].get(), enemyList);
    std::fclose(game.logFile);
    game.logFile = nullptr;
    clearObjectLists();
    sequenceTable[48] = std::move(saved);
    EXPECT_EQ(TempDir::read("log.txt"), "");
}

// Runs on EnemyTest rather than Boss, so the lists are empty until the script step and hold just
// what the command made.
TEST_F(EnemyTest, ScriptCommand100MakesTheBossInItsOrder) {
    TempDir dir;
    TempDir::write("stage1script.txt", "999 1\n0 100\n");
    ASSERT_TRUE(openStageScript());
    stageClockStep();
    stageScriptStep();
    std::vector<uint16_t> lower, upper;
    for (BossPart* p : all<BossPart>(enemyList)) lower.push_back(p->kind);
    for (BossPart* p : all<BossPart>(upperEnemyList)) upper.push_back(p->kind);
    EXPECT_EQ(lower, (std::vector<uint16_t>{280, 283, 285}));
    EXPECT_EQ(upper, (std::vector<uint16_t>{282, 281, 284}));
    EXPECT_EQ(game.scriptHold, 1);
}

}  // namespace
