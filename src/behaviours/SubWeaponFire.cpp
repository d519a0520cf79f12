/*
 * Turns a ship's sub-weapon event into missiles by looking up a constant table. The ship's kind
 * picks the row, its option the column and its optionPower the level, which holds the number of
 * missiles, how each leaves the ship and a speed index. A salvo launches either by velocity or by
 * direction, and its flag decides which HomingMissile constructor fireSubWeapon calls. Within one
 * salvo the missiles differ only in their launch and in their randomly drawn target choice.
 */
#include "behaviours/SubWeaponFire.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "audio_input/Sound.h"
#include "behaviours/HomingMissile.h"
#include "objects/ObjectHelpers.h"
#include "objects/PlayerShip.h"
#include "objects/Random.h"

namespace {

// Sizes each salvo's level array and also bounds optionPower in fireSubWeapon, so table and check
// stay in step.
constexpr int32_t Levels = 5;
// Choices of target: that many steps along the enemy list.
constexpr int32_t TargetChoices = 15;

struct Launch {
    float vx, vy;
};

// One level of one salvo: launch velocities, or directions (0 to 63) when
// the salvo launches by direction.
struct Level {
    // Only the first count entries of the array in use are launched; the rest stay zero.
    int32_t count;
    Launch velocities[6];
    int32_t directions[6];
    int32_t speedIndex;
};

struct Salvo {
    uint16_t kind;
    // Must agree with the builder used for the levels: true reads directions, false reads
    // velocities, and the array that was not filled holds zeros.
    bool byDirection;
    SequenceEntry sequence;
    Level levels[Levels];
};

// The first ship's velocity salvoes sweep back and out, the bigger ones
// with two more forward and two steeper back.
constexpr Launch shipOneTwo[6] = {{-1, -2}, {-1, 2}};
// The count given with such a list must not exceed the pairs written here, as a zero pair would
// launch with no velocity.
constexpr Launch shipOneFour[6] = {{-1, -2}, {-1, 2}, {1, -1}, {1, 1}};
constexpr Launch shipOneSix[6] = {{-1, -2}, {-1, 2}, {1, -1}, {1, 1}, {-3, -3}, {-3, 3}};
constexpr Launch shipTwoTwo[6] = {{-2, -1}, {-2, 1}};
constexpr Launch shipTwoFour[6] = {{-2, -1}, {-2, 1}, {-4, -1.5f}, {-4, 1.5f}};
constexpr Launch shipTwoSix[6] = {{-2, -1}, {-2, 1}, {-6, 2}, {-6, -2}, {-4, -1.5f}, {-4, 1.5f}};
// Direction salvoes fan out behind the ship.
constexpr int32_t fanTwo[6] = {29, 35};
// Direction 32 is straight back, and the pairs mirror around it: 24 and 40 lie 8 to either side,
// 30 and 34 lie 2.
constexpr int32_t fanFour[6] = {24, 30, 34, 40};
constexpr int32_t fanSix[6] = {18, 24, 30, 34, 40, 46};

// An array member cannot be initialised from another array, so the six entries are copied one by
// one.
constexpr Level byVelocity(int32_t count, const Launch (&v)[6], int32_t speed) {
    return {count, {v[0], v[1], v[2], v[3], v[4], v[5]}, {}, speed};
}
constexpr Level byDirection(int32_t count, const int32_t (&d)[6], int32_t speed) {
    return {count, {}, {d[0], d[1], d[2], d[3], d[4], d[5]}, speed};
}

constexpr Salvo trailSalvo = {KindTrailMissile,
                              true,
                              SequenceEnergyBolt,
                              {byDirection(2, fanTwo, 5), byDirection(2, fanTwo, 7), byDirection(4, fanFour, 7),
                               byDirection(4, fanFour, 9), byDirection(6, fanSix, 9)}};

// By ship (0 for the first, 1 for the second) and sub-weapon type 0, 2, 3.
constexpr Salvo salvoes[2][3] = {
    {
        {KindStraightMissile,
         false,
         SequenceHomingMissile,
         {byVelocity(2, shipOneTwo, 6), byVelocity(2, shipOneTwo, 7), byVelocity(4, shipOneFour, 7),
          byVelocity(4, shipOneFour, 8), byVelocity(6, shipOneSix, 9)}},
        {KindTurningMissile,
         false,
         SequenceHomingMissile,
         {byVelocity(2, shipOneTwo, 5), byVelocity(2, shipOneTwo, 7), byVelocity(4, shipOneFour, 7),
          byVelocity(4, shipOneFour, 9), byVelocity(6, shipOneSix, 9)}},
        trailSalvo,
    },
    {
        {KindStraightMissile,
         false,
         SequenceHomingMissile,
         {byVelocity(2, shipTwoTwo, 6), byVelocity(2, shipTwoTwo, 7), byVelocity(4, shipTwoFour, 7),
          byVelocity(4, shipTwoFour, 8), byVelocity(6, shipTwoSix, 8)}},
        {KindTurningMissile,
         true,
         SequenceHomingMissile,
         {byDirection(2, fanTwo, 5), byDirection(2, fanTwo, 7), byDirection(4, fanFour, 7), byDirection(4, fanFour, 9),
          byDirection(6, fanSix, 9)}},
        trailSalvo,
    },
};

}  // namespace

void fireSubWeapon(GameObject& object) {
    if (object.kind != KindPlayerShip1 && object.kind != KindPlayerShip2) return;
    const auto* ship = dynamic_cast<const PlayerShip*>(&object);
    if (!ship) return;
    int32_t type = 0;
    // Closes the gap left by type 1: options 0, 2 and 3 become columns 0, 1 and 2, the order
    // inside salvoes.
    switch (ship->option) {
    case 0: type = 0; break;
    case 2: type = 1; break;
    case 3: type = 2; break;
    default: return;
    }
    playSoundFrom(ship->option == 3 ? SoundTrail : SoundMissiles, *ship);
    if (ship->optionPower < 0 || ship->optionPower >= Levels) return;

    const Salvo& salvo = salvoes[ship->kind == KindPlayerShip1 ? 0 : 1][type];
    const Level& level = salvo.levels[ship->optionPower];
    const SpriteFrame* frames = entry(salvo.sequence);
    for (int32_t i = 0; i < level.count; ++i) {
        // Drawn anew for each missile, 0 to 14, so two missiles of a salvo may get the same
        // choice.
        const int32_t choice = varnak::rand() % TargetChoices;
        if (salvo.byDirection)
            new HomingMissile(*ship, level.directions[i], salvo.kind, frames, enemyList, choice, playerShotList, 1, 1,
                              level.speedIndex);
        else
            new HomingMissile(*ship, level.velocities[i].vx, level.velocities[i].vy, salvo.kind, frames, enemyList,
                              choice, playerShotList, 1, 1, level.speedIndex);
    }
}
