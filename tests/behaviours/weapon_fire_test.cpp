/*
 * Checks what a ship's fire events put into the game: shots in playerShotList, flashes in
 * frontEffectList, one panned sound per volley and an exact number of random draws. Most tests
 * build a ship with a chosen character, weapon and level, dispatch an event to it and read the
 * lists back in creation order. Where a value is random, the game's generator is reset and a
 * parallel Lcg is drawn in the same order, so a changed draw order fails even if the ranges stay
 * right. Lists, profiles and play counts outlive a single volley, so loops clear what their next
 * round would otherwise count again. The last test goes through the ship's own update instead of
 * dispatching the event itself.
 */
#include <cmath>

#include "BehaviourFixtures.h"
#include "behaviours/Effect.h"
#include "behaviours/HomingMissile.h"
#include "behaviours/PlayerShots.h"
#include "behaviours/WeaponFire.h"

namespace behaviours_test {
namespace {

class WeaponFire : public BehaviourTest {
protected:
    // Dispatches the ship's event through the game's dispatcher and answers
    // how many numbers it drew.
    static uint32_t fire(GameObject& ship, uint16_t event) {
        // The difference of two counts leaves out whatever was drawn earlier, such as by a
        // previous volley in the same test.
        const uint32_t before = varnak::randCallCount();
        dispatchEvent(ship, event);
        return varnak::randCallCount() - before;
    }
};

TEST_F(WeaponFire, VolleyByShipWeaponAndPowerLevel) {
    // One row of expectations per weapon. The arrays are indexed by character, 0 or 1, and the
    // shot counts also by power level, 0 to 4.
    struct Weapon {
        uint16_t shotKind, flashKind;
        int sound, entry;
        int shots[2][5];   // by ship, by level
        int flashes[2];    // by ship
        int drawsPerShot;  // the flashes of 17 and 51 draw one more each
        int drawsPerFlash;
    };
    // The row index is the ship's weapon number, so the order matters. Rapid fire gives the first
    // ship 4 * (level + 1) shots and spread fire 6 + 4 * level, and the second ship gets half of
    // each. The laser's count stays the same at every level; its power shows in life and speed
    // instead.
    const Weapon weapons[3] = {
        {KindRapidShot, EffectKindRapidFlash, 5, 2, {{4, 8, 12, 16, 20}, {2, 4, 6, 8, 10}}, {2, 1}, 3, 1},
        {KindSpreadShot, EffectKindSpreadFlash, 11, 18, {{6, 10, 14, 18, 22}, {3, 5, 7, 9, 11}}, {2, 1}, 1, 1},
        {KindLaserShot, EffectKindLaserFlash, 12, 17, {{2, 2, 2, 2, 2}, {1, 1, 1, 1, 1}}, {2, 1}, 2, 0},
    };
    for (int32_t character : {0, 1})
        for (int32_t weapon = 0; weapon < 3; ++weapon)
            for (int32_t level = 0; level <= 4; ++level) {
                SCOPED_TRACE(testing::Message()
                             << "ship " << character + 1 << " weapon " << weapon << " level " << level);
                const Weapon& w = weapons[weapon];
                // The fraction in x is there for the pan check below: 300.75 must count as 300,
                // which gives (300 - 320) * 28 = -560.
                PlayerShip* s = ship(character, weapon, level, 1, 300.75f, 200);
                const uint32_t draws = fire(*s, EventMainWeapon);
                const auto shots = objects(playerShotList);
                const auto flashes = objects(frontEffectList);
                ASSERT_EQ(int(shots.size()), w.shots[character][level]);
                ASSERT_EQ(int(flashes.size()), w.flashes[character]);
                for (GameObject* o : shots) {
                    EXPECT_EQ(o->kind, w.shotKind);
                    EXPECT_EQ(o->frames, entry(w.entry));
                    EXPECT_EQ(o->owner, 1);
                    EXPECT_EQ(o->grace, 0);
                }
                for (GameObject* o : flashes) {
                    EXPECT_EQ(o->kind, w.flashKind);
                    EXPECT_EQ(o->frames, entry(w.entry));
                }
                // For the first ship at level 0, rapid fire draws 3 * 4 + 1 * 2 = 14 numbers and
                // the laser 2 * 2 + 0 = 4.
                EXPECT_EQ(draws, uint32_t(w.drawsPerShot * int(shots.size()) + w.drawsPerFlash * int(flashes.size())));
                EXPECT_EQ(plays(w.sound), 1);
                EXPECT_EQ(totalPlays(), 1);
                EXPECT_EQ(pan(w.sound), (300 - 320) * 28);
                // The next round counts objects and plays from zero, so the lists, the profiles
                // and this sound's counter must all be cleared here.
                clearObjectLists();
                deletePlayerProfiles();
                buffers_[w.sound].plays = 0;
            }
}

// The first ship's guns by frame: both shots of a gun at its muzzle, the
// flashes 10 pixels ahead of each.
TEST_F(WeaponFire, FirstShipFiresFromTheMuzzlesOfItsFrame) {
    // Offsets of the two guns from the ship, which stands at (300, 200). Frame 0 puts gun a at
    // (360, 226) and gun b at (360, 174).
    struct Case {
        int32_t frame;
        float ax, ay, bx, by;
    };
    const Case cases[] = {
        {0, 60, 26, 60, -26}, {1, 58, -17, 60, 20}, {3, 60, -2, 60, -2},   {6, 60, -27, 60, 25},
        {7, 60, 15, 57, -19}, {9, 60, -2, 60, -2},  {11, 58, 20, 60, -17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        PlayerShip* s = ship(0, 0, 1);
        s->frame = c.frame;
        fire(*s, EventMainWeapon);
        const auto shots = objects(playerShotList);
        ASSERT_EQ(shots.size(), 8u);
        for (size_t i = 0; i < shots.size(); ++i) {
            // Level 1 fires eight shots in the order a a b b a a b b, so the index modulo 4 tells
            // the gun.
            const bool a = i % 4 < 2;
            EXPECT_EQ(shots[i]->x, 300 + (a ? c.ax : c.bx)) << i;
            EXPECT_EQ(shots[i]->y, 200 + (a ? c.ay : c.by)) << i;
        }
        const auto flashes = objects(frontEffectList);
        ASSERT_EQ(flashes.size(), 2u);
        EXPECT_EQ(flashes[0]->x, 310 + c.ax);
        EXPECT_EQ(flashes[0]->y, 200 + c.ay);
        EXPECT_EQ(flashes[1]->x, 310 + c.bx);
        EXPECT_EQ(flashes[1]->y, 200 + c.by);
        clearObjectLists();
        deletePlayerProfiles();
    }
}

// Both flash frames first, then per shot: vx, the direction of its small
// vy, and the start frame.
TEST_F(WeaponFire, RapidShotsDrawSpeedDirectionAndFrameInThatOrder) {
    for (int32_t level : {0, 3}) {
        SCOPED_TRACE(level);
        // The reset puts the game's generator at the start of the sequence that the new Lcg
        // repeats. The ship is made after it, so making a ship must not draw a number, or
        // everything below would be off by one.
        varnak::resetRand();
        Lcg lcg;
        PlayerShip* s = ship(0, 0, level);
        fire(*s, EventMainWeapon);
        const auto flashes = objects(frontEffectList);
        for (GameObject* f : flashes) EXPECT_EQ(f->frame, lcg.next() % 2 + 2);
        for (GameObject* shot : objects(playerShotList)) {
            EXPECT_EQ(shot->vx, float(lcg.next() % 9 + 15));
            // At level 0 this gives 59 to 67, which wraps to directions 59 to 63 and 0 to 3, close
            // to straight ahead. At level 3 the lower end moves to 56 while the upper end stays at
            // 3, so a higher level widens the spread on one side only. Only vy comes from this
            // direction; vx has its own draw, 15 to 23.
            const int32_t d = (lcg.next() % (level + 9) - level + 59) % 64;
            EXPECT_EQ(shot->vy, directionVy[d][1]);
            EXPECT_EQ(shot->frame, lcg.next() % 2);
            EXPECT_EQ(shot->life, 1);
        }
        clearObjectLists();
        deletePlayerProfiles();
    }
}

TEST_F(WeaponFire, SecondShipsRapidShotsLeaveItsNose) {
    PlayerShip* s = ship(1, 0, 2, 2, 120, 90);
    fire(*s, EventMainWeapon);
    const auto shots = objects(playerShotList);
    ASSERT_EQ(shots.size(), 6u);
    for (GameObject* shot : shots) {
        // The shots start 60 pixels ahead of the ship, 120 + 60, but the flash only 50 ahead, at
        // 170. On the first ship the flash lies in front of the muzzle instead.
        EXPECT_EQ(shot->x, 180);
        EXPECT_EQ(shot->y, 90);
        EXPECT_EQ(shot->owner, 2);
    }
    const auto flashes = objects(frontEffectList);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0]->x, 170);
    EXPECT_EQ(flashes[0]->y, 90);
}

// The fans in creation order: the gun and direction of every shot at
// level 4, 9 pixels a step from the direction tables.
TEST_F(WeaponFire, SpreadFansInTheirOrder) {
    struct Shot {
        char gun;  // 'A', 'B', or 'N' for the second ship's nose
        int32_t direction;
    };
    // Directions count 64 to a circle with 0 straight ahead, so 62 mirrors 2 and 54 mirrors 10.
    // The second ship's single fan uses the even directions up to 10 on either side.
    const std::vector<Shot> first = {{'A', 2},  {'A', 0},  {'A', 62}, {'B', 1},  {'B', 0}, {'B', 63},
                                     {'B', 4},  {'B', 60}, {'A', 3},  {'A', 61}, {'A', 6}, {'A', 58},
                                     {'B', 5},  {'B', 59}, {'B', 8},  {'B', 56}, {'A', 7}, {'A', 57},
                                     {'A', 10}, {'A', 54}, {'B', 9},  {'B', 55}};
    const std::vector<Shot> second = {{'N', 2},  {'N', 0}, {'N', 62}, {'N', 4},  {'N', 60}, {'N', 6},
                                      {'N', 58}, {'N', 8}, {'N', 56}, {'N', 10}, {'N', 54}};
    for (int32_t character : {0, 1}) {
        SCOPED_TRACE(character);
        varnak::resetRand();
        Lcg lcg;
        PlayerShip* s = ship(character, 1, 4);
        s->frame = 1;  // guns A (58, -17) and B (60, 20)
        fire(*s, EventMainWeapon);
        const auto shots = objects(playerShotList);
        const std::vector<Shot>& want = character == 0 ? first : second;
        ASSERT_EQ(shots.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            const Shot& w = want[i];
            // The second ship's spread leaves 40 pixels ahead of it, at 340, not 60 ahead as its
            // rapid shots do.
            const float x = w.gun == 'A' ? 358 : w.gun == 'B' ? 360 : 340;
            const float y = w.gun == 'A' ? 183 : w.gun == 'B' ? 220 : 200;
            EXPECT_EQ(shots[i]->x, x) << i;
            EXPECT_EQ(shots[i]->y, y) << i;
            EXPECT_EQ(shots[i]->vx, directionVx[w.direction][8]) << i;
            EXPECT_EQ(shots[i]->vy, directionVy[w.direction][8]) << i;
            EXPECT_EQ(shots[i]->frame, lcg.next() % 2) << i;
            EXPECT_EQ(shots[i]->life, 2);
        }
        // The flashes come after the shots and draw their variant last.
        for (GameObject* f : objects(frontEffectList)) EXPECT_EQ(f->frame, lcg.next() % 2 == 0 ? 2 : 6);
        clearObjectLists();
        deletePlayerProfiles();
    }
}

TEST_F(WeaponFire, LaserLifeAndSpeedGrowWithTheLevel) {
    // Life stops growing at level 3, where it reaches 30. Speed holds at 10 for levels 1 to 3 and
    // jumps to 16 at level 4, so each level still changes at least one of the two, except from 2
    // to 3, where only life rises, and from 3 to 4, where only speed does.
    const int32_t life[5] = {15, 20, 25, 30, 30};
    const float speed[5] = {8, 10, 10, 10, 16};
    for (int32_t character : {0, 1})
        for (int32_t level = 0; level <= 4; ++level) {
            SCOPED_TRACE(testing::Message() << character << " " << level);
            varnak::resetRand();
            Lcg lcg;
            PlayerShip* s = ship(character, 2, level);
            s->frame = 0;  // guns (60, 26) and (60, -26)
            fire(*s, EventMainWeapon);
            const auto shots = objects(playerShotList);
            const std::vector<std::pair<float, float>> at =
                character == 0 ? std::vector<std::pair<float, float>>{{360, 226}, {360, 174}}
                               : std::vector<std::pair<float, float>>{{340, 200}};
            ASSERT_EQ(shots.size(), at.size());
            for (size_t i = 0; i < at.size(); ++i) {
                // The cast is unchecked and needed to reach level; it holds because a laser volley
                // puts nothing but LaserShot objects into this list.
                auto* laser = static_cast<LaserShot*>(shots[i]);
                EXPECT_EQ(laser->x, at[i].first);
                // The offset runs from -5 to 4 and is drawn before the frame, shot by shot.
                EXPECT_EQ(laser->y, at[i].second + float(lcg.next() % 10 - 5));
                EXPECT_EQ(laser->frame, lcg.next() % 2);
                EXPECT_EQ(laser->level, level);
                EXPECT_EQ(laser->life, life[level]);
                EXPECT_EQ(laser->vx, speed[level]);
                EXPECT_EQ(laser->vy, 0);
            }
            const auto flashes = objects(frontEffectList);
            ASSERT_EQ(flashes.size(), at.size());
            // The flash sits 10 pixels ahead of the muzzle, 360 + 10 or 340 + 10. Its frame is
            // fixed at 5, so it draws no number.
            EXPECT_EQ(flashes[0]->x, character == 0 ? 370 : 350);
            EXPECT_EQ(flashes[0]->vx, -2);
            EXPECT_EQ(flashes[0]->frame, 5);
            clearObjectLists();
            deletePlayerProfiles();
        }
}

TEST_F(WeaponFire, TheSoundIsPannedByTheShipsXTruncated) {
    // -0.9 truncates to 0 (pan -8960); rounding would give -1.
    PlayerShip* s = ship(0, 1, 0, 1, -0.9f, 200);
    fire(*s, EventMainWeapon);
    EXPECT_EQ(pan(11), -8960);
    // 330.99 counts as 330, and (330 - 320) * 28 = 280; rounding to 331 would give 308.
    s->x = 330.99f;
    fire(*s, EventMainWeapon);
    EXPECT_EQ(pan(11), 280);
    EXPECT_EQ(plays(11), 2);
}

TEST_F(WeaponFire, OnlyAShipWithOneOfTheThreeWeaponsFires) {
    // Weapon 3 is the first number past the three weapons, and -1 below is the one before them.
    PlayerShip* s = ship(0, 3, 0);
    EXPECT_EQ(fire(*s, EventMainWeapon), 0u);
    s->weapon = -1;
    fire(*s, EventMainWeapon);
    // The kind alone must not be enough to fire: a plain GameObject lacks the weapon and profile
    // of a PlayerShip, so the event has to leave it alone.
    GameObject stranger;
    stranger.kind = KindPlayerShip1;  // a ship's kind, but no ship
    fire(stranger, EventMainWeapon);
    fire(stranger, EventChargedShot);
    EXPECT_EQ(count(playerShotList) + count(frontEffectList), 0);
    EXPECT_EQ(totalPlays(), 0);
}

TEST_F(WeaponFire, MainVolleyOfEvent4ComesBeforeTheSubWeapon) {
    // A local struct cannot use the test's automatic variables, so the record is static, and it is
    // cleared because it would keep its entries if the test ran again in the same process.
    static std::vector<int> seen;
    seen.clear();
    struct Makers : EventMakers {
        void subWeapon(GameObject&) override { seen.push_back(count(playerShotList)); }
    };
    useTestMakers<Makers>();
    PlayerShip* s = ship(1, 1, 0);
    fire(*s, EventBothWeapons);
    // A single 3 proves two things: the sub-weapon was asked for once, and the second ship's three
    // level 0 spread shots were already in the list.
    EXPECT_EQ(seen, std::vector<int>{3});
}

TEST_F(WeaponFire, ChargedBurstIsOneShotAndItsBlast) {
    for (int32_t character : {0, 1}) {
        SCOPED_TRACE(character);
        varnak::resetRand();
        Lcg lcg;
        PlayerShip* s = ship(character, 2, 4, 1, 250.5f, 150);
        // The two draws are the shot's height, -10 to 9 pixels off the ship's, and then its frame.
        // Both ships give the same result, and the laser at level 4 has no influence on the
        // burst's life or speed.
        EXPECT_EQ(fire(*s, EventChargedShot), 2u);
        EXPECT_EQ(plays(6), 1);
        EXPECT_EQ(pan(6), (250 - 320) * 28);
        const auto shots = objects(playerShotList);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0]->kind, KindBurstShot);
        EXPECT_EQ(shots[0]->frames, entry(3));
        EXPECT_EQ(shots[0]->x, 290.5f);
        EXPECT_EQ(shots[0]->y, 150 + float(lcg.next() % 20 - 10));
        EXPECT_EQ(shots[0]->frame, lcg.next() % 2);
        EXPECT_EQ(shots[0]->vx, 40);
        EXPECT_EQ(shots[0]->vy, 0);
        EXPECT_EQ(shots[0]->life, 5);
        EXPECT_EQ(shots[0]->owner, 1);
        const auto blast = objects(frontEffectList);
        ASSERT_EQ(blast.size(), 1u);
        EXPECT_EQ(blast[0]->kind, EffectKindBurstMuzzle);
        EXPECT_EQ(blast[0]->frames, entry(3));
        EXPECT_EQ(blast[0]->x, 250.5f + 50 + 30);
        EXPECT_EQ(blast[0]->y, 150);
        EXPECT_EQ(blast[0]->vx, -10);
        EXPECT_EQ(blast[0]->frame, 9);
        clearObjectLists();
        deletePlayerProfiles();
        buffers_[6].plays = 0;
    }
}

// The ship's own update raises the event and the update pass carries it
// out: held fire leaves four rapid shots of player 2 and, behind them, the
// two missiles of its sub-weapon.
TEST_F(WeaponFire, HeldFireOnAShipFillsThePlayerShotList) {
    PlayerShip* s = ship(0, 0, 0, 2);
    HeadlessGame::hold(platform::DikZ);  // player 2's fire
    updateList(playerList);
    EXPECT_EQ(s->state, EventBothWeapons);
    const auto shots = objects(playerShotList);
    ASSERT_EQ(shots.size(), 6u);
    for (size_t i = 0; i < shots.size(); ++i) {
        // The list keeps creation order, so the first four places show that the main volley came
        // before the sub-weapon's missiles.
        EXPECT_EQ(shots[i]->kind, i < 4 ? uint16_t(KindRapidShot) : uint16_t(KindStraightMissile));
        EXPECT_EQ(shots[i]->owner, 2);
    }
    EXPECT_EQ(plays(5), 1);
    EXPECT_EQ(plays(19), 1);
}

}  // namespace
}  // namespace behaviours_test
