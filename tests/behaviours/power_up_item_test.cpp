// Power-up items: their start, bounce, glint and leaving, their look, and
// their pickup by a ship through the real collision pass.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "behaviours/BehaviourFixtures.h"
#include "behaviours/PowerUpItem.h"
#include "stage/ObjectPasses.h"

namespace behaviours_test {
namespace {

class PowerUpItems : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        storeSequence(19, sequence(19, 16));
    }
    // Passing 0 makes the item draw its own kind, so the default of 53 gives a known one. The item
    // goes into itemList, whose update pass deletes it once it is spent.
    PowerUpItem* item(float x, float y, int32_t kind = 53) { return new PowerUpItem(x, y, kind, entry(19), itemList); }
};

TEST_F(PowerUpItems, StartsInARandomDirectionAtTwoPixels) {
    // Lcg repeats the game's number sequence, so its draws must follow the constructor's order:
    // direction first, then kind. An extra draw before either would shift both expectations.
    Lcg lcg;
    PowerUpItem* i = item(100, 80, 0);
    const int d = lcg.next() % 64;
    EXPECT_EQ(i->vx, directionVx[d][1]);
    EXPECT_EQ(i->vy, directionVy[d][1]);
    EXPECT_EQ(i->kind, lcg.next() % 10 + 53) << "the kind is drawn after the direction";
    EXPECT_EQ(i->life, 10);
    EXPECT_EQ(i->grace, 0);
    EXPECT_EQ(i->frame, 0);
    EXPECT_NEAR(std::hypot(i->vx, i->vy), 2.0, 1e-4);
}

TEST_F(PowerUpItems, KindZeroGivesEachOfTheTenKinds) {
    std::set<int> kinds;
    for (int n = 0; n < 200; ++n) {
        const uint16_t k = item(0, 0, 0)->kind;
        EXPECT_GE(k, 53);
        EXPECT_LE(k, 62);
        kinds.insert(k);
    }
    EXPECT_EQ(kinds.size(), 10u);
}

TEST_F(PowerUpItems, IconAndHaloByKind) {
    // Row k - 53 holds the icon and halo frames: kind 60 reads row 7 and gets icon 7 with halo 8.
    // Kinds 53, 54, 55 and 60 have a halo one frame past their icon; the other six share frame 13.
    const int expected[10][2] = {{5, 6},   {3, 4},  {1, 2}, {10, 13}, {11, 13},
                                 {12, 13}, {9, 13}, {7, 8}, {14, 13}, {15, 13}};
    for (int k = 53; k <= 62; ++k) {
        PowerUpItem* i = item(0, 0, k);
        EXPECT_EQ(i->iconFrame, expected[k - 53][0]) << k;
        EXPECT_EQ(i->haloFrame, expected[k - 53][1]) << k;
    }
}

TEST_F(PowerUpItems, GlintsOneStepInSixtyFour) {
    PowerUpItem* i = item(300, 150);
    std::vector<int> glints;
    for (int n = 0; n < 200; ++n) {
        i->update();
        // Putting the item back after each step keeps its movement out of the result, so that age
        // alone decides. The glint lasts one step, at ages that leave 32 when divided by 64; the
        // next, 224, lies beyond the 200 steps.
        i->x = 300, i->y = 150;
        if (i->hitFlash) glints.push_back(i->age);
    }
    EXPECT_EQ(glints, (std::vector<int>{32, 96, 160}));
}

TEST_F(PowerUpItems, BouncesUntilSixHundredThenLeaves) {
    PowerUpItem* i = item(649, 150);
    i->vx = 2, i->vy = 0;
    // One step from 649 at speed 2 reaches 651, past the edge at 650, just as the age becomes 600.
    // update() is called directly because a list pass would delete the item as soon as it is
    // marked StateRemove, before the state could be read.
    i->age = 599;
    i->update();
    EXPECT_EQ(i->age, 600);
    EXPECT_EQ(i->vx, -2) << "age 600 still bounces";

    i->x = 649, i->vx = 2;
    i->update();
    EXPECT_EQ(i->age, 601);
    EXPECT_EQ(i->vx, 2) << "age 601 no longer does";
    EXPECT_NE(i->state, StateRemove);
    i->x = 719;
    i->update();
    EXPECT_EQ(i->state, StateRemove) << "gone beyond x 720";
}

// An item made beyond an edge (a carrier destroyed at x -30, say) used to
// flip on every step it was outside and sit trapped at the edge.
TEST_F(PowerUpItems, MadeOutsideTheBounceAreaComesIn) {
    struct Case {
        float x, y, vx, vy;
    };
    for (const Case& c : {Case{-30, 150, -2, 0}, Case{-30, 150, 2, 0}, Case{660, 150, 2, 0}, Case{300, -40, 0, -2},
                          Case{300, 360, 0, 2}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " moving " << c.vx << "," << c.vy);
        PowerUpItem* i = item(c.x, c.y);
        i->vx = c.vx, i->vy = c.vy;
        // Forty steps of 2 pixels cover 80, while the farthest starts, y -40 and y 360, need only
        // 30 to get in. The steps left over show that the item also stays inside.
        for (int n = 0; n < 40; ++n) i->update();
        EXPECT_GE(i->x, -10);
        EXPECT_LE(i->x, 650);
        EXPECT_GE(i->y, -10);
        EXPECT_LE(i->y, 330);
    }
}

TEST_F(PowerUpItems, HaloAndSymbolPulseInOppositePhase) {
    PowerUpItem* i = item(100, 100, 60);
    Screen screen;
    i->age = 10;
    i->draw(screen.pixels.data(), 640);
    // Halo 8 at level 14, capsule 0, symbol 7 at level 30: the opaque
    // capsule lies over the halo, the symbol is blended over the capsule.
    EXPECT_NE(screen.at(100, 100), Background);
    EXPECT_NE(screen.at(100, 100), frameColour(19, 0)) << "the symbol shows through";

    Screen glint;
    // Both pictures are drawn at age 32, so the pulse levels match and hitFlash is the only input
    // that differs.
    i->age = 32;
    i->hitFlash = 1;
    i->draw(glint.pixels.data(), 640);
    Screen plain;
    i->hitFlash = 0;
    i->draw(plain.pixels.data(), 640);
    EXPECT_NE(glint.at(100, 100), plain.at(100, 100)) << "the glint draws the derived frames";
}

TEST_F(PowerUpItems, PickupThroughTheCollisionPass) {
    struct Case {
        uint16_t kind;
        int32_t PlayerProfile::*field;
        int32_t before, after;
    };
    const Case cases[] = {
        {62, &PlayerProfile::lives, 2, 3},
        {61, &PlayerProfile::bombs, 3, 4},
        {60, &PlayerProfile::power, 0, 1},
        {59, &PlayerProfile::gaugeMax, 100, 125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        clearObjectLists();
        // A fresh profile makes the before values hold, whatever the previous case added.
        deletePlayerProfiles();
        PlayerShip* s = ship(0);
        // The pickup works even while the ship has grace, and it sets grace to 20 instead of
        // keeping the larger 50.
        s->grace = 50;
        PowerUpItem* i = item(s->x + 1, s->y, c.kind);
        EXPECT_EQ((*playerProfile[0]).*c.field, c.before);
        collideLists(playerList, itemList);
        EXPECT_EQ((*playerProfile[0]).*c.field, c.after);
        EXPECT_EQ(s->grace, 20);
        EXPECT_EQ(s->life, 1) << "a pickup does no damage";
        EXPECT_EQ(i->life, 0);
        // Plays add up over the cases, so the index of c gives the total: 1 for kind 62, 4 for
        // kind 59.
        EXPECT_EQ(plays(10), 1 + int(&c - cases));
        // Collected: one step dying, then gone, with nothing left behind.
        updateList(itemList);
        EXPECT_EQ(count(itemList), 1);
        updateList(itemList);
        EXPECT_EQ(count(itemList), 0);
        EXPECT_EQ(count(frontEffectList) + count(backEffectList), 0);
    }
}

}  // namespace
}  // namespace behaviours_test
