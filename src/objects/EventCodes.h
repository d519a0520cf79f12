// The frame events. An update that wants shots, effects or a sound writes
// one of these codes into its state word, and the dispatcher acts on it
// right after the update. The rows follow the dispatcher's table; every
// other value of the state word is no event (see GameObject.h).
#pragma once

#include <cstdint>

enum EventCode : uint16_t {
    EventMainWeapon = 2,
    EventSubWeapon = 3,
    EventBothWeapons = 4,
    EventEntryBurst = 5,
    EventDashBurst = 6,
    EventExplosionBurst = 7,
    EventMissileExhaust = 8,
    EventEnemyMissileExhaust = 9,
    EventExplosionBurstSmall = 10,
    EventExplosionBurstLarge = 11,
    EventDebrisSmoke = 12,
    EventDebrisLanding = 13,
    EventBombSmoke = 14,
    EventBomb = 15,
    EventFighterShot = 16,
    EventGunboatShot = 17,
    EventBurstSpark = 18,
    EventChargedShot = 19,
    EventMissileTrail = 20,
    EventFastMissileTrail = 21,
    EventCruiserTwinShot = 22,
    EventCruiserMissiles = 23,
    EventCruiserBeam = 24,
    EventSniperShot = 25,
    EventCarrierDropper = 26,
    EventCarrierGunShot = 27,
    EventCarrierBulletRing = 28,
    EventCarrierBlast = 29,
    EventCarrierSmoke = 30,
    EventWreckCloud = 31,
    EventLaserSpark = 32,
    EventContinueRanOut = 33,
    EventCoreBulletRing = 34,
    EventGunShot = 35,
    EventArmShot = 36,
    EventHeadBulletRing = 37,
    EventHeadShot = 38,
    EventHeadMissiles = 39,
    EventHeadFastShot = 40,
    EventHeadFastMissile = 41,
};
