// The destruction of enemies, enemy bullets and boss parts through the real
// dispatcher: what each kind leaves behind and plays, the stage script's
// hold, the end of the boss fight, and who scores the kill.
#include "behaviours/Destruction.h"

#include <functional>
#include <string>
#include <vector>

#include "BehaviourFixtures.h"
#include "behaviours/PlayerShots.h"
#include "objects/Enemies.h"
#include "objects/EnemyShots.h"
#include "objects/Particles.h"

namespace behaviours_test {
namespace {

// A dying object of any kind, or a player's shot with a hit box.
class Stub : public GameObject {
public:
    Stub(uint16_t kind, GameObject* list, float x = 300, float y = 200, int32_t life = 0) {
        this->kind = kind;
        this->x = x, this->y = y;
        this->life = life;
        grace = 0;
        linkBefore(list);
    }
    void update() override {}
};

class Destruction : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        game.scriptHold = 0;
        game.flashFrames = 0;
        // The explosions', wrecks' and enemies' entries, with enough frames
        // for every heading and damage frame.
        for (int n : {9, 10, 13, 14, 15, 16, 20, 21, 22, 23, 24, 25, 26, 40}) storeSequence(n, sequence(n, 32));
    }
    void TearDown() override {
        game.scriptHold = 0;
        game.flashFrames = 0;
        BehaviourTest::TearDown();
    }
    // Draws numbers until the next draw after `before` more gives `wanted`
    // modulo m, so a test can choose the handler's wreck set.
    static void forceDraw(int before, int m, int wanted) {
        for (int guard = 0; guard < 1000; ++guard) {
            Lcg lcg;
            for (uint32_t i = 0; i < varnak::randCallCount(); ++i) lcg.next();
            for (int i = 0; i < before; ++i) lcg.next();
            if (lcg.next() % m == wanted) return;
            varnak::rand();
        }
        FAIL() << "no draw gives " << wanted;
    }
    template <class T>
    static std::vector<T*> all(GameObject* head) {
        std::vector<T*> out;
        for (GameObject* o : objects(head))
            if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
        return out;
    }
    static int explosions(GameObject* head, uint16_t kind) {
        int n = 0;
        for (Explosion* e : all<Explosion>(head)) n += e->kind == kind;
        return n;
    }
};

// Every enemy and shootable bullet, made by its own class with no life left,
// goes through the update pass until it is gone: its handler runs once.
TEST_F(Destruction, EachEnemyKindDiesOnceThroughTheUpdatePass) {
    struct Case {
        const char* name;
        std::function<GameObject*()> make;
        int sound;  // -1: silent
        int front, backMin, backMax, shots;
        int holdBefore, holdAfter;
    };
    auto* enemies = enemyList;
    const Case cases[] = {
        {"fighter", [&] { return new Fighter(300, 200, entry(20), playerList, 1, enemies, 15, 2, 2); }, 1, 1, 11, 14, 0,
         2, 2},
        {"dart", [&] { return new Dart(200, entry(21), playerList, 1, enemies, 6); }, 1, 1, 12, 14, 0, 1, 1},
        {"gunboat", [&] { return new Gunboat(200, 2, entry(22), playerList, 1, enemies); }, 1, 1, 13, 14, 0, 0, 0},
        {"weaver", [&] { return new Weaver(200, entry(23), enemies, 2); }, 1, 1, 12, 12, 0, 0, 0},
        {"sniper", [&] { return new Sniper(200, entry(25), enemies); }, 1, 1, 11, 14, 0, 0, 0},
        {"cruiser", [&] { return new Cruiser(200, entry(24), playerList, 1, enemies); }, 2, 4, 13, 14, 0, 2, 1},
        {"cruiser at hold 0", [&] { return new Cruiser(200, entry(24), playerList, 1, enemies); }, 2, 4, 13, 14, 0, 0,
         0},
        {"carrier", [&] { return new Carrier(300, 150, entry(26), playerList, 1, enemies); }, 3, 1, 1, 1, 0, 1, 0},
        {"carrier at hold 0", [&] { return new Carrier(300, 150, entry(26), playerList, 1, enemies); }, 3, 1, 1, 1, 0,
         0, 0},
        {"dropper", [&] { return new Dropper(300, 200, 1, entry(13), enemies); }, 2, 1, 0, 0, 1, 1, 1},
        {"round bullet", [] { return new EnemyBullet(300, 200, 266, 32, entry(13), enemyShotList, 2); }, -1, 1, 0, 0, 0,
         1, 1},
        {"small bullet", [] { return new EnemyBullet(300, 200, 267, 32, entry(13), enemyShotList, 2); }, -1, 1, 0, 0, 0,
         1, 1},
        {"beam bullet", [] { return new EnemyBullet(300, 200, 271, 32, entry(13), enemyShotList, 2); }, 15, 1, 0, 0, 0,
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = c.make();
        // Bullets are in the enemy shots' list, everything else in the enemies'.
        GameObject* list = dynamic_cast<EnemyBullet*>(o) ? enemyShotList : enemyList;
        o->life = 0;
        game.scriptHold = c.holdBefore;
        for (int i = 0; i < 4; ++i) updateList(list);
        int shots = 0;
        for (GameObject* s : objects(enemyShotList)) shots += s->kind == KindBlast;
        EXPECT_EQ(count(list), list == enemyShotList ? shots : 0) << "still there";
        EXPECT_EQ(totalPlays(), c.sound < 0 ? 0 : 1);
        if (c.sound >= 0) {
            EXPECT_EQ(plays(c.sound), 1);
        }
        EXPECT_EQ(count(frontEffectList), c.front);
        EXPECT_GE(count(backEffectList), c.backMin);
        EXPECT_LE(count(backEffectList), c.backMax);
        EXPECT_EQ(shots, c.shots);
        EXPECT_EQ(game.scriptHold, c.holdAfter);
        clearObjectLists();
        for (FakeBuffer& b : buffers_) b.plays = 0;
    }
}

// The wreck pieces each kind leaves, by the draw that chooses them, in the
// order they are made after the ten fragments.
TEST_F(Destruction, WreckSetsByKindAndDraw) {
    struct Want {
        char throwKind;  // S, U, P, W or H
        int32_t frame;
        float vx = 0, vy = 0;
    };
    struct Case {
        uint16_t kind;
        float vx;
        int r;
        int32_t wreckEntry;
        std::vector<Want> pieces;
    };
    const Case cases[] = {
        {256, 0, 0, 20, {{'H', 16, -4, 0}}},
        {256, 0, 1, 20, {{'U', 19}, {'U', 21}, {'H', 17, -2, 0}}},
        {256, 0, 2, 20, {{'P', 20}, {'P', 22}, {'H', 18, 1, -5}}},
        {256, 0, 7, 20, {{'S', 19}, {'S', 20}, {'S', 21}, {'S', 22}}},
        {257, 0, 0, 21, {{'S', 5}, {'S', 6}, {'S', 7}, {'S', 8}}},
        {257, 0, 1, 21, {{'U', 5}, {'U', 8}, {'H', 3, -2, 0}}},
        {258, 1, 1, 22, {{'S', 11}, {'S', 9}, {'H', 7, 2, 0}}},
        {258, 0, 2, 22, {{'S', 11}, {'S', 9}, {'H', 3, -2, 0}}},
        {258, -1, 0, 22, {{'S', 8}, {'S', 9}, {'S', 10}, {'S', 11}}},
        {259, 0, 2, 23, {{'P', 8}, {'H', 6, 1, -5}}},
        {259, 0, 0, 23, {{'S', 7}, {'S', 8}}},
        {261, 0, 0, 25, {{'H', 8, -4, 0}}},
        {261, 0, 9, 25, {{'S', 11}, {'S', 12}, {'S', 13}, {'S', 14}}},
        // The cruiser chooses among five, after three more explosions.
        {260, 0, 0, 24, {{'W', 10}, {'W', 7}, {'W', 8}, {'W', 9}}},
        {260, 0, 4, 24, {{'W', 10}, {'W', 7}, {'W', 8}, {'W', 9}}},
        {260, 0, 1, 24, {{'S', 7}, {'S', 8}, {'H', 6, -2, -3}}},
        {260, 0, 2, 24, {{'S', 7}, {'S', 8}, {'H', 6, -5, 1}}},
        {260, 0, 3, 24, {{'S', 7}, {'S', 8}, {'H', 6, -3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " r " << c.r << " vx " << c.vx);
        auto* o = new Stub(c.kind, enemyList);
        o->vx = c.vx;
        // Ten fragments of three draws each (the long explosion draws its
        // frame); the cruiser's three explosions draw two each first.
        if (c.kind == 260) forceDraw(36, 5, c.r);
        else forceDraw(30, 10, c.r);
        dispatchEvent(*o, StateDying);
        const std::vector<GameObject*> back = objects(backEffectList);
        ASSERT_EQ(back.size(), 10 + c.pieces.size());
        for (size_t i = 0; i < 10; ++i) EXPECT_EQ(back[i]->kind, KindExplosionLong);
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            const Want& w = c.pieces[i];
            GameObject* p = back[10 + i];
            SCOPED_TRACE(testing::Message() << "piece " << i << " " << w.throwKind << w.frame);
            EXPECT_EQ(p->frames, entry(c.wreckEntry));
            EXPECT_EQ(p->frame, w.frame);
            if (w.throwKind == 'H') {
                auto* d = dynamic_cast<Debris*>(p);
                ASSERT_NE(d, nullptr);
                EXPECT_EQ(d->kind, KindDebris);
                EXPECT_EQ(d->vx, w.vx);
                EXPECT_EQ(d->vy, w.vy);
                EXPECT_EQ(d->gravity, 0.5f);
                continue;
            }
            auto* s = dynamic_cast<Spark*>(p);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->gravity, 0.1f);
            const auto within = [](float v, int lo, int hi) { return v >= float(lo) && v <= float(hi); };
            switch (w.throwKind) {
            case 'S': EXPECT_TRUE(within(s->vy, -5, 4) && within(s->vx, -5, 4)); break;
            case 'U': EXPECT_TRUE(within(s->vy, -10, -8) && within(s->vx, -5, 4)); break;
            case 'P': EXPECT_TRUE(within(s->vy, 0, 9) && within(s->vx, -5, 4)); break;
            case 'W': EXPECT_TRUE(within(s->vy, -10, 9) && within(s->vx, -10, 9)); break;
            default: ADD_FAILURE() << "unknown throw";
            }
        }
        clearObjectLists();
    }
}

TEST_F(Destruction, BossPartsExplodeByKind) {
    struct Case {
        uint16_t kind;
        int sound;
        std::vector<std::pair<uint16_t, std::pair<float, float>>> front;  // kind, velocity
        int back;
    };
    // The objects move at (1, 1), so a blast-off leaves at (-1, 1).
    const Case cases[] = {
        {280, 3, {{KindExplosionBurst, {-1, 1}}}, 0},
        {281, 1, {{KindExplosion, {-6, 0}}, {KindExplosion, {-4, -2}}, {KindExplosion, {-5, 1}}}, 10},
        {282, 1, {{KindExplosion, {-6, 0}}, {KindExplosion, {-4, -2}}, {KindExplosion, {-5, 1}}}, 10},
        {283, -1, {}, 0},
        {284, 2, {{KindExplosionSmall, {-1, 1}}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        game.scriptHold = 2;
        auto* o = new Stub(c.kind, upperEnemyList);
        o->vx = 1, o->vy = 1;
        dispatchEvent(*o, StateDying);
        EXPECT_EQ(totalPlays(), c.sound < 0 ? 0 : 1);
        if (c.sound >= 0) {
            EXPECT_EQ(plays(c.sound), 1);
        }
        const std::vector<GameObject*> front = objects(frontEffectList);
        ASSERT_EQ(front.size(), c.front.size());
        for (size_t i = 0; i < front.size(); ++i) {
            EXPECT_EQ(front[i]->kind, c.front[i].first);
            EXPECT_EQ(front[i]->vx, c.front[i].second.first);
            EXPECT_EQ(front[i]->vy, c.front[i].second.second);
            EXPECT_EQ(front[i]->x, 300);
        }
        EXPECT_EQ(count(backEffectList), c.back);
        EXPECT_EQ(game.scriptHold, 2) << "only the last part ends the hold";
        EXPECT_EQ(game.flashFrames, 0);
        clearObjectLists();
        for (FakeBuffer& b : buffers_) b.plays = 0;
    }
}

// The last part's death ends the fight: the clock runs, the screen flashes,
// and 100 is taken from every enemy and enemy shot, scoring nothing.
TEST_F(Destruction, TheLastBossPartClearsTheScreen) {
    createPlayerProfile(1, 0);
    game.playerCount = 1;
    game.scriptHold = 3;
    auto* head = new Stub(285, enemyList);
    head->lastHitBy = 1;
    auto* weak = new Fighter(200, 100, entry(20), playerList, 1, enemyList, 15, 2, 2);
    weak->life = 100;
    weak->lastHitBy = 0;
    auto* strong = new Stub(260, enemyList, 100, 100, 101);
    auto* upper = new Stub(25, upperEnemyList, 100, 100, 50);
    auto* spare = new Stub(5, spareList, 100, 100, 100);
    auto* bullet = new Stub(266, enemyShotList, 100, 100, 1);
    dispatchEvent(*head, StateDying);
    EXPECT_EQ(game.scriptHold, 0);
    EXPECT_EQ(game.flashFrames, 10);
    EXPECT_EQ(plays(2), 1);
    EXPECT_EQ(explosions(frontEffectList, KindExplosionSmall), 1);
    EXPECT_EQ(weak->life, 0);
    EXPECT_EQ(strong->life, 1);
    EXPECT_EQ(upper->life, -50);
    EXPECT_EQ(spare->life, 0);
    EXPECT_EQ(bullet->life, -99);
    EXPECT_EQ(head->life, -100);
    EXPECT_EQ(playerProfile[0]->score, 50000) << "the head's own kill scores";

    // The fighter the clean-up took dies in its next update, unscored.
    updateList(enemyList);
    EXPECT_EQ(plays(1), 1);
    EXPECT_EQ(playerProfile[0]->score, 50000);
}

// Kills through the real collision pass and the bomb's damage, in a
// two-player game: each player scores what their own shots finished.
TEST_F(Destruction, ScoresGoToThePlayerWhoseHitTookTheLastLife) {
    createPlayerProfile(1, 0);
    createPlayerProfile(2, 1);
    game.playerCount = 2;
    const auto shot = [](int32_t owner, float x, float y, int32_t life) {
        auto* s = new Stub(16, playerShotList, x, y, life);
        s->owner = owner;
        s->frames = entry(9);
        return s;
    };
    // A fighter finished by player 2; a cruiser worn down by player 1 and
    // finished by player 2; a gunboat player 1 only hurts.
    auto* fighter = new Fighter(100, 100, entry(20), playerList, 1, enemyList, 15, 2, 2);
    shot(2, 100, 100, 5);
    shot(2, 100, 100, 5);
    auto* cruiser = new Cruiser(300, entry(24), playerList, 1, enemyList);
    cruiser->x = 400, cruiser->y = 300, cruiser->life = 30;
    shot(1, 400, 300, 20);
    shot(2, 400, 300, 20);
    auto* gunboat = new Gunboat(150, 2, entry(22), playerList, 1, enemyList);
    gunboat->x = 500;
    shot(1, 500, 150, 5);
    collideLists(enemyList, playerShotList);
    EXPECT_LE(fighter->life, 0);
    EXPECT_EQ(fighter->lastHitBy, 2);
    EXPECT_EQ(cruiser->lastHitBy, 2);
    EXPECT_GT(gunboat->life, 0);
    EXPECT_EQ(gunboat->lastHitBy, 0);
    for (int i = 0; i < 3; ++i) updateList(enemyList);
    EXPECT_EQ(playerProfile[0]->score, 0);
    EXPECT_EQ(playerProfile[1]->score, 100 + 2000);

    // Player 1's bomb: the weaver and the dropper go, the carrier survives.
    clearObjectLists();
    new Weaver(200, entry(23), enemyList, 1);
    auto* carrier = new Carrier(300, 150, entry(26), playerList, 1, enemyList);
    auto* dropper = new Dropper(300, 100, 0, entry(13), enemyList);
    damageListBy(enemyList, 50, 1);
    EXPECT_EQ(carrier->lastHitBy, 0);
    EXPECT_EQ(dropper->life, 0);
    updateList(enemyList);
    EXPECT_EQ(playerProfile[0]->score, 100 + 300);
    EXPECT_EQ(playerProfile[1]->score, 2100);

    // No player, no points: a dropper that lands and a kill by the plain
    // damage score nothing.
    clearObjectLists();
    auto* landing = new Dropper(300, 340, 0, entry(13), enemyList);
    auto* weaver = new Weaver(200, entry(23), enemyList, 1);
    damageList(enemyList, 10);
    EXPECT_EQ(weaver->lastHitBy, 0);
    landing->life = 50;
    for (int i = 0; i < 3; ++i) updateList(enemyList);
    EXPECT_EQ(count(enemyList), 0);
    EXPECT_EQ(playerProfile[0]->score, 400);
    EXPECT_EQ(playerProfile[1]->score, 2100);

    // An item carrier shot by player 2 while it comes in gets its life back;
    // the plain damage that then destroys it is no one's kill.
    clearObjectLists();
    auto* carrierOfItems = new ItemCarrier(150, 56, entry(23), enemyList, 2);
    carrierOfItems->x = 650;
    shot(2, 650, 150, 20);
    collideLists(enemyList, playerShotList);
    EXPECT_EQ(carrierOfItems->lastHitBy, 2);
    updateList(enemyList);
    EXPECT_EQ(carrierOfItems->life, 10);
    carrierOfItems->x = 500;
    damageList(enemyList, 10);
    EXPECT_EQ(carrierOfItems->lastHitBy, 0);
    updateList(enemyList);
    EXPECT_EQ(carrierOfItems->state, StateDying);
    EXPECT_EQ(playerProfile[1]->score, 2100);
}

// The whole object step: two ships firing real shots, each at its own
// enemy, and each player scores only the kill of their own shots.
TEST_F(Destruction, TwoPlayersShootingScoreTheirOwnKills) {
    game.playerCount = 2;
    PlayerShip* one = ship(0, 0, 0, 1, 100, 100);
    PlayerShip* two = ship(1, 0, 0, 2, 100, 300);
    // Wide boxes, so the fast shots cannot pass between frames.
    for (int n : {22, 23})
        for (int i = 0; i < 32; ++i)
            sequenceTable[n][i].boxes[0] = std::make_shared<CollisionBox>(CollisionBox{-40, -40, 40, 40});
    auto* weaver = new Weaver(100, entry(23), enemyList, 0);
    weaver->x = 450;
    auto* gunboat = new Gunboat(300, -1, entry(22), playerList, 1, enemyList);
    gunboat->x = 450;
    for (int frame = 0; frame < 60 && count(enemyList) > 0; ++frame) {
        new RapidShot(*one, entry(2), playerShotList);
        new RapidShot(*two, entry(2), playerShotList);
        objectStep();
    }
    EXPECT_EQ(count(enemyList), 0);
    EXPECT_EQ(plays(1), 2) << "both died by their handlers";
    EXPECT_EQ(playerProfile[0]->score, 100);
    EXPECT_EQ(playerProfile[1]->score, 200);
}

TEST_F(Destruction, PointTableRewardsTheHarderEnemies) {
    const std::pair<uint16_t, int32_t> table[] = {
        {256, 100},   {259, 100}, {257, 150}, {258, 200},  {278, 300},  {261, 500},  {37, 500},   {260, 2000},
        {262, 10000}, {25, 50},   {40, 50},   {280, 5000}, {281, 5000}, {282, 5000}, {284, 5000}, {285, 50000},
        {283, 0},     {266, 0},   {1, 0},     {2, 0},      {33, 0},     {70, 0},
    };
    for (const auto& [kind, points] : table) EXPECT_EQ(pointsFor(kind), points) << kind;

    // The score stops at the largest the panel holds.
    createPlayerProfile(1, 0);
    game.playerCount = 1;
    playerProfile[0]->score = INT32_MAX - 10;
    auto* o = new Stub(262, enemyList);
    o->lastHitBy = 1;
    dispatchEvent(*o, StateDying);
    EXPECT_EQ(playerProfile[0]->score, INT32_MAX);
}

// An enemy whose update would raise an event in the frame it dies still
// dies once: its handler runs, and the event is not carried out.
TEST_F(Destruction, DeathOnAFrameWithAnEventRunsTheHandlerOnce) {
    struct Case {
        const char* name;
        std::function<GameObject*()> make;
        int sound;
    };
    const Case cases[] = {
        {"carrier launching a dropper",
         [] {
             auto* c = new Carrier(300, 150, entry(26), playerList, 1, enemyList);
             c->age = 99;  // the launch comes with age 100
             return c;
         },
         3},
        {"cruiser firing its twin guns",
         [] {
             auto* c = new Cruiser(200, entry(24), playerList, 1, enemyList);
             c->mode = 1;
             c->age = 0;
             c->phaseEnd = 11;  // (phaseEnd - age) mod 25 is 10 at age 1
             return c;
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Alive, the enemy raises its event on this frame.
        c.make();
        game.scriptHold = 2;
        updateList(enemyList);
        EXPECT_TRUE(count(enemyShotList) > 0 || count(enemyList) > 1) << "the event did not happen";
        clearObjectLists();
        for (FakeBuffer& b : buffers_) b.plays = 0;

        GameObject* dying = c.make();
        dying->life = 0;
        for (int i = 0; i < 4; ++i) updateList(enemyList);
        EXPECT_EQ(count(enemyList), 0);
        EXPECT_EQ(count(enemyShotList), 0) << "no shots";
        EXPECT_EQ(plays(17), 0) << "no launch";
        EXPECT_EQ(plays(c.sound), 1);
        EXPECT_EQ(totalPlays(), 1);
        EXPECT_EQ(game.scriptHold, 1) << "the hold lowered once";
        clearObjectLists();
        for (FakeBuffer& b : buffers_) b.plays = 0;
    }
}

}  // namespace
}  // namespace behaviours_test
