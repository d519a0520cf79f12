// Every object kind, in the order of its number. The object system itself
// treats only list heads, the two ships and the pickups specially; every
// other kind belongs to its class, and the destruction routines branch on
// them.
#pragma once

#include <cstdint>

enum : uint16_t {
    KindListHead = 0,
    KindPlayerShip1 = 1,
    KindPlayerShip2 = 2,
    KindRapidShot = 16,
    EffectKindRapidFlash = 17,  // rapid-fire muzzle flash
    EffectKindHitSpark = 18,    // a rapid shot's hit, scattering
    KindFlare = 19,
    KindMote = 20,
    KindExplosion = 21,
    KindExplosionLong = 22,
    KindExplosionBurst = 23,
    KindTurningMissile = 24,
    KindEnemyMissile = 25,
    KindShipExhaust = 26,
    KindMissileExhaust = 27,
    KindExplosionSmall = 28,
    KindExplosionLarge = 29,
    KindSmoke = 30,
    KindSpark = 31,
    KindDebris = 32,
    KindBomb = 33,
    KindBurstShot = 34,
    EffectKindBurstImpact = 35,  // a burst shot's hit, drifting left
    EffectKindBurstMuzzle = 36,  // the charged burst's blast, drawn by its right edge
    KindItemCarrier = 37,
    KindTrailMissile = 38,
    KindShipAfterimage = 39,
    KindFastMissile = 40,
    KindMissileAfterimage = 41,
    KindExplosionDerived = 42,
    KindExplosionLongDerived = 43,
    KindSmokeLarge = 44,
    KindDebrisLarge = 45,
    KindLaserShot = 46,
    EffectKindLaserSpark = 47,   // left behind by a strong laser, fading
    EffectKindLaserFlash = 48,   // laser muzzle flash
    EffectKindLaserImpact = 49,  // laser hit, moving on to the right
    KindSpreadShot = 50,
    EffectKindSpreadFlash = 51,  // spread muzzle and hit flash
    KindStraightMissile = 52,
    KindPickupFirst = 53,
    KindItemRapid = 53,
    KindItemLaser = 54,
    KindItemSpread = 55,
    KindItemSubFirst = 56,
    KindItemSubSecond = 57,
    KindItemSubThird = 58,
    KindItemGauge = 59,
    KindItemPower = 60,
    KindItemBomb = 61,
    KindItemLife = 62,
    KindPickupLast = 68,  // 63 to 68 are pickups with no effect but the sound
    KindBannerGameOver = 70,
    KindBannerStageStart = 71,
    KindBannerContinue = 72,
    KindFighter = 256,
    KindDart = 257,
    KindGunboat = 258,
    KindWeaver = 259,
    KindCruiser = 260,
    KindSniper = 261,
    KindCarrier = 262,
    KindRoundBullet = 266,
    KindSmallBullet = 267,
    KindPlainBullet1 = 268,
    KindPlainBullet2 = 269,
    KindPlainBullet3 = 270,
    KindBeamBullet = 271,
    EffectKindEnemyFlash = 272,  // enemy muzzle flashes, small to large
    EffectKindEnemyFlashMid = 273,
    EffectKindEnemyFlashBig = 277,
    KindDropper = 278,
    KindBlast = 279,
    KindBossCore = 280,
    KindBossGunRear = 281,
    KindBossGunFront = 282,
    KindBossJoint = 283,
    KindBossArm = 284,
    KindBossHead = 285,
};
