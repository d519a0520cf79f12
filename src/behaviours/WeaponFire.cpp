#include "behaviours/WeaponFire.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "audio_input/Sound.h"
#include "behaviours/Effect.h"
#include "behaviours/PlayerShots.h"
#include "objects/ObjectHelpers.h"
#include "objects/PlayerShip.h"

namespace {

// The sound of each main weapon.
constexpr SoundEffect weaponSound[3] = {SoundRapidFire, SoundSpreadFire, SoundLaserFire};
// The spread shots' speed column: 9 pixels a step.
constexpr int32_t SpreadSpeed = 8;

struct Point {
    float x, y;
};

// The two guns of the first ship by its frame, a roll about its long axis:
// they meet in frames 3 and 9 and are furthest apart in 0 and 6.
struct GunPair {
    Point a, b;
};
constexpr GunPair shipOneGuns[12] = {
    {{60, 26}, {60, -26}}, {{58, -17}, {60, 20}}, {{57, -9}, {61, 10}},  {{60, -2}, {60, -2}},
    {{61, -14}, {58, 9}},  {{60, -19}, {57, 15}}, {{60, -27}, {60, 25}}, {{60, 15}, {57, -19}},
    {{61, 9}, {58, -14}},  {{60, -2}, {60, -2}},  {{57, 10}, {61, -9}},  {{58, 20}, {60, -17}},
};

// The ship behind a firing object, or null for anything else.
const PlayerShip* firingShip(const GameObject& object) {
    if (object.kind != KindPlayerShip1 && object.kind != KindPlayerShip2) return nullptr;
    return dynamic_cast<const PlayerShip*>(&object);
}

void flash(Point at, uint16_t effectKind, SequenceEntry sequence) {
    new Effect(at.x + 10, at.y, effectKind, entry(sequence), frontEffectList);
}

// The spread fans of the first ship, one row per power level, each
// direction with the gun it leaves.
struct FanShot {
    bool gunA;
    int32_t direction;
};
constexpr FanShot shipOneFan[5][6] = {
    {{true, 2}, {true, 0}, {true, 62}, {false, 1}, {false, 0}, {false, 63}},
    {{false, 4}, {false, 60}, {true, 3}, {true, 61}},
    {{true, 6}, {true, 58}, {false, 5}, {false, 59}},
    {{false, 8}, {false, 56}, {true, 7}, {true, 57}},
    {{true, 10}, {true, 54}, {false, 9}, {false, 55}},
};
constexpr int32_t shipOneFanSize[5] = {6, 4, 4, 4, 4};
// The second ship's fan: its rows by level.
constexpr int32_t shipTwoFan[5][3] = {{2, 0, 62}, {4, 60}, {6, 58}, {8, 56}, {10, 54}};
constexpr int32_t shipTwoFanSize[5] = {3, 2, 2, 2, 2};

void shipOneVolley(const PlayerShip& ship, int32_t level) {
    const GunPair& guns = shipOneGuns[((ship.frame % 12) + 12) % 12];
    const Point a{ship.x + guns.a.x, ship.y + guns.a.y};
    const Point b{ship.x + guns.b.x, ship.y + guns.b.y};
    switch (ship.weapon) {
    case 0:
        flash(a, EffectKindRapidFlash, SequenceRapidShot);
        flash(b, EffectKindRapidFlash, SequenceRapidShot);
        for (int32_t i = 0; i <= level; ++i)
            for (const Point& gun : {a, a, b, b})
                new RapidShot(gun.x, gun.y, ship, entry(SequenceRapidShot), playerShotList);
        return;
    case 1:
        for (int32_t row = 0; row <= level; ++row)
            for (int32_t i = 0; i < shipOneFanSize[row]; ++i) {
                const FanShot& s = shipOneFan[row][i];
                const Point& gun = s.gunA ? a : b;
                new SpreadShot(gun.x, gun.y, s.direction, SpreadSpeed, ship, entry(SequenceSpreadShot), playerShotList);
            }
        flash(a, EffectKindSpreadFlash, SequenceSpreadShot);
        flash(b, EffectKindSpreadFlash, SequenceSpreadShot);
        return;
    case 2:
        flash(a, EffectKindLaserFlash, SequenceLaser);
        flash(b, EffectKindLaserFlash, SequenceLaser);
        new LaserShot(a.x, a.y, level, ship, entry(SequenceLaser), playerShotList);
        new LaserShot(b.x, b.y, level, ship, entry(SequenceLaser), playerShotList);
        return;
    default: return;
    }
}

// The second ship's single gun on its nose; its shots place themselves.
void shipTwoVolley(const PlayerShip& ship, int32_t level) {
    const Point nose{ship.x + 40, ship.y};  // the flashes sit 10 further on
    switch (ship.weapon) {
    case 0:
        flash(nose, EffectKindRapidFlash, SequenceRapidShot);
        for (int32_t i = 0; i <= level; ++i)
            for (int k = 0; k < 2; ++k) new RapidShot(ship, entry(SequenceRapidShot), playerShotList);
        return;
    case 1:
        for (int32_t row = 0; row <= level; ++row)
            for (int32_t i = 0; i < shipTwoFanSize[row]; ++i)
                new SpreadShot(shipTwoFan[row][i], SpreadSpeed, ship, entry(SequenceSpreadShot), playerShotList);
        flash(nose, EffectKindSpreadFlash, SequenceSpreadShot);
        return;
    case 2:
        flash(nose, EffectKindLaserFlash, SequenceLaser);
        new LaserShot(level, ship, entry(SequenceLaser), playerShotList);
        return;
    default: return;
    }
}

}  // namespace

void fireMainWeapon(GameObject& object) {
    const PlayerShip* ship = firingShip(object);
    if (!ship || ship->weapon < 0 || ship->weapon > 2) return;
    playSoundFrom(weaponSound[ship->weapon], *ship);
    // The ship keeps its level in range; held here too, as the volleys'
    // tables have five rows.
    const int32_t level = std::clamp(ship->power, 0, 4);
    if (ship->kind == KindPlayerShip1) shipOneVolley(*ship, level);
    else shipTwoVolley(*ship, level);
}

void fireChargedBurst(GameObject& object) {
    const PlayerShip* ship = firingShip(object);
    if (!ship) return;
    playSoundFrom(SoundBurst, *ship);
    new BurstShot(*ship, entry(SequenceBurst), playerShotList);
    new Effect(ship->x + 50, ship->y, EffectKindBurstMuzzle, entry(SequenceBurst), frontEffectList);
}
