/*
 * Fires the sub-weapon by sending its event to a ship with a chosen option and optionPower, then
 * reads the missiles back from playerShotList in the order they were made. One table fixes each
 * salvo's size, launch, speed, sound and random draws; the other tests cover what stays silent or
 * empty and how the salvo follows the main volley. Lists, profiles and play counts outlive a
 * round, so the loops clear them before the next ship is made.
 */
#include <vector>

#include "BehaviourFixtures.h"
#include "behaviours/HomingMissile.h"
#include "behaviours/PlayerShots.h"
#include "behaviours/SubWeaponFire.h"

namespace behaviours_test {
namespace {

class SubWeapon : public BehaviourTest {
protected:
    // Stores the two sequences the salvos use. 32 frames are enough for frame d / 2 in all 64
    // directions.
    void SetUp() override {
        BehaviourTest::SetUp();
        storeSequence(5, sequence(5, 32));
        storeSequence(14, sequence(14, 32));
    }
    // The fraction in x tells two rules apart: missiles start at 300.75 exactly, while the sound's
    // pan uses 300.
    PlayerShip* armed(int32_t character, int32_t type, int32_t level) {
        PlayerShip* s = ship(character, 0, 0, 1, 300.75f, 200);
        s->option = type;
        s->optionPower = level;
        return s;
    }
};

struct V {
    float vx, vy;
};

// Every salvo: kind, how it launches, its sequence and sound, and per level
// the launches and speed index.
TEST_F(SubWeapon, SalvoByShipTypeAndLevel) {
    // A level fills either velocities or directions; an empty directions list means that the
    // velocities count.
    struct Level {
        std::vector<V> velocities;
        std::vector<int32_t> directions;
        int32_t speed;
    };
    struct Case {
        int32_t character, type;
        uint16_t kind;
        int entry, sound;
        Level levels[5];
    };
    // Missiles are checked one by one in creation order, so the order inside these lists matters.
    // In twoSix, for example, the pair at -6 comes before the pair at -4.
    const std::vector<V> oneTwo{{-1, -2}, {-1, 2}};
    const std::vector<V> oneFour{{-1, -2}, {-1, 2}, {1, -1}, {1, 1}};
    const std::vector<V> oneSix{{-1, -2}, {-1, 2}, {1, -1}, {1, 1}, {-3, -3}, {-3, 3}};
    const std::vector<V> twoTwo{{-2, -1}, {-2, 1}};
    const std::vector<V> twoFour{{-2, -1}, {-2, 1}, {-4, -1.5f}, {-4, 1.5f}};
    const std::vector<V> twoSix{{-2, -1}, {-2, 1}, {-6, 2}, {-6, -2}, {-4, -1.5f}, {-4, 1.5f}};
    // Direction 32 points straight back, and the launches lie in pairs around it: 29 and 35 are 3
    // steps to either side, 24 and 40 are 8, 18 and 46 are 14.
    const std::vector<int32_t> d2{29, 35}, d4{24, 30, 34, 40}, d6{18, 24, 30, 34, 40, 46};
    const Case cases[] = {
        {0, 0, 52, 5, 19, {{oneTwo, {}, 6}, {oneTwo, {}, 7}, {oneFour, {}, 7}, {oneFour, {}, 8}, {oneSix, {}, 9}}},
        {0, 2, 24, 5, 19, {{oneTwo, {}, 5}, {oneTwo, {}, 7}, {oneFour, {}, 7}, {oneFour, {}, 9}, {oneSix, {}, 9}}},
        {0, 3, 38, 14, 16, {{{}, d2, 5}, {{}, d2, 7}, {{}, d4, 7}, {{}, d4, 9}, {{}, d6, 9}}},
        {1, 0, 52, 5, 19, {{twoTwo, {}, 6}, {twoTwo, {}, 7}, {twoFour, {}, 7}, {twoFour, {}, 8}, {twoSix, {}, 8}}},
        {1, 2, 24, 5, 19, {{{}, d2, 5}, {{}, d2, 7}, {{}, d4, 7}, {{}, d4, 9}, {{}, d6, 9}}},
        {1, 3, 38, 14, 16, {{{}, d2, 5}, {{}, d2, 7}, {{}, d4, 7}, {{}, d4, 9}, {{}, d6, 9}}},
    };
    for (const Case& c : cases)
        for (int32_t level = 0; level < 5; ++level) {
            SCOPED_TRACE(testing::Message() << "ship " << c.character + 1 << " type " << c.type << " level " << level);
            const Level& l = c.levels[level];
            PlayerShip* s = armed(c.character, c.type, level);
            // The generator is not reset between rounds. The copy is moved on by as many numbers
            // as have been drawn so far, so its next one belongs to the first missile.
            const uint32_t before = varnak::randCallCount();
            Lcg expected;
            for (uint32_t i = 0; i < before; ++i) expected.next();
            dispatchEvent(*s, EventSubWeapon);
            const auto missiles = objects(playerShotList);
            const size_t n = l.directions.empty() ? l.velocities.size() : l.directions.size();
            ASSERT_EQ(missiles.size(), n);
            // Each missile draws one number, its target choice from 0 to 14.
            EXPECT_EQ(varnak::randCallCount() - before, uint32_t(n));
            for (size_t i = 0; i < n; ++i) {
                // Gives null for an object of another class, and the assertion then stops the test
                // before m is read.
                auto* m = dynamic_cast<HomingMissile*>(missiles[i]);
                ASSERT_NE(m, nullptr);
                EXPECT_EQ(m->kind, c.kind);
                EXPECT_EQ(m->frames, entry(c.entry));
                EXPECT_EQ(m->x, 300.75f);
                EXPECT_EQ(m->y, 200);
                EXPECT_EQ(m->owner, 1);
                EXPECT_EQ(m->grace, 0);
                EXPECT_EQ(m->targetList, enemyList);
                EXPECT_EQ(m->targetChoice, expected.next() % 15);
                EXPECT_EQ(m->speedIndex, l.speed);
                EXPECT_EQ(m->aimPeriod, 1);
                EXPECT_EQ(m->turnPeriod, 1);
                if (l.directions.empty()) {
                    EXPECT_EQ(m->vx, l.velocities[i].vx);
                    EXPECT_EQ(m->vy, l.velocities[i].vy);
                } else {
                    const int32_t d = l.directions[i];
                    // Column 4 is a launch speed of 5 pixels a step.
                    EXPECT_EQ(m->vx, directionVx[d][4]);
                    EXPECT_EQ(m->vy, directionVy[d][4]);
                    // A trail missile keeps the direction itself, the other kind only the picture
                    // for it: 29 gives frame 14, 35 gives 17.
                    if (c.kind == KindTrailMissile) EXPECT_EQ(m->heading, d);
                    else EXPECT_EQ(m->frame, d / 2);
                }
            }
            EXPECT_EQ(plays(c.sound), 1);
            EXPECT_EQ(totalPlays(), 1);
            // (300 - 320) * 28 = -560, left of the middle.
            EXPECT_EQ(pan(c.sound), (300 - 320) * 28);
            clearObjectLists();
            deletePlayerProfiles();
            // The count would otherwise be 2 in the next round that uses this sound.
            buffers_[c.sound].plays = 0;
        }
}

// Type 1 and unknown types are silent and empty at every level; a level out
// of range sounds but fires nothing; only a ship fires.
TEST_F(SubWeapon, WhatFiresNothing) {
    for (int32_t character : {0, 1}) {
        for (int32_t type : {1, 4, -1})
            for (int32_t level = 0; level < 6; ++level) {
                PlayerShip* s = armed(character, type, level);
                dispatchEvent(*s, EventSubWeapon);
                EXPECT_EQ(count(playerShotList), 0);
                EXPECT_EQ(totalPlays(), 0);
                clearObjectLists();
                deletePlayerProfiles();
            }
        // One past each end of the levels 0 to 4, with a type that does fire inside them.
        for (int32_t level : {5, -1}) {
            PlayerShip* s = armed(character, 0, level);
            dispatchEvent(*s, EventSubWeapon);
            EXPECT_EQ(count(playerShotList), 0);
            EXPECT_EQ(plays(19), 1);
            buffers_[19].plays = 0;
            clearObjectLists();
            deletePlayerProfiles();
        }
    }
    PlayerShip* s = armed(0, 0, 2);
    // With type 0 at level 2 this ship would launch four missiles, so the changed kind alone must
    // stop it.
    s->kind = 3;
    dispatchEvent(*s, EventSubWeapon);
    EXPECT_EQ(count(playerShotList), 0);
    EXPECT_EQ(totalPlays(), 0);
}

// Both weapons: the main volley first, then the salvo behind it.
TEST_F(SubWeapon, BothWeaponsFireVolleyThenSalvo) {
    // The second ship at power 0 fires two rapid shots, and type 0 at level 0 adds two missiles.
    PlayerShip* s = armed(1, 0, 0);
    dispatchEvent(*s, EventBothWeapons);
    const auto shots = objects(playerShotList);
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(shots[0]->kind, KindRapidShot);
    EXPECT_EQ(shots[1]->kind, KindRapidShot);
    EXPECT_EQ(shots[2]->kind, KindStraightMissile);
    EXPECT_EQ(shots[3]->kind, KindStraightMissile);
    EXPECT_EQ(plays(5), 1);
    EXPECT_EQ(plays(19), 1);
}

}  // namespace
}  // namespace behaviours_test
