/*
 * Checks how two objects are found to touch, what the contact does to their lives, grace and hit
 * flash, and in which order a whole step moves and collides the lists. Objects with simple square
 * boxes are placed a known distance apart, then compared directly with boxesOverlap or run through
 * collideLists or objectStep. A collision only changes numbers; the dying state follows in an
 * object's next update. Objects on the stack must be unlinked before they go out of scope, while
 * those made with new are left to the lists.
 */
#include "ObjectFixtures.h"

namespace {

// An object of the given kind and life with boxes, at (x, y).
class Boxed : public GameObject {
public:
    // Fills in the fields and then joins the list at its tail, so objects made earlier are met
    // earlier. The frame is only pointed to and must outlive the object.
    Boxed(GameObject* list, uint16_t k, int32_t l, float px, float py, const SpriteFrame* f, int32_t g = 0) {
        kind = k, life = l, x = px, y = py, frames = f, grace = g;
        linkBefore(list);
    }
};

class Collision : public ObjectTest {
protected:
    // Reaches 5 to each side, so two objects using it touch when they are less than 10 apart on
    // both axes. As a fixture member it outlives the list clearing in TearDown.
    std::unique_ptr<SpriteFrame> square_ = boxedFrame({box(-5, -5, 5, 5)});
};

TEST_F(Collision, BoxesOverlapCases) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<CollisionBox>> a, b;
        float bx, by;
        int expected;
    };
    const auto unit = box(-5, -5, 5, 5);
    // The two sides treat empty slots differently: a null ends a's boxes but is merely skipped
    // among b's. Edges must cross, not meet: with b at x = 10 its left edge is 5, equal to a's
    // right edge, and that is no hit. For the fourth box, 5.5 - 1 = 4.5 lies inside a.
    const Case cases[] = {
        {"overlap", {unit}, {unit}, 9, 0, 1},
        {"edge contact on the right is no hit", {unit}, {unit}, 10, 0, 0},
        {"edge contact below is no hit", {unit}, {unit}, 0, 10, 0},
        {"edge contact on the left is no hit", {unit}, {unit}, -10, 0, 0},
        {"apart", {unit}, {unit}, 30, 30, 0},
        {"null first box of a collides with nothing", {nullptr, unit}, {unit}, 0, 0, 0},
        {"b's second box after a null first", {unit}, {nullptr, box(15, -5, 25, 5)}, -20, 0, 1},
        {"a's second box after a miss", {box(-5, -5, 5, 5), box(20, 0, 30, 5)}, {unit}, 25, 2, 1},
        {"a's boxes end at the first null", {box(-5, -5, 5, 5), nullptr, box(20, 0, 30, 5)}, {unit}, 25, 2, 0},
        {"b's fourth box", {unit}, {nullptr, nullptr, nullptr, box(-1, -1, 1, 1)}, 5.5f, 0, 1},
    };
    for (const Case& c : cases) {
        auto fa = boxedFrame(c.a), fb = boxedFrame(c.b);
        Boxed a(enemyList, 5, 1, 0, 0, fa.get());
        Boxed b(enemyList, 5, 1, c.bx, c.by, fb.get());
        EXPECT_EQ(boxesOverlap(a, b), c.expected) << c.name;
        // Both objects are about to leave scope, and the list must not keep pointers to them.
        a.unlink();
        b.unlink();
    }
}

TEST_F(Collision, FractionalPositionsCompareInFloatingPoint) {
    Boxed a(enemyList, 5, 1, 0, 0, square_.get());
    // The left edge lies at 4.99, just inside a's right edge at 5. Rounding the position to 10
    // would lose this hit.
    Boxed b(enemyList, 5, 1, 9.99f, 0, square_.get());
    EXPECT_EQ(boxesOverlap(a, b), 1);
    b.x = 10.0f;
    EXPECT_EQ(boxesOverlap(a, b), 0);
    a.unlink();
    b.unlink();
}

TEST_F(Collision, ObjectsWithoutLifeOrFramesNeverTouch) {
    Boxed a(enemyList, 5, 0, 0, 0, square_.get());
    Boxed b(enemyList, 5, 1, 0, 0, square_.get());
    EXPECT_EQ(boxesOverlap(a, b), 0);
    // Asked both ways round, since the lifeless object may be either argument.
    EXPECT_EQ(boxesOverlap(b, a), 0);
    a.life = 1;
    b.frames = nullptr;
    EXPECT_EQ(boxesOverlap(a, b), 0);
    a.unlink();
    b.unlink();
}

TEST_F(Collision, DamageTable) {
    struct Case {
        const char* name;
        int32_t lifeP, graceP, lifeQ, graceQ;
        int32_t afterP, afterQ, flash;
    };
    // Each side loses the life the other had before the contact: 3 - 5 = -2 and 5 - 3 = 2. Using
    // p's reduced life for q would give 5 + 2 = 7 instead. Grace above 0 on either side spares
    // both.
    const Case cases[] = {
        {"lives 3 and 5", 3, 0, 5, 0, -2, 2, 1},
        {"both at 1 end at 0", 1, 0, 1, 0, 0, 0, 1},
        {"negative grace counts as none", 3, -4, 5, 0, -2, 2, 1},
        {"p in grace", 3, 1, 5, 0, 3, 5, 0},
        {"q in grace", 3, 0, 5, 2, 3, 5, 0},
    };
    for (const Case& c : cases) {
        Boxed* p = new Boxed(playerList, KindPlayerShip1, c.lifeP, 0, 0, square_.get(), c.graceP);
        Boxed* q = new Boxed(enemyShotList, 266, c.lifeQ, 1, 1, square_.get(), c.graceQ);
        collideLists(playerList, enemyShotList);
        EXPECT_EQ(p->life, c.afterP) << c.name;
        EXPECT_EQ(q->life, c.afterQ) << c.name;
        EXPECT_EQ(p->hitFlash, c.flash) << c.name;
        EXPECT_EQ(q->hitFlash, c.flash) << c.name;
        // Leaves one pair per case; a survivor would collide with the next case's objects.
        clearList(playerList);
        clearList(enemyShotList);
    }
}

TEST_F(Collision, ShipAtOneAndShotAtOneBothDieInTheirNextUpdates) {
    Boxed* ship = new Boxed(playerList, KindPlayerShip1, 1, 0, 0, square_.get());
    Boxed* shot = new Boxed(enemyShotList, 266, 1, 0, 0, square_.get());
    collideLists(enemyShotList, playerList);
    updateList(playerList);
    updateList(enemyShotList);
    EXPECT_EQ(ship->state, StateDying);
    EXPECT_EQ(shot->state, StateDying);
}

TEST_F(Collision, AnObjectThatDiesInOnePairHitsNoMoreOfTheList) {
    Boxed* shot = new Boxed(playerShotList, 16, 1, 0, 0, square_.get());
    Boxed* first = new Boxed(enemyList, 256, 10, 1, 0, square_.get());
    Boxed* second = new Boxed(enemyList, 256, 10, 2, 0, square_.get());
    // The shot meets the first enemy and drops to 1 - 10 = -9. Without life it no longer touches
    // anything, so the second enemy keeps its 10 although their boxes overlap.
    collideLists(enemyList, playerShotList);
    EXPECT_EQ(shot->life, -9);
    EXPECT_EQ(first->life, 9);
    EXPECT_EQ(second->life, 10);
}

TEST_F(Collision, PickupsDespiteGraceCollectedOnce) {
    // The handler is a lambda without captures, so what it records must have static storage, and
    // it is cleared in case the test runs again.
    static std::vector<std::pair<GameObject*, GameObject*>> handled;
    handled.clear();
    pickupHandler = [](GameObject& ship, GameObject& item) { handled.emplace_back(&ship, &item); };
    // Both ships invulnerable; both touch the item.
    Boxed* ship1 = new Boxed(playerList, KindPlayerShip1, 1, 0, 0, square_.get(), 90);
    Boxed* ship2 = new Boxed(playerList, KindPlayerShip2, 1, 2, 0, square_.get(), 0);
    Boxed* item = new Boxed(itemList, 56, 10, 1, 0, square_.get());
    // The first ship in the list takes the item, whose life falls to 0 before the second ship is
    // tried. The ship's grace is set to 20, not added to: 90 becomes 20.
    collideLists(playerList, itemList);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].first, ship1);
    EXPECT_EQ(handled[0].second, item);
    EXPECT_EQ(ship1->grace, 20);
    EXPECT_EQ(ship2->grace, 0);
    EXPECT_EQ(item->life, 0);
    EXPECT_EQ(ship1->life, 1);
    EXPECT_EQ(ship1->hitFlash, 0);
}

TEST_F(Collision, PickupKindsAreThoseOfTheRangeOnly) {
    // Takes the values on both sides of each end of the range 53 to 68. Outside it the item is
    // damaged like any other object, 3 - 5 = -2, and the ship gains no grace.
    for (uint16_t kind : {52, 53, 68, 69}) {
        Boxed* ship = new Boxed(playerList, KindPlayerShip1, 5, 0, 0, square_.get());
        Boxed* item = new Boxed(itemList, kind, 3, 0, 0, square_.get());
        collideLists(playerList, itemList);
        const bool pickup = kind >= 53 && kind <= 68;
        EXPECT_EQ(item->life, pickup ? 0 : -2) << kind;
        EXPECT_EQ(ship->grace, pickup ? 20 : 0) << kind;
        clearList(playerList);
        clearList(itemList);
    }
}

TEST_F(Collision, TheDefaultPickupJustCollects) {
    Boxed* ship = new Boxed(playerList, KindPlayerShip1, 1, 0, 0, square_.get());
    Boxed* item = new Boxed(itemList, 62, 10, 0, 0, square_.get());
    collideLists(playerList, itemList);
    EXPECT_EQ(item->life, 0);
    EXPECT_EQ(ship->grace, 20);
    EXPECT_EQ(ship->life, 1);
    // The collected item has no life left: one step to die, another to leave the list.
    objectStep();
    objectStep();
    EXPECT_EQ(count(itemList), 0);
}

TEST_F(Collision, ShipsMoveBeforeTheEnemiesAndEnemiesBeforeTheShots) {
    // Each pair starts apart. Moving the first of the pair, but not yet the
    // second, brings them together.
    Boxed* ship = new Boxed(playerList, KindPlayerShip1, 1, 0, 0, square_.get());
    // The ship moves to 12, which is 8 from the enemy at 20 and so a hit. Had the enemy moved
    // first, its speed of 100 would have carried it out of reach.
    ship->vx = 12;
    Boxed* enemy = new Boxed(enemyList, 256, 10, 20, 0, square_.get());
    enemy->vx = 100;
    objectStep();
    EXPECT_EQ(ship->life, -9);
    EXPECT_EQ(enemy->life, 9);

    clearList(playerList);
    clearList(enemyList);
    Boxed* target = new Boxed(enemyList, 256, 10, 20, 100, square_.get());
    // The same trick for the second pair: the target comes to 20 - 12 = 8 while the shot is still
    // at 0. The shot's 20 lives then take the target from 10 to -10.
    target->vx = -12;
    Boxed* shot = new Boxed(playerShotList, 16, 20, 0, 100, square_.get());
    shot->vx = 100;
    objectStep();
    EXPECT_EQ(target->life, -10);
    // Hit in this step, dying only in the next one.
    EXPECT_EQ(target->state, StateNone);
    objectStep();
    EXPECT_EQ(target->state, StateDying);
}

}  // namespace
