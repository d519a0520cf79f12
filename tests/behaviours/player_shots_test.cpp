/*
 * Builds player shots straight into playerShotList, runs update passes over them and checks how
 * they move, change frame, spend their life and leave the screen. The constructors draw random
 * values for some fields, so the tests overwrite those fields before the first pass. A pass can
 * take a shot off the list, after which its pointer must not be read, and alive() is asked
 * instead. The lists are global, so tests that loop empty them between rounds. The drawing tests
 * compare whole pictures, pixel by pixel.
 */
#include <set>

#include "BehaviourFixtures.h"
#include "behaviours/Effect.h"
#include "behaviours/PlayerShots.h"

namespace behaviours_test {
namespace {

class PlayerShots : public BehaviourTest {
protected:
    // One update pass over the player shots, with the game's dispatcher.
    static void step() { updateList(playerShotList); }
    // Compares addresses and never reads through o, so it can be asked about a shot that the pass
    // has already removed. The list is a ring with playerShotList as its head, so an empty list
    // ends the loop at once with false.
    static bool alive(const GameObject* o) {
        for (GameObject* p = playerShotList->next; p != playerShotList; p = p->next)
            if (p == o) return true;
        return false;
    }
};

// The vertical speeds of many shots are exactly those of the directions
// from 59 - L round to 3 (mod 64) at speed 2.
TEST_F(PlayerShots, RapidShotsFanWiderBelowThanAboveAndWithThePower) {
    // Level 0 allows the nine directions 59 to 67, level 4 the thirteen from 55 to 67.
    for (int32_t level : {0, 4}) {
        SCOPED_TRACE(level);
        PlayerShip* s = ship(0, 0, level);
        std::set<float> got, want;
        // The set folds repeats together. 400 shots are plenty to hit each of at most thirteen
        // values, and comparing the floats exactly works because both sets come from the same
        // table.
        for (int i = 0; i < 400; ++i) got.insert((new RapidShot(*s, entry(2), playerShotList))->vy);
        // d counts on past 63 so that the range stays in one piece; 64 to 67 wrap to 0 to 3.
        // Column 1 of the table holds speed 2, as column k holds speed k + 1.
        for (int32_t d = 59 - level; d <= 67; ++d) want.insert(directionVy[d % 64][1]);
        EXPECT_EQ(got, want);
        if (level == 0) {
            // One direction is 360 / 64 = 5.625 degrees and y grows downwards. Direction 3
            // therefore gives -2 * sin(16.875) = -0.5806, and 59, five steps below level, gives 2
            // * sin(28.125) = 0.9428.
            EXPECT_NEAR(*got.begin(), -0.5806f, 1e-4);  // up: direction 3
            EXPECT_NEAR(*got.rbegin(), 0.9428f, 1e-4);  // down: direction 59
        }
        clearObjectLists();
        deletePlayerProfiles();
    }
}

TEST_F(PlayerShots, RapidShotTogglesOnEvenAgesAndLeavesPast700) {
    PlayerShip* s = ship(0);
    auto* shot = new RapidShot(670, 100, *s, entry(2), playerShotList);
    // The constructor picks speed and frame at random, so they are fixed here. The x then runs
    // 685, 700, 715, and the frame first flips at age 2.
    shot->vx = 15, shot->vy = 0.5f, shot->frame = 0;
    step();
    EXPECT_EQ(shot->frame, 0);
    EXPECT_EQ(shot->x, 685);
    EXPECT_EQ(shot->y, 100.5f);
    step();
    EXPECT_EQ(shot->frame, 1);
    EXPECT_EQ(shot->x, 700);  // 700 itself is still on the way
    step();
    EXPECT_EQ(count(playerShotList), 0);
}

TEST_F(PlayerShots, AShotWhoseLifeRanOutDiesForOneFrame) {
    PlayerShip* s = ship(0);
    GameObject* shots[3] = {new RapidShot(100, 100, *s, entry(2), playerShotList),
                            new SpreadShot(100, 100, 0, 8, *s, entry(18), playerShotList),
                            new LaserShot(100, 100, 1, *s, entry(17), playerShotList)};
    // A life of 0 is noticed by the next pass, which marks the shot as dying but leaves it linked,
    // so the states can still be read. The pass after that removes it.
    for (GameObject* shot : shots) shot->life = 0;
    step();
    for (GameObject* shot : shots) EXPECT_EQ(shot->state, StateDying) << shot->kind;
    step();
    EXPECT_EQ(count(playerShotList), 0);
}

TEST_F(PlayerShots, SpreadShotStepsItsFrameEveryThirdAge) {
    PlayerShip* s = ship(0);
    auto* shot = new SpreadShot(100, 100, 16, 8, *s, entry(18), playerShotList);  // straight up
    // The frame flips when the age is a multiple of 3, here at ages 3 and 6, which gives the
    // uneven run of values expected below.
    shot->frame = 0;
    std::vector<int32_t> frames;
    for (int i = 0; i < 7; ++i) {
        step();
        frames.push_back(shot->frame);
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 0, 1, 1, 1, 0, 0}));
    // Speed index 8 is 9 pixels a step, so seven steps up lead from 100 to 37.
    EXPECT_FLOAT_EQ(shot->y, 100 - 7 * 9.0f);
}

// Where one update leaves a shot decides whether the pass keeps it.
TEST_F(PlayerShots, SpreadShotBoundsKeepTheEdgesTheyName) {
    struct Case {
        float x, y;
        bool kept;
    };
    // The left edge is exclusive, so x -128 is already out, while 720, -64 and 512 themselves are
    // still in. Each edge is paired with a point half a pixel to its other side.
    const Case cases[] = {
        {-128, 100, false}, {-127.5f, 100, true}, {720, 100, true}, {720.5f, 100, false},
        {300, -64, true},   {300, -64.5f, false}, {300, 512, true}, {300, 512.5f, false},
    };
    PlayerShip* s = ship(0);
    for (const Case& c : cases) {
        auto* shot = new SpreadShot(0, 0, 0, 8, *s, entry(18), playerShotList);
        // With speed 1 and a start one pixel short on both axes, the single update lands exactly
        // on the case's point.
        shot->vx = 1, shot->vy = 1;
        shot->x = c.x - 1, shot->y = c.y - 1;
        step();
        EXPECT_EQ(alive(shot), c.kept) << c.x << ", " << c.y;
        clearList(playerShotList);
    }
}

TEST_F(PlayerShots, LaserSparksEveryFrameAtLevel4EverySecondAt3NeverBelow) {
    PlayerShip* s = ship(0);
    for (int32_t level = 0; level <= 4; ++level) {
        SCOPED_TRACE(level);
        auto* laser = new LaserShot(100, 100, level, *s, entry(17), playerShotList);
        // State 32 is the event that makes a spark, 1 a plain step. At level 3 the event comes at
        // ages 2 and 4, so the even ages spark.
        std::vector<uint16_t> states;
        for (int i = 0; i < 4; ++i) {
            updateList(playerShotList);
            states.push_back(laser->state);
        }
        const std::vector<uint16_t> want = level == 4   ? std::vector<uint16_t>{32, 32, 32, 32}
                                           : level == 3 ? std::vector<uint16_t>{1, 32, 1, 32}
                                                        : std::vector<uint16_t>{1, 1, 1, 1};
        EXPECT_EQ(states, want);
        // Drops the sparks along with the laser, so the next level starts with an empty list.
        clearList(playerShotList);
    }
}

// Event 32 through the game's dispatcher: the spark is an effect of kind 47
// in the player-shot list, belonging to the laser's player, which hurts
// nothing (its grace is never lowered) and fades out by itself.
TEST_F(PlayerShots, ALaserSparkBelongsToTheLasersPlayerAndFades) {
    // The last argument makes this player 2's ship, so an owner left at player 1 would show up in
    // the spark.
    PlayerShip* s = ship(1, 2, 4, 2);
    auto* laser = new LaserShot(100, 100, 4, *s, entry(17), playerShotList);
    // The constructor shifts y at random; it is put back to 100 so that the spark's own shift can
    // be checked.
    laser->y = 100;
    // The reset must come after the laser is made, because its constructor draws numbers too. The
    // first number of the pass is then the first one of the fresh Lcg.
    varnak::resetRand();
    Lcg lcg;
    updateList(playerShotList);
    const auto all = objects(playerShotList);
    ASSERT_EQ(all.size(), 2u);
    GameObject* spark = all[1];
    EXPECT_EQ(spark->kind, EffectKindLaserSpark);
    EXPECT_EQ(spark->owner, 2);
    EXPECT_EQ(spark->x, laser->x + 32);
    // The shift runs from -3 to 3 pixels.
    EXPECT_EQ(spark->y, 100 + float(lcg.next() % 7 - 3));
    EXPECT_EQ(spark->life, 4);
    EXPECT_EQ(spark->grace, 2);
    EXPECT_EQ(spark->frames, entry(17));
}

TEST_F(PlayerShots, LaserLeavesPast720) {
    PlayerShip* s = ship(0);
    // The x goes 710, 720, 730: still alive on 720, gone one step later.
    auto* laser = new LaserShot(700, 100, 1, *s, entry(17), playerShotList);  // 10 a step
    step();
    step();
    EXPECT_TRUE(alive(laser));
    EXPECT_EQ(laser->x, 720);
    step();
    EXPECT_FALSE(alive(laser));
}

TEST_F(PlayerShots, BurstShotTrailsSparksFromItsSecondFrameOn) {
    PlayerShip* s = ship(0);
    auto* burst = new BurstShot(*s, entry(3), playerShotList);
    burst->x = 0;
    // A speed that would show at once if the update used it.
    burst->vy = 3;
    // Read from the shot and not written as a number, since the constructor shifts y at random.
    const float y = burst->y;
    std::vector<uint16_t> states;
    for (int i = 0; i < 5; ++i) {
        step();
        states.push_back(burst->state);
    }
    EXPECT_EQ(states, (std::vector<uint16_t>{1, 18, 18, 18, 18}));
    // Five steps at the starting speed of 40.
    EXPECT_EQ(burst->x, 200);
    EXPECT_EQ(burst->y, y);  // vy is never applied
}

// Each hit that uses up its life refills it and halves the speed; the
// fourth would go below 4 and ends the shot.
TEST_F(PlayerShots, BurstShotPassesThroughThreeHitsAndDiesOnTheFourth) {
    PlayerShip* s = ship(0);
    auto* burst = new BurstShot(*s, entry(3), playerShotList);
    burst->x = 0;
    const float speeds[3] = {20, 10, 5};
    for (float speed : speeds) {
        // A life below zero shows that the refill sets 5 and does not add 5, which would give 2.
        burst->life = -3;
        step();
        EXPECT_EQ(burst->vx, speed);
        EXPECT_EQ(burst->life, 5);
        EXPECT_NE(burst->state, StateDying);
    }
    // Exactly 0 counts as used up as well. The speed is still halved, from 5 to 2.5, before the
    // shot is found too slow.
    burst->life = 0;
    step();
    EXPECT_EQ(burst->vx, 2.5f);
    EXPECT_EQ(burst->state, StateDying);
    step();
    EXPECT_FALSE(alive(burst));
}

TEST_F(PlayerShots, BurstShotLeavesPast700) {
    PlayerShip* s = ship(0);
    auto* burst = new BurstShot(*s, entry(3), playerShotList);
    // The x goes 660, 700, 740, and 700 itself is still inside.
    burst->x = 620;
    step();
    step();
    EXPECT_TRUE(alive(burst));
    EXPECT_EQ(burst->x, 700);
    step();
    EXPECT_FALSE(alive(burst));
}

// A shot's draw against the same picture drawn by explicit calls.
class ShotDraw : public PlayerShots {
protected:
    // The arguments of one drawSprite call. Their order in the vector is the order of painting, so
    // later ones lie on top.
    struct Call {
        float x, y;
        const SpriteFrame* frame;
        uint32_t flags;
    };
    // Each call draws o once, which moves its flicker on, so callers must count their calls. The
    // object is drawn first because the expected calls use its drawCount as that draw leaves it.
    static ::testing::AssertionResult drawsAs(GameObject& o, const std::vector<Call>& calls) {
        Screen got, want;
        o.draw(got.pixels.data(), 640);
        for (const Call& c : calls)
            drawSprite(c.x, c.y, c.frame, want.pixels.data(), 640, c.flags, o.drawCount, 0, 0, 0);
        // Without this check a shot that draws nothing would match an expected picture in which
        // nothing was drawn either.
        if (want.pixels == Screen{}.pixels) return ::testing::AssertionFailure() << "the expected picture is empty";
        if (got.pixels != want.pixels) return ::testing::AssertionFailure() << "the pictures differ";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ShotDraw, RapidAndSpreadShotsFlickerOnEveryFourthDraw) {
    PlayerShip* s = ship(0);
    GameObject* shots[2] = {new RapidShot(100, 100, *s, entry(2), playerShotList),
                            new SpreadShot(100, 100, 0, 8, *s, entry(18), playerShotList)};
    for (GameObject* shot : shots) {
        shot->frame = 1;
        const SpriteFrame& f = shot->frames[1];
        // Draws 4 and 8 show the derived frame, the others the plain one. The count belongs to the
        // shot, so the second shot starts again at 1.
        for (int n = 1; n <= 8; ++n)
            EXPECT_TRUE(drawsAs(*shot, {{100, 100, n % 4 == 0 ? f.derived.get() : &f, 0xC00}})) << n;
    }
}

TEST_F(ShotDraw, StrongLasersShowTheirHead) {
    PlayerShip* s = ship(0);
    const SpriteFrame* f = entry(17);
    for (int32_t level = 0; level <= 4; ++level) {
        SCOPED_TRACE(level);
        auto* laser = new LaserShot(200, 100, level, *s, entry(17), playerShotList);
        laser->y = 100;
        laser->frame = 1;
        for (int n = 1; n <= 2; ++n) {
            std::vector<Call> want;
            // From level 2 on the head sits 60 pixels ahead and is painted before the body. On the
            // second draw another head frame is added on top of both.
            if (level >= 2) want.push_back({260, 100, &f[3], 0xC01});
            want.push_back({200, 100, &f[1], 0xC00});
            if (level >= 2 && n == 2) want.push_back({260, 100, &f[4], 0xC00});
            EXPECT_TRUE(drawsAs(*laser, want)) << n;
        }
        clearList(playerShotList);
    }
}

}  // namespace
}  // namespace behaviours_test
