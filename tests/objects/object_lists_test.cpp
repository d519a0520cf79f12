/*
 * Checks the object lists and the life cycle of the objects in them. Lists are rings closed by a
 * head, and updateList runs an object's update, dispatches the state it leaves and deletes objects
 * marked for removal. Most tests fill the lists with Probe objects that write their updates, draws
 * and deletions to a shared log, so the order of events can be compared as a whole. The last tests
 * cover directionTo and the order in which the game steps and draws its lists.
 */
#include <cmath>
#include <limits>

#include "ObjectFixtures.h"

namespace {

using Events = std::vector<std::string>;

// A new object is linked to itself, so it is a ring of one and can serve as a list head at once.
// CombatObject starts without the two units of grace that a plain object has.
TEST(GameObjectRecord, ConstructorValues) {
    GameObject o;
    EXPECT_EQ(o.x, 0.0f);
    EXPECT_EQ(o.vy, 0.0f);
    EXPECT_EQ(o.frame, 0);
    EXPECT_EQ(o.age, 0);
    EXPECT_EQ(o.drawCount, 0);
    EXPECT_EQ(o.state, 1);
    EXPECT_EQ(o.target.get(), nullptr);
    EXPECT_EQ(o.targetList, nullptr);
    EXPECT_EQ(o.prev, &o);
    EXPECT_EQ(o.next, &o);
    EXPECT_EQ(o.frames, nullptr);
    EXPECT_EQ(o.life, 99999);
    EXPECT_EQ(o.mode, 0);
    EXPECT_EQ(o.kind, 0);
    EXPECT_EQ(o.grace, 2);
    EXPECT_EQ(o.owner, 0);
    EXPECT_EQ(o.hitFlash, 0);
    CombatObject c;
    EXPECT_EQ(c.grace, 0);
    EXPECT_EQ(c.hitFlash, 0);
    EXPECT_EQ(c.life, 99999);
}

// The index ties objectLists and objectListNames together; other tests name their probes through
// it, so both arrays must keep the same order.
TEST(GameObjectRecord, ListHeadsInCreationOrder) {
    const char* names[] = {"playerList",     "playerShotList", "backEffectList", "frontEffectList", "enemyList",
                           "upperEnemyList", "spareList",      "overlayList",    "itemList",        "enemyShotList"};
    GameObject* const heads[] = {playerList,     playerShotList, backEffectList, frontEffectList, enemyList,
                                 upperEnemyList, spareList,      overlayList,    itemList,        enemyShotList};
    for (int i = 0; i < ObjectListCount; ++i) {
        EXPECT_STREQ(objectListNames[i], names[i]);
        EXPECT_EQ(objectLists[i], heads[i]);
        EXPECT_EQ(heads[i]->kind, KindListHead);
        // Created in this order during static initialisation, one array.
        if (i > 0) {
            EXPECT_EQ(heads[i], heads[i - 1] + 1);
        }
    }
}

// Linking before the head appends at the end, as the ring's last object is the head's prev. The
// order built here is a, c, b.
TEST_F(ObjectTest, LinkBeforeAppendsAndUnlinkLeavesOwnLinks) {
    GameObject head;
    GameObject a, b, c;
    a.linkBefore(&head);
    b.linkBefore(&head);
    c.linkBefore(&b);  // between a and b
    EXPECT_EQ(head.next, &a);
    EXPECT_EQ(a.next, &c);
    EXPECT_EQ(c.next, &b);
    EXPECT_EQ(b.next, &head);
    EXPECT_EQ(head.prev, &b);
    EXPECT_EQ(b.prev, &c);
    c.unlink();
    EXPECT_EQ(a.next, &b);
    EXPECT_EQ(b.prev, &a);
    // Unlinking joins the neighbours but leaves the removed object's own pointers alone, so c
    // still tells where it was.
    EXPECT_EQ(c.prev, &a);
    EXPECT_EQ(c.next, &b);
    a.unlink();
    b.unlink();
    EXPECT_EQ(head.next, &head);
    EXPECT_EQ(head.prev, &head);
}

// An empty list's head is its own next, so each pass must stop at once. Passing the same list
// twice to collideLists must not matter either.
TEST_F(ObjectTest, EmptyListPassesVisitNothing) {
    updateList(enemyList);
    drawList(enemyList, nullptr, 0);
    collideLists(enemyList, enemyList);
    damageList(enemyList, 5);
    clearList(enemyList);
    EXPECT_EQ(enemyList->next, enemyList);
    // The head is an object with a life too, and the damage of 5 must not reach it.
    EXPECT_EQ(enemyList->life, 99999);
}

// The pass has to pick the next object before it updates the current one. At A the next is B, so
// C, appended behind B, is still found; at C the next is already the head, so D is missed until
// the next pass.
TEST_F(ObjectTest, AppendedDuringPassUpdatedUnlessPassAtTail) {
    // A appends C while B is still to come: C is updated in the same pass.
    // C, then the last, appends D: D waits for the next pass.
    bool madeC = false, madeD = false;
    new Probe(enemyList, "A", &log_, 5, [&](Probe&) {
        if (madeC) return;
        madeC = true;
        // The inner hook refers to the flags of the test itself, which outlive both passes, and
        // not to copies inside the outer hook.
        new Probe(enemyList, "C", &log_, 5, [&](Probe&) {
            if (!madeD) new Probe(enemyList, "D", &log_), madeD = true;
        });
    });
    new Probe(enemyList, "B", &log_);
    updateList(enemyList);
    EXPECT_EQ(log_.events, (Events{"update A", "update B", "update C"}));
    log_.events.clear();
    updateList(enemyList);
    EXPECT_EQ(log_.events, (Events{"update A", "update B", "update C", "update D"}));
}

// A is first and last at once, so the head is already chosen as its successor when B is appended.
TEST_F(ObjectTest, LastObjectAppendingWaitsEvenInAListOfOne) {
    bool made = false;
    new Probe(frontEffectList, "A", &log_, 5, [&](Probe&) {
        if (!made) new Probe(frontEffectList, "B", &log_), made = true;
    });
    updateList(frontEffectList);
    EXPECT_EQ(log_.events, (Events{"update A"}));
}

TEST_F(ObjectTest, RemovedAfterExactlyOneDyingFrameThatIsDrawnAndDispatched) {
    // Static, because a local class can't use the automatic variables of its function. They keep
    // their values between runs, hence the reset below.
    static int destroyed;
    static uint16_t destroyedKind;
    destroyed = 0;
    struct Makers : NoEventMakers {
        void destroy(GameObject&, uint16_t kind) override { ++destroyed, destroyedKind = kind; }
    };
    useTestMakers<Makers>();
    Probe* p = new Probe(enemyList, "P", &log_, 300);
    p->life = 3;
    damageList(enemyList, 3);
    // Damage only lowers the life; the object stays in its list until updates carry it through
    // dying and removal.
    EXPECT_EQ(p->life, 0);

    // First update: life 0 turns the state to StateDying, which is dispatched and calls destroy,
    // and the object remains for one more drawing.
    updateList(enemyList);
    ASSERT_EQ(count(enemyList), 1);
    EXPECT_EQ(p->state, StateDying);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(destroyedKind, 300);
    drawList(enemyList, nullptr, 0);

    // Second update: the rule goes on to StateRemove and the object is deleted after its update,
    // without a second destroy.
    updateList(enemyList);
    EXPECT_EQ(count(enemyList), 0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(log_.events, (Events{"update P", "draw P", "update P", "delete P"}));
}

// With life above 0 the rule changes nothing, not even StateDying. At 0 or below, StateDying moves
// on to StateRemove, StateRemove stays, and any other state here becomes StateDying, so a pending
// event code such as 7 is overwritten.
TEST_F(ObjectTest, RemovalRuleSteps) {
    struct Case {
        uint16_t state;
        int32_t life;
        uint16_t after;
    };
    const Case cases[] = {
        {StateNone, 1, StateNone},     {StateNone, 0, StateDying},  {StateNone, -5, StateDying},
        {StateDying, 0, StateRemove},  {StateDying, 4, StateDying}, {StateRemove, 0, StateRemove},
        {StateRemove, 9, StateRemove}, {7, 0, StateDying},          {StateWreck, 0, StateDying},
    };
    for (const Case& c : cases) {
        GameObject o;
        o.state = c.state;
        o.life = c.life;
        o.removalRule();
        EXPECT_EQ(o.state, c.after) << "state " << c.state << " life " << c.life;
    }
}

TEST_F(ObjectTest, BaseUpdateMovesAgesThenAppliesTheRule) {
    GameObject o;
    o.x = 1, o.y = 2, o.vx = 0.5f, o.vy = -1;
    // Makes the rule act in the same update, which shows that update applies it as well as moving
    // and ageing.
    o.life = 0;
    o.update();
    EXPECT_EQ(o.x, 1.5f);
    EXPECT_EQ(o.y, 1.0f);
    EXPECT_EQ(o.age, 1);
    EXPECT_EQ(o.state, StateDying);
}

// The counter has 16 bits and wraps from 65535 to 0. As 65536 is even, odd and even drawings keep
// taking turns across the wrap.
TEST_F(ObjectTest, DrawCountWrapsAndKeepsAlternating) {
    Probe* p = new Probe(overlayList, "P", nullptr);
    p->drawCount = 65534;
    const uint16_t expected[] = {65535, 0, 1, 2};
    for (uint16_t e : expected) {
        drawList(overlayList, nullptr, 0);
        EXPECT_EQ(p->drawCount, e);
    }
}

TEST_F(ObjectTest, ClearListDeletesEveryObjectAndKeepsTheHead) {
    new Probe(itemList, "A", &log_);
    new Probe(itemList, "B", &log_);
    clearList(itemList);
    EXPECT_EQ(log_.events, (Events{"delete A", "delete B"}));
    EXPECT_EQ(itemList->next, itemList);
    EXPECT_EQ(itemList->prev, itemList);
}

TEST_F(ObjectTest, ResetEmptiesAllTenListsInTheTitleOrder) {
    int i = 0;
    // Each list gets one probe named after it, so the log spells out the order in which the lists
    // are cleared.
    for (GameObject* head : objectLists) new Probe(head, objectListNames[i++], &log_);
    clearObjectLists();
    EXPECT_EQ(log_.events,
              (Events{"delete backEffectList", "delete frontEffectList", "delete enemyList", "delete upperEnemyList",
                      "delete spareList", "delete enemyShotList", "delete itemList", "delete playerList",
                      "delete playerShotList", "delete overlayList"}));
    for (GameObject* head : objectLists) EXPECT_EQ(head->next, head);
}

// The life isn't stopped at zero: 10 - 50 leaves -40, which the removal rule treats like 0.
TEST_F(ObjectTest, DamageListSkipsNothingButHeads) {
    Probe* a = new Probe(spareList, "A", nullptr);
    Probe* b = new Probe(spareList, "B", nullptr);
    a->life = 60;
    b->life = 10;
    damageList(spareList, 50);
    EXPECT_EQ(a->life, 10);
    EXPECT_EQ(b->life, -40);
    EXPECT_EQ(spareList->life, 99999);
}

// Directions count 64 to the turn, starting at right and going up first, while y grows downward on
// the screen. Just below right gives 63 and not 64, so the index stays within one turn.
TEST(DirectionTo, CompassPoints) {
    struct Case {
        const char* name;
        float dx, dy;
        int32_t direction;
    };
    // The full turn is taken as 6.283184, a little short of 2 pi, so exact
    // directions of the lower half land one below their index.
    const Case cases[] = {
        {"same point", 0, 0, 0},  {"right", 10, 0, 0},
        {"above", 0, -10, 16},    {"left", -10, 0, 32},
        {"below", 0, 10, 47},     {"up-right", 5, -5, 8},
        {"up-left", -5, -5, 24},  {"down-left", -5, 5, 39},
        {"down-right", 5, 5, 55}, {"just below right", 1000, 1, 63},
    };
    for (const Case& c : cases) EXPECT_EQ(directionTo(100, 200, 100 + c.dx, 200 + c.dy), c.direction) << c.name;
}

// Zero is also the answer for right and for the same point, so a caller can't tell the cases apart
// by the result.
TEST(DirectionTo, PositionThatIsNotANumberGivesZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(directionTo(nan, 0, 10, 10), 0);
    EXPECT_EQ(directionTo(0, 0, 10, nan), 0);
}

// Updating and drawing use different orders: player shots are updated after the ships but drawn
// before them, so they lie underneath. The update order also decides whether an object appended to
// another list is updated in the same step, which it is only if that list's turn is still to come.
TEST_F(ObjectTest, ObjectStepRunsTheListsInItsOrderAndNeverTheSpareList) {
    int i = 0;
    for (GameObject* head : objectLists) new Probe(head, objectListNames[i++], &log_);
    objectStep();
    EXPECT_EQ(log_.events, (Events{"update backEffectList", "update playerList", "update enemyList",
                                   "update upperEnemyList", "update itemList", "update playerShotList",
                                   "update enemyShotList", "update frontEffectList", "update overlayList"}));
    log_.events.clear();
    drawObjects(nullptr, 0);
    EXPECT_EQ(log_.events, (Events{"draw backEffectList", "draw playerShotList", "draw playerList", "draw enemyList",
                                   "draw upperEnemyList", "draw itemList", "draw enemyShotList", "draw frontEffectList",
                                   "draw overlayList"}));
}

}  // namespace
