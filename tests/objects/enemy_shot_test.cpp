// Enemy bullets and missiles: their aim, their flight and the frames that
// raise their trails, through the game's own lists and dispatcher.
#include <cmath>

#include "ObjectFixtures.h"
#include "objects/EnemyShots.h"
#include "objects/Particles.h"
#include "state/GameState.h"

namespace {

class EnemyShots : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        buildDirectionTables();
        useEventMakers(nullptr);
    }
    // A ship stand-in of kind 1 at (x, y) in playerList.
    GameObject* ship(float x, float y) {
        auto* s = new Probe(playerList, "ship", nullptr, KindPlayerShip1);
        s->x = x, s->y = y;
        return s;
    }
    template <class T>
    static T* only(GameObject* head) {
        EXPECT_EQ(count(head), 1);
        return head->next == head ? nullptr : dynamic_cast<T*>(head->next);
    }
    static void expectVelocity(const GameObject& o, int32_t direction, int32_t speedIndex) {
        EXPECT_FLOAT_EQ(o.vx, directionVx[direction][speedIndex]) << "direction " << direction;
        EXPECT_FLOAT_EQ(o.vy, directionVy[direction][speedIndex]) << "direction " << direction;
    }
};

TEST_F(EnemyShots, AimedBulletHeadsForItsTargetOrLeftWithoutOne) {
    struct Case {
        float tx, ty;
        int32_t speedIndex;
        int32_t heading;
    };
    const Case cases[] = {
        {400, 200, 2, 0},   // straight right
        {200, 50, 3, 16},   // straight up
        {50, 200, 7, 32},   // straight left
        {200, 450, 1, 47},  // straight down: the full turn is a little short
        {300, 100, 0, directionTo(200, 200, 300, 100)},
    };
    for (const Case& c : cases) {
        clearObjectLists();
        GameObject* target = ship(c.tx, c.ty);
        auto* b = new EnemyBullet(200, 200, KindRoundBullet, playerList, 1, nullptr, enemyShotList, c.speedIndex);
        EXPECT_EQ(b->target.get(), target);
        expectVelocity(*b, c.heading, c.speedIndex);
    }
    clearObjectLists();
    auto* alone = new EnemyBullet(200, 200, KindRoundBullet, playerList, 1, nullptr, enemyShotList, 4);
    EXPECT_FALSE(alone->target);
    expectVelocity(*alone, 32, 4);
}

TEST_F(EnemyShots, AimedBulletTakesTheShipItsSelectorNames) {
    GameObject* first = ship(600, 200);
    GameObject* last = ship(100, 200);
    auto* atFirst = new EnemyBullet(300, 200, KindSmallBullet, playerList, 2, nullptr, enemyShotList, 3);
    auto* atLast = new EnemyBullet(300, 200, KindSmallBullet, playerList, -1, nullptr, enemyShotList, 3);
    EXPECT_EQ(atFirst->target.get(), first);
    EXPECT_EQ(atLast->target.get(), last);
    // A dying ship is no target: the shot goes for the one that is left.
    first->state = StateDying;
    auto* past = new EnemyBullet(300, 200, KindSmallBullet, playerList, 1, nullptr, enemyShotList, 3);
    EXPECT_EQ(past->target.get(), last);
    expectVelocity(*past, 32, 3);
}

TEST_F(EnemyShots, DirectionBulletReadsTheFlatTableIndex) {
    auto* b = new EnemyBullet(100, 100, KindRoundBullet, 15, nullptr, enemyShotList, 1);
    expectVelocity(*b, 15, 1);
    // Speed index 10 runs into speed 1 of the next direction.
    auto* next = new EnemyBullet(100, 100, KindRoundBullet, 20, nullptr, enemyShotList, 10);
    expectVelocity(*next, 21, 0);
    // ... and past the last direction round to the first, not off the table.
    auto* wrapped = new EnemyBullet(100, 100, KindRoundBullet, 63, nullptr, enemyShotList, 10);
    expectVelocity(*wrapped, 0, 0);
}

TEST_F(EnemyShots, CruiserBeamThroughTheDispatcherFliesAtMinus16AndADownwardDrift) {
    auto* cruiser = new Probe(enemyList, "cruiser", nullptr, 260, [](Probe& p) { p.state = 24; });
    cruiser->x = 500, cruiser->y = 100;
    updateList(enemyList);
    auto* beam = only<EnemyBullet>(enemyShotList);
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->kind, 271);
    EXPECT_FLOAT_EQ(beam->x, 445);
    EXPECT_FLOAT_EQ(beam->y, 111);
    EXPECT_FLOAT_EQ(beam->vx, -16);
    EXPECT_NEAR(beam->vy, -0.0980171, 1e-7);
    EXPECT_EQ(beam->life, 20);
    EXPECT_EQ(beam->frame, 9);
}

TEST_F(EnemyShots, FighterShotThroughTheDispatcherAimsAtTheFirstShip) {
    GameObject* target = ship(100, 300);
    ship(600, 300);
    auto* fighter = new Probe(enemyList, "fighter", nullptr, 256, [](Probe& p) { p.state = 16; });
    fighter->x = 400, fighter->y = 300;
    updateList(enemyList);
    auto* b = only<EnemyBullet>(enemyShotList);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, 266);
    EXPECT_EQ(b->life, 2);
    EXPECT_EQ(b->target.get(), target);
    expectVelocity(*b, 32, 2);
}

TEST_F(EnemyShots, BulletsAnimateAndBlinkByKind) {
    struct Case {
        uint16_t kind;
        int32_t life, firstFrame;
        std::vector<int32_t> frames;  // after updates 1, 2, ... 15
    };
    const Case cases[] = {
        {266, 2, 0, {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0, 1}},
        {267, 1, 16, {16, 16, 17, 17, 17, 18, 18, 18, 19, 19, 19, 16, 16, 16, 17}},
        {268, 1, 0, {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5}},
        {271, 20, 9, {9, 9, 10, 10, 10, 9, 9, 9, 10, 10, 10, 9, 9, 9, 10}},
    };
    for (const Case& c : cases) {
        auto* b = new EnemyBullet(300, 200, c.kind, 0, nullptr, enemyShotList, 0);
        EXPECT_EQ(b->life, c.life) << c.kind;
        EXPECT_EQ(b->frame, c.firstFrame) << c.kind;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            b->update();
            EXPECT_EQ(b->frame, c.frames[i]) << "kind " << c.kind << " update " << i + 1;
            EXPECT_EQ(b->hitFlash, (i + 1) % 5 == 0 ? 1 : 0);
            EXPECT_EQ(b->state, StateNone);
        }
        clearList(enemyShotList);
    }
    // Kind 268 keeps advancing until it reaches the wrap at 11.
    auto* long268 = new EnemyBullet(300, 200, 268, 0, nullptr, enemyShotList, 0);
    for (int i = 0; i < 33; ++i) long268->update();
    EXPECT_EQ(long268->frame, 9);
}

TEST_F(EnemyShots, BulletLeavesAtTheEdgesOfTheArea) {
    struct Case {
        float x, y;
        bool removed;
    };
    const Case cases[] = {{-128.0f, 200, true}, {-127.9f, 200, false}, {720.0f, 200, false}, {720.1f, 200, true},
                          {300, -64.0f, false}, {300, -64.1f, true},   {300, 512.0f, false}, {300, 512.1f, true}};
    for (const Case& c : cases) {
        // Direction 0 at speed 1 moves right by 1; start one step short.
        auto* b = new EnemyBullet(c.x - 1, c.y, KindRoundBullet, 0, nullptr, enemyShotList, 0);
        b->update();
        EXPECT_EQ(b->state == StateRemove, c.removed) << c.x << ", " << c.y;
        clearList(enemyShotList);
    }
}

TEST_F(EnemyShots, FastMissileFliesStraightThenHomesThenDashes) {
    ship(100, 100);
    auto* m = new EnemyMissile(400, 300, KindFastMissile, 20, nullptr, playerList, 1, enemyShotList, 1, 1, 10);
    EXPECT_EQ(m->life, 20);
    EXPECT_EQ(m->heading, 20);
    expectVelocity(*m, 20, 3);
    int afterimages = 0;
    for (int age = 1; age <= 60; ++age) {
        updateList(enemyShotList);
        updateList(frontEffectList);
        afterimages = count(frontEffectList);
        if (age <= 20) expectVelocity(*m, 20, 3);
        else if (age < 50) expectVelocity(*m, m->heading, 1);
        else expectVelocity(*m, m->heading, 9);
        if (age == 49) {
            EXPECT_NE(m->heading, 20) << "it turned while homing";
        }
    }
    // One after-image a frame; each is removed in its sixteenth update, so
    // fifteen are left after the pass.
    EXPECT_EQ(afterimages, 15);
    const int32_t last = m->heading;
    updateList(enemyShotList);
    EXPECT_EQ(m->heading, last);
}

TEST_F(EnemyShots, MissileReAimsOnItsAimPeriodAndTurnsStepByStep) {
    // Straight above the missile's position at age 30: direction 16, half of
    // it on the 32-point compass.
    GameObject* target = ship(300, 0);
    auto* m = new EnemyMissile(300, 300, KindEnemyMissile, 0, nullptr, playerList, 1, enemyList, 15, 2, 2);
    EXPECT_EQ(m->life, 10);
    EXPECT_EQ(m->frame, 0);
    expectVelocity(*m, 0, 2);
    for (int age = 1; age <= 29; ++age) m->update();
    EXPECT_EQ(m->frame, 0) << "no aim before age 30";
    target->x = m->x;  // keep it straight above
    m->update();
    EXPECT_EQ(m->desiredHeading, 8);
    EXPECT_EQ(m->frame, 1);
    for (int age = 31; age <= 37; ++age) m->update();
    EXPECT_EQ(m->frame, 8);
    EXPECT_EQ(m->turnStep, 0);
    expectVelocity(*m, 16, 2);
}

TEST_F(EnemyShots, MissileTurnsTheShortWayRound) {
    struct Case {
        int32_t frame;
        float tx, ty;  // target relative to the missile
        int32_t next;
    };
    const Case cases[] = {
        {0, 0, -100, 1},   // desired 8: up from 0
        {0, 0, 100, 31},   // desired 23: more than half a turn up, so down
        {20, 100, 0, 21},  // desired 0 from 20: up across the wrap
        {5, 100, 0, 4},    // desired 0 from 5: down
        {31, 100, 1, 31},  // desired 31, just below right: already there
    };
    for (const Case& c : cases) {
        clearObjectLists();
        ship(300 + c.tx, 300 + c.ty);
        auto* m = new EnemyMissile(300, 300, KindEnemyMissile, 0, nullptr, playerList, 1, enemyList, 15, 2, 2);
        m->frame = c.frame;
        m->age = 29;
        m->vx = m->vy = 0;
        m->update();
        EXPECT_EQ(m->frame, c.next) << "from " << c.frame << " desired " << m->desiredHeading;
    }
}

TEST_F(EnemyShots, MissileChecksItsTargetOnEveryUpdate) {
    GameObject* first = ship(100, 100);
    GameObject* second = ship(100, 400);
    auto* m = new EnemyMissile(400, 300, KindEnemyMissile, 32, nullptr, playerList, 1, enemyList, 15, 2, 2);
    ASSERT_EQ(m->target.get(), first);
    // Dying long before the missile starts to steer.
    for (int i = 0; i < 5; ++i) m->update();
    first->state = StateDying;
    m->update();
    EXPECT_EQ(m->target.get(), second);
    // Deleted outright: the reference shows none, and the missile still
    // takes the next ship.
    GameObject* respawned = ship(100, 200);
    second->unlink();
    delete second;
    m->update();
    EXPECT_EQ(m->target.get(), respawned);
    // None left: it flies on without one.
    respawned->state = StateRemove;
    first->state = StateRemove;
    m->update();
    EXPECT_FALSE(m->target);
}

TEST_F(EnemyShots, MissileExhaustEveryThirdFrameAndItsEnd) {
    auto* m = new EnemyMissile(400, 300, KindEnemyMissile, 32, nullptr, playerList, 1, enemyList, 15, 2, 2);
    std::vector<int> exhausts;
    for (int i = 0; i < 7; ++i) {
        updateList(enemyList);
        exhausts.push_back(count(backEffectList));
    }
    // Raised when the age before the update is 0, 3, 6: the puffs pile up.
    EXPECT_EQ(exhausts, (std::vector<int>{1, 1, 1, 2, 2, 2, 3}));
    auto* puff = dynamic_cast<Exhaust*>(backEffectList->next);
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->kind, KindMissileExhaust);

    // Shot down: one frame dying, then removed.
    m->life = 0;
    m->update();
    EXPECT_EQ(m->state, StateDying);
    m->update();
    EXPECT_EQ(m->state, StateRemove);

    // Far off screen, but only once it is older than 300.
    auto* stray = new EnemyMissile(-200, 300, KindEnemyMissile, 32, nullptr, playerList, 1, enemyList, 15, 2, 2);
    stray->age = 299;
    stray->update();
    EXPECT_NE(stray->state, StateRemove);
    stray->update();
    EXPECT_EQ(stray->state, StateRemove);
}

TEST_F(EnemyShots, CruiserMissilesThroughTheDispatcher) {
    GameObject* target = ship(100, 100);
    auto* cruiser = new Probe(enemyList, "cruiser", nullptr, 260, [](Probe& p) {
        if (p.age == 0) p.state = 23;
    });
    cruiser->x = 500, cruiser->y = 200;
    updateList(enemyList);
    // The four join the list behind the cruiser, the last object of the
    // pass, so their first step waits for the next frame.
    std::vector<int32_t> frames;
    for (GameObject* o = enemyList->next; o != enemyList; o = o->next) {
        auto* m = dynamic_cast<EnemyMissile*>(o);
        if (!m) continue;
        EXPECT_EQ(m->kind, KindEnemyMissile);
        EXPECT_EQ(m->target.get(), target);
        EXPECT_EQ(m->age, 0);
        frames.push_back(m->frame);
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{4, 28, 6, 26}));
}

}  // namespace
