// The enemy classes' flight patterns, target choice and steering, and the
// rules that keep a dying enemy from dying twice or aiming at a dying ship.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "EnemyFixtures.h"
#include "objects/Enemies.h"
#include "objects/Targeting.h"

namespace {

// Starts at 640 or more get heading 8, which is left on this 16-step compass, and starts below it
// get heading 0, right. The two x values are one pixel apart to pin the boundary to 640 itself.
TEST_F(EnemyTest, AFighterAtX640EntersFromTheRightAndOneAt639FliesRight) {
    auto* right = new Fighter(640, 100, nullptr, playerList, 1, enemyList, 15, 2, 2);
    auto* left = new Fighter(639, 100, nullptr, playerList, 1, enemyList, 15, 2, 2);
    EXPECT_EQ(right->frame, 8);
    EXPECT_EQ(right->heading, 8);
    EXPECT_EQ(right->vx, -2);
    EXPECT_EQ(left->frame, 0);
    EXPECT_EQ(left->heading, 0);
    EXPECT_EQ(left->vx, 2);
    EXPECT_EQ(right->y, 100) << "a height other than 0 is kept";
}

// Headings wrap at 16, so 14 to 1 is three steps up through 15 and 0, not thirteen down. From 2 to
// 10 both ways take 8 steps; the start heading breaks the tie: 2 turns down, 10 turns up.
TEST_F(EnemyTest, Steer16TurnsTheShorterWayAndHalfATurnByTheSideOfTheStart) {
    struct Case {
        int32_t from, to, step, steps;
    } cases[] = {{2, 10, -1, 8}, {10, 2, +1, 8}, {2, 5, +1, 3}, {5, 2, -1, 3}, {14, 1, +1, 3}, {1, 14, -1, 3}};
    for (const Case& c : cases) {
        auto* f = new Fighter(100, 100, nullptr, playerList, 1, enemyList, 1000, 1, 2);
        f->frame = c.from;
        f->desiredHeading = c.to;
        int steps = 0;
        // The longest wrong way round is 15 steps, so the limit of 20 lets such a turn finish and
        // fail on its count, yet still ends a turn that never arrives.
        for (; f->frame != c.to && steps < 20; ++steps) {
            ++f->age;
            f->steer16();
            if (steps == 0) {
                // The step is read after the first call only, because it goes back to 0 on
                // arrival.
                EXPECT_EQ(f->turnStep, c.step) << c.from << " to " << c.to;
            }
        }
        EXPECT_EQ(steps, c.steps) << c.from << " to " << c.to;
        EXPECT_EQ(f->turnStep, 0) << "stops turning on the heading";
        // The velocity tables have 64 directions, four for each of the 16 headings: heading 10
        // reads row 40.
        EXPECT_EQ(f->vx, directionVx[c.to * 4][2]);
        EXPECT_EQ(f->vy, directionVy[c.to * 4][2]);
    }
}

TEST_F(EnemyTest, AFighterWithoutAShipFliesStraightAndFiresEvery120Frames) {
    auto* f = new Fighter(700, 200, nullptr, playerList, -1, enemyList, 15, 2, 2);
    int shots = 0;
    for (int i = 1; i <= 360; ++i) {
        f->update();
        // State 16 is the event that makes the dispatcher fire a fighter's shot. Calling update
        // directly leaves it readable here, and a total of 3 in 360 updates shows that it lasts
        // one frame each time.
        shots += f->state == 16;
        ASSERT_EQ(f->y, 200);
        ASSERT_FLOAT_EQ(f->x, 700 - 2.0f * i);
    }
    EXPECT_EQ(shots, 3);
}

// A negative speed starts the gunboat at x 700 with frame 0, a positive one at x -60 with frame 4.
// The ship at y 50 is above it, so the single step at age 120 goes up by 8 pixels. At the end vy
// is -1 although y has stood still since then.
TEST_F(EnemyTest, AGunboatKeepsItsHeightButForTheStepAtAge120) {
    new StandIn(300, 50);
    auto* g = new Gunboat(200, -2, nullptr, playerList, 1, enemyList);
    EXPECT_EQ(g->x, 700);
    EXPECT_EQ(g->frame, 0);
    for (int age = 1; age <= 300; ++age) {
        g->update();
        ASSERT_EQ(g->y, age < 120 ? 200 : 192) << age;
    }
    EXPECT_EQ(g->vy, -1.0f) << "aims up at the ship above";
    auto* fromLeft = new Gunboat(200, 2, nullptr, playerList, 1, enemyList);
    EXPECT_EQ(fromLeft->x, -60);
    EXPECT_EQ(fromLeft->frame, 4);
}

TEST_F(EnemyTest, AWeaverMovesVerticallyByAtMostItsWaveIndexPlusOnePixels) {
    for (int32_t wave : {0, 3}) {
        auto* w = new Weaver(200, nullptr, enemyList, wave);
        float most = 0;
        for (int i = 0; i < 128; ++i) {
            const float before = w->y;
            w->update();
            most = std::max(most, std::fabs(w->y - before));
        }
        // The two bounds close in on the peak: for wave 3 the largest step must lie between 3.99
        // and 4.001. The lower one keeps a weaver that hardly moves from passing.
        EXPECT_LE(most, float(wave + 1) + 1e-3f) << wave;
        EXPECT_GT(most, float(wave + 1) - 0.01f) << wave;
    }
}

TEST_F(EnemyTest, ACarrierPassesItsDamageMarksOnePerFrame) {
    auto* c = new Carrier(600, 150, nullptr, playerList, 1, enemyList);
    // A life of 800 is below both 1400 and 900 but above 400. The first update moves the mark to
    // 900, the second to 400, and the third finds nothing to pass, so one heavy hit still gives
    // its explosions one by one.
    c->life = 800;
    std::vector<size_t> perStep;
    for (int i = 0; i < 3; ++i) {
        const size_t before = explosions().size();
        updateList(enemyList);
        perStep.push_back(explosions().size() - before);
    }
    EXPECT_EQ(perStep, (std::vector<size_t>{1, 1, 0})) << "marks 1400 and 900 in two consecutive frames";
    EXPECT_EQ(c->damageMark, 400);
    EXPECT_EQ(c->frame, 2);
    EXPECT_EQ(explosions()[0].kind, 28);
}

TEST_F(EnemyTest, AnItemCarrierCannotBeDestroyedBeyondX600) {
    auto* c = new ItemCarrier(100, 56, nullptr, enemyList, 3);
    EXPECT_EQ(c->x, 700);
    EXPECT_EQ(c->vx, -3);
    EXPECT_EQ(c->dropKind, 56);
    // The condition looks one step of 3 pixels ahead, so the loop stops at x 601. Until then each
    // update puts a life of 0 back to 10. The next update moves to 598 and the kill counts, so the
    // limit is tested against the position after the move.
    while (c->x - 3 > 600) {
        c->life = 0;
        updateList(enemyList);
        ASSERT_EQ(c->life, 10);
        ASSERT_NE(c->state, StateDying);
    }
    c->life = 0;
    updateList(enemyList);
    EXPECT_EQ(c->state, StateDying);
    EXPECT_EQ(destroyed().size(), 1u);
}

TEST_F(EnemyTest, ADropperFallsFasterAndExplodesOnTheGround) {
    auto* d = new Dropper(300, 200, -1, nullptr, enemyList);
    EXPECT_EQ(d->frame, 25);
    int steps = 0;
    while (d->state != StateDying && steps < 100) {
        updateList(enemyList);
        ++steps;
    }
    EXPECT_GT(d->y, 340);
    EXPECT_EQ(destroyed().size(), 1u);
    // The dying dropper leaves the list in this update, so d is read only before it.
    updateList(enemyList);
    EXPECT_EQ(count(enemyList), 0);
}

// --- Target choice --------------------------------------------------------

TEST_F(EnemyTest, ChooseTargetTakesFirstLastOrNearestAndPassesOverDyingShips) {
    // The searcher stands in spareList because in playerList it would be a candidate itself, at
    // distance 0.
    StandIn from(0, 0, spareList);
    EXPECT_EQ(chooseTarget(playerList, 1, from), nullptr) << "an empty list";
    EXPECT_EQ(chooseTarget(playerList, 0, from), nullptr);
    EXPECT_EQ(chooseTarget(nullptr, 1, from), nullptr);
    auto* dying = new StandIn(10, 0);
    dying->state = StateDying;
    auto* a = new StandIn(30, 40);  // 50 away
    auto* b = new StandIn(40, 30);  // 50 away too
    auto* c = new StandIn(300, 0);
    // This one is nearest of all and also last in the list, so both the nearest and the last
    // choice must pass over it, as the first choice must pass over the dying ship at the head.
    auto* removed = new StandIn(5, 0);
    removed->state = StateRemove;
    EXPECT_EQ(chooseTarget(playerList, 1, from), a) << "the first live ship";
    EXPECT_EQ(chooseTarget(playerList, 7, from), a);
    EXPECT_EQ(chooseTarget(playerList, -1, from), c) << "the last live ship";
    EXPECT_EQ(chooseTarget(playerList, 0, from), a) << "nearest, the earlier on a tie";
    // At (39, 30) the distance is about 49.2, now less than the 50 of the earlier ship.
    b->x = 39;
    EXPECT_EQ(chooseTarget(playerList, 0, from), b);
    for (GameObject* o : {a, b, c}) o->state = StateDying;
    EXPECT_EQ(chooseTarget(playerList, 1, from), nullptr);
    EXPECT_EQ(chooseTarget(playerList, -1, from), nullptr);
    EXPECT_EQ(chooseTarget(playerList, 0, from), nullptr);
    // The object lives on the stack, so it has to be out of the list before the scope ends.
    from.unlink();
}

TEST_F(EnemyTest, IsNearTruncatesThePositionAndANegativeReachAcceptsAnyValue) {
    StandIn o(119.9f, -30.5f, spareList);
    // 119.9 counts as 119, which is 19 from 100, and -30.5 as -30, which is 20 from -50. The reach
    // itself is still near.
    EXPECT_TRUE(isNear(o, 100, -50, 19, 20));
    EXPECT_FALSE(isNear(o, 100, -50, 18, 20));
    // This tells truncation toward zero from rounding down: -31 would be 19 away and would pass.
    EXPECT_FALSE(isNear(o, 100, -50, 19, 19));
    EXPECT_TRUE(isNear(o, 100, 5000, 19, -1));
    EXPECT_TRUE(isNear(o, 5000, 5000, -1, -1));
    o.unlink();
}

// --- Mends ----------------------------------------------------------------

// Every class, made fresh and killed after k updates, runs its destruction
// handler exactly once and is gone two updates later: no event written in
// the update after its death may hide StateDying.
TEST_F(EnemyTest, NoEnemyDiesTwiceWhateverEventIsDueAfterItsDeath) {
    const std::vector<std::pair<std::string, std::function<GameObject*()>>> makers = {
        {"Fighter", [] { return new Fighter(700, 100, nullptr, playerList, 1, enemyList, 15, 2, 2); }},
        {"Dart", [] { return new Dart(100, nullptr, playerList, 1, enemyList, 12); }},
        {"Gunboat", [] { return new Gunboat(100, -1, nullptr, playerList, 1, enemyList); }},
        {"Weaver", [] { return new Weaver(100, nullptr, enemyList, 2); }},
        {"Cruiser", [] { return new Cruiser(100, nullptr, playerList, 1, enemyList); }},
        {"Sniper", [] { return new Sniper(100, nullptr, enemyList); }},
        {"Carrier", [] { return new Carrier(600, 100, nullptr, playerList, 1, enemyList); }},
        {"Dropper", [] { return new Dropper(300, 0, 0, nullptr, enemyList); }},
        {"ItemCarrier", [] { return new ItemCarrier(100, 0, nullptr, enemyList, 1); }},
    };
    // Whether o is still in the list (the Carrier's droppers join it too).
    auto linked = [](const GameObject* o) {
        // Only addresses are compared, so the question may be asked about an object that has
        // already been deleted.
        for (GameObject* p = enemyList->next; p != enemyList; p = p->next)
            if (p == o) return true;
        return false;
    };
    // Failures are gathered instead of asserted, so one bad class does not hide the others; each
    // reports its earliest failing k.
    std::string failures;
    for (const auto& [name, make] : makers) {
        for (int k = 0; k < 420; ++k) {
            reset();
            new StandIn(200, 200);
            GameObject* o = make();
            for (int i = 0; i < k && linked(o); ++i) updateList(enemyList);
            // The list test must come first, since o may be gone and its x unreadable. Beyond x
            // 600 an ItemCarrier gets its life back, so a kill there would prove nothing.
            if (!linked(o) || o->x > 600) continue;  // left already, or out of reach
            o->life = 0;
            updateList(enemyList);
            if (!linked(o)) continue;
            updateList(enemyList);
            if (std::count(destroyed().begin(), destroyed().end(), o) != 1 || linked(o)) {
                failures += name + " killed after " + std::to_string(k) + "; ";
                break;
            }
        }
    }
    EXPECT_EQ(failures, "");
}

TEST_F(EnemyTest, AFighterDropsADyingTargetOutsideItsAimingWindowForTheNextShip) {
    auto* dying = new StandIn(100, 100);
    auto* f = new Fighter(700, 100, nullptr, playerList, 1, enemyList, 15, 2, 2);
    ASSERT_EQ(f->target.get(), dying);
    f->update();
    dying->state = StateDying;
    auto* next = new StandIn(-100, 250);
    f->update();
    // The dying ship is still linked and comes first in the list, so the new target shows that its
    // state was checked, not merely its presence.
    EXPECT_EQ(f->target.get(), next) << "checked at age 2, outside the window 46 to 399";
    dying->unlink();
    delete dying;
    EXPECT_EQ(f->target.get(), next);
}

TEST_F(EnemyTest, ADartWithoutATargetTakesTheFirstShipThatComes) {
    auto* d = new Dart(100, nullptr, playerList, 1, enemyList, 12);
    d->update();
    EXPECT_FALSE(d->target);
    auto* ship = new StandIn(100, 300);
    d->update();
    EXPECT_EQ(d->target.get(), ship);
    while (d->age < 80) d->update();
    EXPECT_EQ(d->vy, 0.5f) << "turns toward the ship below";
    ship->unlink();
    delete ship;
    // The reference empties itself when the ship is deleted, before the dart updates again.
    EXPECT_FALSE(d->target) << "a deleted ship reads as none";
    d->update();
    EXPECT_FALSE(d->target);
}

TEST_F(EnemyTest, ACarrierShootingRingsWithoutAShipKeepsItsHeight) {
    auto* c = new Carrier(500, 150, nullptr, playerList, 1, enemyList);
    c->mode = 2;
    // The far phase end keeps the carrier in mode 2 for all ten updates. The vertical speed set
    // next is a leftover to be cleared before the first move, or y would drift from 150 to 150.5.
    c->phaseEnd = 1000;
    c->vy = 0.5f;
    const float y = c->y;
    for (int i = 0; i < 10; ++i) c->update();
    EXPECT_EQ(c->vy, 0);
    EXPECT_EQ(c->y, y);
    EXPECT_EQ(c->vx, -1);
}

// The cannon's recoil throws the cruiser 30 and then 15 pixels to the
// right; from d = 43 on it stands.
TEST_F(EnemyTest, TheCruisersRecoilThrowsIt30AndThen15Pixels) {
    auto* c = new Cruiser(100, nullptr, playerList, 1, enemyList);
    c->mode = 5;
    c->age = 0;
    c->phaseEnd = 60;
    c->x = 300;
    float before = c->x;
    // d is the number of frames left in the phase after the update, so the throws at 45 and 44
    // come at ages 15 and 16 and bring x from 300 to 330 and then 345.
    for (int32_t d = 59; d >= 0; --d) {
        c->update();
        ASSERT_EQ(c->phaseEnd - c->age, d);
        const float moved = c->x - before;
        before = c->x;
        EXPECT_EQ(moved, d == 45 ? 30.0f : d == 44 ? 15.0f : 0.0f) << "d = " << d;
        if (d <= 43) {
            EXPECT_EQ(c->vx, 0.0f) << "d = " << d;
        }
    }
    EXPECT_EQ(c->x, 345);
}

TEST_F(EnemyTest, ACruiserLeavingItsMissilePhaseWithoutAShipTakesARandomHeight) {
    auto* ship = new StandIn(100, 100);
    auto* c = new Cruiser(100, nullptr, playerList, 1, enemyList);
    ASSERT_EQ(c->target.get(), ship);
    c->mode = 3;
    c->age = 50;
    c->phaseEnd = 50;
    // With age already at phaseEnd, one update has to both drop the dying target and choose the
    // next waypoint, so that choice must work without a ship. The point is random, hence ranges
    // below.
    ship->state = StateDying;
    c->update();
    EXPECT_EQ(c->mode, 4);
    EXPECT_FALSE(c->target);
    EXPECT_GE(c->waypointX, 500);
    EXPECT_LT(c->waypointX, 600);
    EXPECT_GE(c->waypointY, -20);
    EXPECT_LT(c->waypointY, 330);
}

TEST_F(EnemyTest, TheSnipersMuzzleFollowsItsFrameWhenItFires) {
    auto* s = new Sniper(200, nullptr, enemyList);
    std::vector<std::pair<int32_t, int32_t>> shots;  // (frame, direction)
    for (int i = 0; i < 260; ++i) {
        s->update();
        if (s->state == 25) {
            // The muzzle is worked out again from the sniper's current frame and must agree with
            // the offset stored at the shot.
            const Muzzle m = sniperMuzzle(*s);
            shots.push_back({s->frame, m.direction});
            EXPECT_EQ(m.dx, s->muzzleDx);
        }
    }
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots[0], std::make_pair(2, 28)) << "the first shot ends the braking";
    for (auto [frame, direction] : shots) {
        // Indexed by frame: 0 to 3 go down from 32 in twos, and 4 to 7 start again at 40. Frame 2
        // gives 28, as in the first shot.
        const int32_t expected[8] = {32, 30, 28, 26, 40, 38, 36, 34};
        EXPECT_EQ(direction, expected[frame]);
    }
    EXPECT_EQ(s->mode, 3);
}

}  // namespace
