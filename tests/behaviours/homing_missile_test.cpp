#include "BehaviourFixtures.h"
#include "behaviours/HomingMissile.h"
#include "objects/Particles.h"

namespace behaviours_test {
namespace {

class Missiles : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        for (int n : {5, 6, 10, 12, 14, 16}) storeSequence(n, sequence(n, 32));
        source_.x = 100, source_.y = 200, source_.owner = 2;
    }
    // A stand-in enemy at (x, y).
    static GameObject* enemy(float x, float y, GameObject* list = enemyList, int32_t life = 100) {
        auto* e = new Probe(list, "enemy", nullptr, 256);
        e->x = x, e->y = y, e->life = life;
        return e;
    }
    HomingMissile* byVelocity(uint16_t kind, float vx, float vy, int32_t choice, int32_t speed) {
        return new HomingMissile(source_, vx, vy, kind, entry(5), enemyList, choice, playerShotList, 1, 1, speed);
    }
    HomingMissile* byDirection(uint16_t kind, int32_t d, int32_t choice, int32_t speed) {
        return new HomingMissile(source_, d, kind, entry(kind == KindTrailMissile ? 14 : 5), enemyList, choice,
                                 playerShotList, 1, 1, speed);
    }
    static void steps(int n, GameObject* list = playerShotList) {
        for (int i = 0; i < n; ++i) updateList(list);
    }
    GameObject source_;
};

TEST_F(Missiles, PickStepsAlongTheListPastItsHead) {
    EXPECT_EQ(pickMissileTarget(enemyList, 3), nullptr);
    GameObject* a = enemy(1, 1);
    GameObject* b = enemy(2, 2);
    GameObject* c = enemy(3, 3);
    struct Case {
        int32_t choice;
        GameObject* expected;
    };
    // Three enemies and the head make a circle of four.
    const Case cases[] = {{0, a}, {1, a}, {2, b}, {3, c}, {4, a}, {5, a}, {6, b}, {14, b}};
    for (const Case& k : cases) EXPECT_EQ(pickMissileTarget(enemyList, k.choice), k.expected) << k.choice;
}

// An enemy already dying, out of life or being removed is no target: the
// next one along takes its place, round past the head; none when all are
// spent.
TEST_F(Missiles, PickPassesOverSpentEnemies) {
    GameObject* a = enemy(1, 1);
    GameObject* b = enemy(2, 2);
    GameObject* c = enemy(3, 3);
    b->state = StateDying;
    EXPECT_EQ(pickMissileTarget(enemyList, 2), c);
    b->state = StateNone, b->life = 0;
    EXPECT_EQ(pickMissileTarget(enemyList, 2), c);
    c->state = StateRemove;
    EXPECT_EQ(pickMissileTarget(enemyList, 2), a);
    EXPECT_EQ(pickMissileTarget(enemyList, 3), a);
    a->life = -5;
    EXPECT_EQ(pickMissileTarget(enemyList, 1), nullptr);
}

// Launch, pause with exhaust on odd ages, then straight ahead at its speed
// index without turning.
TEST_F(Missiles, StraightMissileLaunchesPausesAndFliesOn) {
    enemy(600, 50);
    HomingMissile* m = byVelocity(KindStraightMissile, -1, -2, 0, 6);
    EXPECT_EQ(m->life, 6);
    EXPECT_EQ(m->mode, 0);
    steps(15);
    EXPECT_EQ(m->x, 85);
    EXPECT_EQ(m->y, 170);
    EXPECT_EQ(m->mode, 1);
    EXPECT_EQ(count(backEffectList), 0);
    steps(10);
    EXPECT_EQ(m->x, 95);
    EXPECT_EQ(m->y, 170);
    EXPECT_EQ(m->mode, 2);
    EXPECT_EQ(count(backEffectList), 5);  // ages 17 to 25
    EXPECT_NE(m->target.get(), nullptr);
    steps(10);
    EXPECT_EQ(m->x, 155);
    EXPECT_EQ(m->y, 170);
    EXPECT_EQ(m->vy, 0);
}

// Kind 24 made by direction: two launch stages, then a 32-point turn, one
// step a frame, toward its target.
TEST_F(Missiles, TurningMissileTurnsTowardItsTarget) {
    GameObject* e = enemy(100, 400);  // straight below: direction 48, 24 on 32 points
    HomingMissile* m = byDirection(KindTurningMissile, 32, 0, 5);
    EXPECT_EQ(m->mode, 3);
    EXPECT_EQ(m->frame, 16);
    steps(8);
    EXPECT_EQ(m->mode, 2);
    EXPECT_EQ(m->target.get(), e);
    const float x = m->x, y = m->y;
    steps(1);
    EXPECT_EQ(m->desiredHeading, directionTo(x, y, e->x, e->y) / 2);
    EXPECT_EQ(m->frame, 17);
    EXPECT_EQ(m->vx, directionVx[34][5]);
    EXPECT_EQ(m->vy, directionVy[34][5]);
    EXPECT_EQ(m->x, x + directionVx[34][5]);
}

// A chased enemy that starts dying is dropped for the next one at once; a
// deleted one reads as none and is replaced too.
TEST_F(Missiles, ChaseDropsADyingOrDeletedTarget) {
    for (uint16_t kind : {KindTurningMissile, KindTrailMissile}) {
        SCOPED_TRACE(kind);
        GameObject* a = enemy(400, 100);
        GameObject* b = enemy(400, 300);
        HomingMissile* m = byDirection(kind, 0, 1, 5);
        steps(kind == KindTurningMissile ? 8 : 5);
        ASSERT_EQ(m->target.get(), a);
        a->state = StateDying;
        steps(1);
        EXPECT_EQ(m->target.get(), b);
        // b leaves the screen: its list deletes it before the missiles move.
        b->state = StateRemove;
        updateList(enemyList);
        steps(1);
        EXPECT_EQ(m->target.get(), nullptr);  // a still dying, b gone
        GameObject* c = enemy(400, 200);
        steps(1);
        EXPECT_EQ(m->target.get(), c);
        clearObjectLists();
    }
}

// Kind 38 turns on the 64-point compass at its own speed index, leaving an
// after-image that copies its heading.
TEST_F(Missiles, TrailMissileTurnsAndLeavesItsHeadingBehind) {
    enemy(100, 100);  // straight up: direction 16
    HomingMissile* m = byDirection(KindTrailMissile, 40, 0, 7);
    EXPECT_EQ(m->heading, 40);
    EXPECT_EQ(m->life, 8);
    steps(5);
    EXPECT_EQ(m->mode, 6);
    const auto trail = objects(backEffectList);
    ASSERT_EQ(trail.size(), 5u);
    for (GameObject* t : trail) {
        EXPECT_EQ(t->kind, 39);
        EXPECT_EQ(t->frame, 8);  // heading 40 as one of 32 frames
    }
    steps(1);
    EXPECT_EQ(m->heading, 39);
    EXPECT_EQ(m->vx, directionVx[39][7]);
    EXPECT_EQ(m->vy, directionVy[39][7]);
}

// Without enemies a missile keeps its heading and flies straight on.
TEST_F(Missiles, NoEnemyNoTurn) {
    HomingMissile* m = byDirection(KindTrailMissile, 40, 3, 7);
    const float vx = m->vx, vy = m->vy;
    steps(40);
    EXPECT_EQ(m->target.get(), nullptr);
    EXPECT_EQ(m->heading, 40);
    EXPECT_EQ(m->vx, vx);
    EXPECT_EQ(m->vy, vy);
}

// After its chase time a missile that leaves the area is removed.
TEST_F(Missiles, LeavesAfterTheChase) {
    HomingMissile* m = byVelocity(KindTurningMissile, -1, -2, 0, 9);
    steps(149);
    ASSERT_EQ(count(playerShotList), 1);
    m->x = 801;
    steps(1);
    EXPECT_EQ(count(playerShotList), 0);
}

// Kind 38 draws its heading as one of 32 frames; the others their frame.
TEST_F(Missiles, DrawsItsHeadingOrFrame) {
    struct Case {
        uint16_t kind;
        int32_t heading, frame, drawn;
    };
    const Case cases[] = {{KindTrailMissile, 40, 3, 8}, {KindTrailMissile, 31, 3, 31}, {KindTurningMissile, 40, 3, 3}};
    for (const Case& c : cases) {
        HomingMissile* m = byDirection(c.kind, 0, 0, 5);
        m->heading = c.heading, m->frame = c.frame;
        m->x = 50, m->y = 60;
        Screen got;
        m->draw(got.pixels.data(), 640);
        EXPECT_EQ(m->drawCount, 1);
        EXPECT_EQ(got.at(50, 60), frameColour(c.kind == KindTrailMissile ? 14 : 5, c.drawn))
            << c.kind << " " << c.heading;
        clearObjectLists();
    }
}

// Through the stage's passes: the missile steers onto the enemy and both
// lose the other's life in the collision pass.
TEST_F(Missiles, ChasesAnEnemyIntoTheCollisionPass) {
    GameObject* e = enemy(400, 230);
    e->frames = entry(13);
    e->grace = 0;
    HomingMissile* m = byDirection(KindTrailMissile, 0, 0, 7);
    ObjectRef missile = m;
    int steps = 0;
    while (e->life == 100 && steps < 100) {
        objectStep();
        ++steps;
    }
    EXPECT_LT(steps, 100);
    EXPECT_EQ(e->life, 100 - 8);
    EXPECT_EQ(missile.get(), m);
    EXPECT_EQ(m->state, StateDying);
    objectStep();
    EXPECT_EQ(missile.get(), nullptr);
}

class Bomb : public Missiles {};

// Event 15 drops the bomb: it brakes from 20 pixels a step, smokes, and on
// its 21st update, 210 pixels on, it dies; the burst hurts every enemy list
// and fades out the bomb the step after.
TEST_F(Bomb, FliesBurstsAndDamagesEveryList) {
    struct Makers : EventMakers {
        void destroy(GameObject& o, uint16_t kind) override {
            if (kind == KindBomb) burstBomb(o);
        }
    };
    useTestMakers<Makers>();
    PlayerShip* s = ship(0, 0, 0, 2, 100, 200);
    const uint32_t before = varnak::randCallCount();
    dispatchEvent(*s, EventBomb);
    EXPECT_EQ(varnak::randCallCount() - before, 1u);
    const auto made = objects(frontEffectList);
    ASSERT_EQ(made.size(), 1u);
    auto* bomb = dynamic_cast<HomingMissile*>(made[0]);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->kind, KindBomb);
    EXPECT_EQ(bomb->frames, entry(12));
    EXPECT_EQ(bomb->vx, 20);
    EXPECT_EQ(bomb->vy, 0);
    EXPECT_EQ(bomb->owner, 2);

    GameObject* enemies[] = {enemy(0, 0, enemyList, 120), enemy(0, 0, upperEnemyList, 50), enemy(0, 0, spareList, 10),
                             enemy(0, 0, enemyShotList, 300)};
    GameObject* spared[] = {enemy(0, 0, itemList, 100), enemy(0, 0, overlayList, 100)};
    steps(20, frontEffectList);
    EXPECT_EQ(bomb->x, 100 + 210);
    EXPECT_EQ(bomb->state, EventBombSmoke);
    EXPECT_EQ(count(backEffectList), 20);  // a puff every step
    EXPECT_EQ(totalPlays(), 0);
    steps(1, frontEffectList);
    EXPECT_EQ(bomb->x, 100 + 210);
    EXPECT_EQ(bomb->state, StateDying);
    EXPECT_EQ(plays(2), 1);
    EXPECT_EQ(game.flashFrames, 10);
    EXPECT_EQ(enemies[0]->life, 70);
    EXPECT_EQ(enemies[1]->life, 0);
    EXPECT_EQ(enemies[2]->life, -40);
    EXPECT_EQ(enemies[3]->life, 200);
    // What the burst destroyed is credited to the bomb's player, for scoring.
    EXPECT_EQ(enemies[0]->lastHitBy, 0);
    EXPECT_EQ(enemies[1]->lastHitBy, 2);
    EXPECT_EQ(enemies[2]->lastHitBy, 2);
    for (GameObject* o : spared) EXPECT_EQ(o->life, 100);
    const auto blast = objects(playerShotList);
    ASSERT_EQ(blast.size(), 1u);
    EXPECT_EQ(blast[0]->kind, KindBlast);
    EXPECT_EQ(blast[0]->owner, 2);
    EXPECT_EQ(blast[0]->x, 310);
    const auto front = objects(frontEffectList);
    ASSERT_EQ(front.size(), 3u);
    EXPECT_EQ(front[1]->kind, 21);
    EXPECT_EQ(front[2]->kind, 29);
    EXPECT_EQ(front[1]->x, 310);
    steps(1, frontEffectList);
    EXPECT_EQ(objects(frontEffectList)[0]->kind, 21);  // the bomb is gone
    game.flashFrames = 0;
}

}  // namespace
}  // namespace behaviours_test
