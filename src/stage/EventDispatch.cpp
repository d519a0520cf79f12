/*
 * Turns an event code into its consequences: new shots, missiles, smoke and explosions, a sound,
 * or a call of a weapon or destruction routine. dispatchEvent picks the case, small helpers work
 * out positions, velocities and random draws, and objects are created through the EventMakers
 * object that eventMakers() answers, so one replacement there redirects them. The new objects join
 * the global lists that the update pass walks. Random numbers come from one shared generator, so
 * the order of the draws is part of the behaviour.
 */
#include "stage/EventDispatch.h"

#include <cstdint>

#include "audio_input/Sound.h"
#include "behaviours/Banner.h"
#include "behaviours/Destruction.h"
#include "behaviours/Effect.h"
#include "behaviours/HomingMissile.h"
#include "behaviours/SubWeaponFire.h"
#include "behaviours/WeaponFire.h"
#include "objects/BossParts.h"
#include "objects/Enemies.h"
#include "objects/EnemyShots.h"
#include "objects/ObjectHelpers.h"
#include "objects/Particles.h"
#include "objects/PlayerProfile.h"
#include "objects/Random.h"
#include "state/GameState.h"

namespace {

// The heading (0 to 63) an after-image copies from its missile.
int32_t headingOf(const GameObject& missile) {
    // The two missile classes are asked in turn for their own heading member; an object of neither
    // class gives heading 0.
    if (const auto* m = dynamic_cast<const EnemyMissile*>(&missile)) return m->heading;
    if (const auto* m = dynamic_cast<const HomingMissile*>(&missile)) return m->heading;
    return 0;
}

}  // namespace

void EventMakers::mainWeapon(GameObject& ship) { fireMainWeapon(ship); }
void EventMakers::subWeapon(GameObject& ship) { fireSubWeapon(ship); }
void EventMakers::chargedBurst(GameObject& ship) { fireChargedBurst(ship); }
void EventMakers::destroy(GameObject& object, uint16_t kind) { destroyObject(object, kind); }

// The makers hand back the new object, but the events mostly ignore the answer: the object lives
// on in the list it joins, and updateList unlinks and deletes it once its state is StateRemove.
GameObject* EventMakers::flare(GameObject& owner, const SpriteFrame* f, GameObject* list) {
    return new Flare(owner, f, list);
}
GameObject* EventMakers::explosion(float x, float y, float vx, float vy, uint16_t kind, const SpriteFrame* f,
                                   GameObject* list) {
    return new Explosion(x, y, vx, vy, kind, f, list);
}
GameObject* EventMakers::smoke(float x, float y, float vx, float vy, uint16_t kind, const SpriteFrame* f,
                               GameObject* list) {
    return new Smoke(x, y, vx, vy, kind, f, list);
}
GameObject* EventMakers::spark(float x, float y, float vx, float vy, float gravity, int32_t frame, const SpriteFrame* f,
                               GameObject* list) {
    return new Spark(x, y, vx, vy, gravity, frame, f, list);
}
GameObject* EventMakers::exhaust(GameObject& source, uint16_t kind, const SpriteFrame* f, GameObject* list) {
    return new Exhaust(source, kind, f, list);
}
GameObject* EventMakers::afterimage(GameObject& source, uint16_t kind, const SpriteFrame* f, GameObject* list) {
    return new Afterimage(source, headingOf(source), kind, f, list);
}
GameObject* EventMakers::aimedBullet(float x, float y, uint16_t kind, GameObject* targets, int32_t selector,
                                     const SpriteFrame* f, GameObject* list, int32_t speedIndex) {
    return new EnemyBullet(x, y, kind, targets, selector, f, list, speedIndex);
}
GameObject* EventMakers::directionBullet(float x, float y, uint16_t kind, int32_t direction, const SpriteFrame* f,
                                         GameObject* list, int32_t speedIndex) {
    // Same class as in aimedBullet, but a different constructor: a direction follows the kind
    // here, a target list and selector there.
    return new EnemyBullet(x, y, kind, direction, f, list, speedIndex);
}
GameObject* EventMakers::enemyMissile(float x, float y, uint16_t kind, int32_t direction, const SpriteFrame* f,
                                      GameObject* targets, int32_t selector, GameObject* list, int32_t aimPeriod,
                                      int32_t turnPeriod, int32_t speedIndex) {
    return new EnemyMissile(x, y, kind, direction, f, targets, selector, list, aimPeriod, turnPeriod, speedIndex);
}
GameObject* EventMakers::dropper(float x, float y, float vx, const SpriteFrame* f, GameObject* list) {
    return makeDropper(x, y, vx, f, list);
}
GameObject* EventMakers::effect(float x, float y, uint16_t kind, const SpriteFrame* f, GameObject* list) {
    return makeEffect(x, y, kind, f, list);
}
GameObject* EventMakers::banner(uint16_t kind, const SpriteFrame* f, GameObject* list) {
    return makeBanner(kind, f, list);
}
GameObject* EventMakers::homingMissile(GameObject& source, float vx, float vy, uint16_t kind, const SpriteFrame* f,
                                       GameObject* targets, int32_t choice, GameObject* list, int32_t aimPeriod,
                                       int32_t turnPeriod, int32_t speedIndex) {
    return new HomingMissile(source, vx, vy, kind, f, targets, choice, list, aimPeriod, turnPeriod, speedIndex);
}
Muzzle EventMakers::muzzle(const GameObject& sniper) { return sniperMuzzle(sniper); }
int32_t EventMakers::gunDirection(const GameObject& carrier) { return carrierGunDirection(carrier); }
int32_t EventMakers::selector(const GameObject& bossPart) { return bossSelector(bossPart); }

namespace {

EventMakers gameMakers;
// Never null: it starts at the game's own makers, and useEventMakers turns a null argument back
// into them, so eventMakers() needs no check. It does not own what it points to.
EventMakers* currentMakers = &gameMakers;

}  // namespace

EventMakers& eventMakers() { return *currentMakers; }
void useEventMakers(EventMakers* makers) { currentMakers = makers ? makers : &gameMakers; }

namespace {

// The flare of a dash or the entry: behind the ship while it is banked
// (frames 0 to 3), in front of it while it spins.
void dashFlare(GameObject& s) {
    playSoundFrom(SoundDash, s);
    eventMakers().flare(s, entry(SequenceFlare), s.frame <= 3 ? backEffectList : frontEffectList);
}

// Five explosions behind and one in front, each with a random velocity of
// the given reach (vy drawn first).
void explosionBurst(GameObject& s, int32_t reach, SequenceEntry sequence) {
    for (int i = 0; i < 6; ++i) {
        // The range is 2 * reach + 1 wide and starts at -reach to centre it on zero: a reach of 15
        // asks for 31 values from -15, which ends at 15.
        const float vy = spread(2 * reach + 1, -reach);
        const float vx = spread(2 * reach + 1, -reach);
        eventMakers().explosion(s.x, s.y, vx, vy, uint16_t(KindExplosion), entry(sequence),
                                i < 5 ? backEffectList : frontEffectList);
    }
}

// A puff of the large smoke at a random point around the source,
// x in reachX pixels from offsetX, y in reachY from offsetY, drifting left;
// vx, y and x are drawn in that order.
void largeSmoke(const GameObject& s, GameObject* list, int32_t reachX, int32_t offsetX, int32_t reachY,
                int32_t offsetY) {
    // Three separate statements, because C++ leaves the evaluation order of call arguments open;
    // drawn inside the call, the same random sequence could give different puffs. The remainder is
    // at most 9, so vx lies between 0 and -9.
    const float vx = float(-(varnak::rand() % 10));
    const float y = s.y + spread(reachY, offsetY);
    const float x = s.x + spread(reachX, offsetX);
    eventMakers().smoke(x, y, vx, 0.0f, uint16_t(KindSmokeLarge), entry(SequenceSmoke), list);
}

// The same puff in front of or behind, drawn before the rest.
void largeSmokeEitherSide(const GameObject& s) {
    GameObject* list = varnak::rand() % 2 ? backEffectList : frontEffectList;
    largeSmoke(s, list, 250, -120, 120, -60);
}

// The Carrier smokes more the more damage it has taken.
void damageSmoke(const GameObject& s) {
    // Wide, so a life far below zero cannot overflow the difference.
    const int64_t damage = 2000 - int64_t(s.life);
    if (damage < 256) return;
    // One puff for each started group of four 256-point steps of damage. A life of 1000 gives 1000
    // >> 8 = 3, so one puff; a life of 0 gives 2000 >> 8 = 7, so k takes 0 and 4 and two puffs
    // appear.
    for (int64_t k = 0; k < ((2000 - int64_t(s.life)) >> 8); k += 4) largeSmokeEitherSide(s);
}

// A falling wreck's cloud.
void wreckCloud(const GameObject& s) {
    GameObject* const lists[4] = {backEffectList, frontEffectList, backEffectList, frontEffectList};
    for (GameObject* list : lists) {
        const float y = s.y + spread(128, -64);
        const float x = s.x + spread(128, -64);
        // The smoke drifts against the fall at 1/32 of its speed: a wreck with vy 32 leaves puffs
        // with vy -1. The four puffs alternate between the back and front lists, so the cloud
        // surrounds the wreck.
        eventMakers().smoke(x, y, s.vx * -0.03125f, s.vy * -0.03125f, uint16_t(KindSmoke), entry(SequenceSmoke), list);
    }
    for (int i = 0; i < 5; ++i) largeSmokeEitherSide(s);
}

// An aimed bullet at the first ship and its muzzle flash at the same point.
void aimedShot(float x, float y, uint16_t kind, int32_t selector, int32_t speed, uint16_t flash) {
    // The ship list and the selector are only passed on; choosing the target from them is left to
    // the bullet.
    eventMakers().aimedBullet(x, y, kind, playerList, selector, entry(SequenceEnemyShot), enemyShotList, speed);
    eventMakers().effect(x, y, flash, entry(SequenceEnemyShot), frontEffectList);
}

// A bullet in a fixed direction and its muzzle flash at the same point.
void directionShot(float x, float y, uint16_t kind, int32_t direction, int32_t speed, uint16_t flash) {
    eventMakers().directionBullet(x, y, kind, direction, entry(SequenceEnemyShot), enemyShotList, speed);
    eventMakers().effect(x, y, flash, entry(SequenceEnemyShot), frontEffectList);
}

// The core's and the head's ring of eight bullets turned by a random step.
void bulletRing(float x, float y) {
    const int32_t r = varnak::rand() % 8;
    // Headings run from 0 to 63, so steps of 8 give eight evenly spaced bullets for each r from 0
    // to 7. With r = 5 they are 5, 13, 21 and so on to 61; with r = 7 the last is 63, which is why
    // the bound is inclusive.
    for (int32_t d = r; d <= 63; d += 8)
        eventMakers().directionBullet(x, y, uint16_t(KindRoundBullet), d, entry(SequenceEnemyShot), enemyShotList,
                                      int32_t(2));
    eventMakers().effect(x, y, uint16_t(EffectKindEnemyFlash), entry(SequenceEnemyShot), frontEffectList);
}

int32_t selectorOf(const GameObject& s) { return eventMakers().selector(s); }

void enemyMissile(float x, float y, uint16_t kind, int32_t direction, SequenceEntry sequence, int32_t selector,
                  GameObject* list, int32_t aim, int32_t turn, int32_t speed) {
    // The targets are always the ships, while the list the missile joins differs by caller. That
    // list decides what can hit it: collideLists runs enemyList and upperEnemyList against the
    // player's shots, but enemyShotList only against the ships.
    eventMakers().enemyMissile(x, y, kind, direction, entry(sequence), playerList, selector, list, aim, turn, speed);
}

// The count-down of a player ran out. That player's profile goes;
// with no player left who can still play, the game-over banner starts. A
// player who lost the last life without continues keeps a record with
// negative lives, and that record must not hold the game open.
void continueRanOut(const GameObject& s) {
    // Clamped to 0 to 2 so that a bad count cannot index past the two profiles.
    const int32_t players = game.playerCount < 0 ? 0 : game.playerCount > 2 ? 2 : game.playerCount;
    for (int32_t i = 0; i < players; ++i)
        if (playerProfile[i] && playerProfile[i]->playerNumber == s.owner) givePlayerUp(i);
    // Runs after the profiles were given up, so the player who just ran out no longer counts. Zero
    // lives still means able to play; only negative lives without continues, or an empty slot, let
    // the banner through.
    for (int32_t i = 0; i < players; ++i) {
        const PlayerProfile* p = playerProfile[i].get();
        if (p && (p->lives >= 0 || p->continues > 0)) return;
    }
    raiseGameOverBanner();
}

// A boss part's wreck smokes now and then.
void wreckSmoke(const GameObject& s) {
    switch (s.kind) {
    case KindBossCore:
        // Drawn inside each case, so a wreck of a kind that does not smoke takes no random number.
        // Smoke comes in about one call out of four.
        if (varnak::rand() % 4 != 0) return;
        largeSmoke(s, backEffectList, 250, -120, 120, -60);
        largeSmoke(s, frontEffectList, 250, -120, 120, -60);
        return;
    case KindBossGunRear:
    case KindBossGunFront:
        if (varnak::rand() % 4 != 0) return;
        eventMakers().smoke(s.x, s.y, float(-(varnak::rand() % 10)), 0.0f, uint16_t(KindSmokeLarge),
                            entry(SequenceSmoke), frontEffectList);
        return;
    case KindBossArm:
    case KindBossHead:
        if (varnak::rand() % 4 != 0) return;
        // The x range is 144 wide from -120, so these puffs lie mostly to the left of the part's
        // position, unlike the core's wider and nearly centred range of 250.
        largeSmoke(s, backEffectList, 144, -120, 160, -60);
        largeSmoke(s, frontEffectList, 144, -120, 160, -60);
        return;
    default: return;  // the joint and every other kind stay clean
    }
}

}  // namespace

// updateList calls this right after an object's update, with its state word as the code, and reads
// the object again afterwards to see whether to remove it, so a case must not delete s. No case
// here writes the state either: a code that stays in place is carried out again at the next step.
// Of the lists filled here, backEffectList is updated first in objectStep, so effects that enemies
// or shots add to it wait for the next step, while those in frontEffectList are updated in the
// same one.
void dispatchEvent(GameObject& s, uint16_t code) {
    switch (code) {
    case EventMainWeapon: eventMakers().mainWeapon(s); return;
    case EventSubWeapon: eventMakers().subWeapon(s); return;
    case EventBothWeapons:
        eventMakers().mainWeapon(s);
        eventMakers().subWeapon(s);
        return;
    case EventEntryBurst:
    case EventDashBurst: dashFlare(s); return;
    case EventExplosionBurst: explosionBurst(s, 15, SequenceExplosion); return;
    case EventMissileExhaust:
    case EventBombSmoke:
        eventMakers().exhaust(s, uint16_t(KindShipExhaust), entry(SequenceExhaust), backEffectList);
        return;
    case EventEnemyMissileExhaust:
        eventMakers().exhaust(s, uint16_t(KindMissileExhaust), entry(SequenceExhaust), backEffectList);
        return;
    case EventExplosionBurstSmall: explosionBurst(s, 8, SequenceExplosion); return;
    // Same reach of 8 as the small burst; only the sprite sequence differs.
    case EventExplosionBurstLarge: explosionBurst(s, 8, SequenceMissileExplosion); return;
    case EventDebrisSmoke:
        eventMakers().smoke(s.x, s.y, s.vx * -0.03125f, s.vy * -0.03125f, uint16_t(KindSmoke), entry(SequenceSmoke),
                            backEffectList);
        return;
    case EventDebrisLanding:
        // The sound belongs to debris alone, but the explosion appears for whichever object sends
        // this code. It moves 2 to the left relative to the source.
        if (s.kind == KindDebris) playSoundFrom(SoundExplosionMedium, s);
        eventMakers().explosion(s.x, s.y, s.vx - 2, s.vy, uint16_t(KindExplosion), entry(SequenceExplosion),
                                frontEffectList);
        return;
    case EventBomb: {
        // The bomb; the ship has already counted it off.
        const int32_t choice = varnak::rand() % 15;
        // After the launch velocity (10, -1) come the bomb's targets, with a choice from 0 to 14,
        // and at the end an aim period of 1, a turn period of 1 and speed index 5.
        eventMakers().homingMissile(s, 10.0f, -1.0f, uint16_t(KindBomb), entry(SequenceBomb), enemyList, choice,
                                    frontEffectList, int32_t(1), int32_t(1), int32_t(5));
        return;
    }
    case EventFighterShot: {
        const int32_t selector = varnak::rand() % 2 + 1;
        aimedShot(s.x, s.y, KindRoundBullet, selector, 2, EffectKindEnemyFlash);
        return;
    }
    case EventGunboatShot:
        // 15 and 47 are 32 apart, half of the 64 headings, so the two shots go in opposite
        // directions. A vy of exactly 0 takes 47. No muzzle flash is made here.
        eventMakers().directionBullet(s.x, s.y, uint16_t(KindRoundBullet), s.vy < 0 ? 15 : 47, entry(SequenceEnemyShot),
                                      enemyShotList, int32_t(1));
        return;
    case EventBurstSpark: {
        // Frames 2 to 5. The vertical range is 7 wide from -4, so it leans to negative values, and
        // the spark moves against the source at an eighth of its horizontal speed.
        const int32_t frame = varnak::rand() % 4 + 2;
        const float vy = spread(7, -4);
        eventMakers().spark(s.x, s.y, s.vx * -0.125f, vy, 0.0f, frame, entry(SequenceBurst), backEffectList);
        return;
    }
    case EventChargedShot: eventMakers().chargedBurst(s); return;
    case EventMissileTrail:
        eventMakers().afterimage(s, uint16_t(KindShipAfterimage), entry(SequenceEnergyBolt), backEffectList);
        return;
    case EventFastMissileTrail:
        eventMakers().afterimage(s, uint16_t(KindMissileAfterimage), entry(SequenceEnergyBolt), frontEffectList);
        return;
    case EventCruiserTwinShot: {
        // Both bullets first, each with its own selector, then both flashes.
        for (const float dy : {-9.0f, 9.0f}) {
            const int32_t selector = varnak::rand() % 2 + 1;
            eventMakers().aimedBullet(s.x - 8, s.y + dy, uint16_t(KindSmallBullet), playerList, selector,
                                      entry(SequenceEnemyShot), enemyShotList, int32_t(3));
        }
        for (const float dy : {-9.0f, 9.0f})
            eventMakers().effect(s.x - 8, s.y + dy, uint16_t(EffectKindEnemyFlashMid), entry(SequenceEnemyShot),
                                 frontEffectList);
        return;
    }
    case EventCruiserMissiles:
        // Two mirrored pairs around heading 0: with 64 headings, 56 is 8 the other way round and
        // 52 is 12. These missiles join enemyList, so the player's shots can hit them.
        for (const int32_t direction : {8, 56, 12, 52})
            enemyMissile(s.x, s.y, KindEnemyMissile, direction, SequenceEnemyMissile, 1, enemyList, 15, 2, 2);
        return;
    case EventCruiserBeam: directionShot(s.x - 55, s.y + 11, KindBeamBullet, 0, 10, EffectKindEnemyFlashBig); return;
    case EventSniperShot: {
        // Offset and direction come from one call, so the bullet leaves from the point that
        // matches its direction.
        const Muzzle m = eventMakers().muzzle(s);
        directionShot(s.x + m.dx, s.y + m.dy, KindSmallBullet, m.direction, 4, EffectKindEnemyFlashMid);
        return;
    }
    case EventCarrierDropper:
        playSoundFrom(SoundDropper, s);
        // Joins enemyList rather than the shot list, which puts it in the collision passes against
        // both the ships and the player's shots.
        eventMakers().dropper(s.x + 30, s.y + 20, s.vx, entry(SequenceEnemyShot), enemyList);
        return;
    case EventCarrierGunShot:
        directionShot(s.x + 60, s.y - 21, KindSmallBullet, eventMakers().gunDirection(s), 3, EffectKindEnemyFlashMid);
        return;
    case EventCarrierBulletRing:
        // Sixteen bullets, headings 0, 4 and so on to 60, without the random turn that bulletRing
        // gives its eight.
        for (int32_t d = 0; d < 64; d += 4)
            eventMakers().directionBullet(s.x + 97, s.y + 16, uint16_t(KindRoundBullet), d, entry(SequenceEnemyShot),
                                          enemyShotList, int32_t(2));
        eventMakers().effect(s.x + 97, s.y + 16, uint16_t(EffectKindEnemyFlash), entry(SequenceEnemyShot),
                             frontEffectList);
        return;
    case EventCarrierBlast:
        playSoundFrom(SoundExplosionLarge, s);
        eventMakers().explosion(s.x, s.y, s.vx - 2, s.vy, uint16_t(KindExplosionSmall), entry(SequenceExplosion),
                                frontEffectList);
        return;
    case EventCarrierSmoke: damageSmoke(s); return;
    case EventWreckCloud: wreckCloud(s); return;
    case EventLaserSpark: {
        const float y = s.y + spread(7, -3);
        // The spark joins playerShotList, and creditKill reads the owner of whatever hits, so it
        // takes over the player number of its source. The test allows for a maker that answers
        // null.
        if (GameObject* e =
                eventMakers().effect(s.x + 32, y, uint16_t(EffectKindLaserSpark), entry(SequenceLaser), playerShotList))
            e->owner = s.owner;
        return;
    }
    case EventContinueRanOut: continueRanOut(s); return;
    case EventCoreBulletRing: bulletRing(s.x + 52, s.y - 6); return;
    case EventGunShot: aimedShot(s.x, s.y, KindSmallBullet, selectorOf(s), 3, EffectKindEnemyFlashMid); return;
    case EventArmShot:
        aimedShot(s.x - 16, s.y - 60, KindSmallBullet, selectorOf(s), 4, EffectKindEnemyFlashMid);
        return;
    // The ring, the head's shot and its fast shot all leave from (-48, +26); move the three
    // together.
    case EventHeadBulletRing: bulletRing(s.x - 48, s.y + 26); return;
    case EventHeadShot: aimedShot(s.x - 48, s.y + 26, KindRoundBullet, selectorOf(s), 7, EffectKindEnemyFlash); return;
    case EventHeadMissiles:
        // One missile for each of the selectors 1 and 2, with headings 34 and 38, just past the
        // half turn at 32.
        enemyMissile(s.x + 12, s.y - 10, KindEnemyMissile, 34, SequenceEnemyMissile, 1, upperEnemyList, 15, 2, 2);
        enemyMissile(s.x + 1, s.y - 16, KindEnemyMissile, 38, SequenceEnemyMissile, 2, upperEnemyList, 15, 2, 2);
        return;
    case EventHeadFastShot:
        aimedShot(s.x - 48, s.y + 26, KindRoundBullet, selectorOf(s), 8, EffectKindEnemyFlash);
        return;
    case EventHeadFastMissile: {
        // This selector is 0 or 1, while the fighter and cruiser shots draw 1 or 2. It is drawn
        // before the direction, in its own statement, to keep the order fixed.
        const int32_t selector = varnak::rand() % 2;
        const int32_t direction = varnak::rand() % 64;
        // Aims and turns with periods of 1, against 15 and 2 for the other enemy missiles. In
        // enemyShotList it meets only the ships, so the player's shots pass it by.
        enemyMissile(s.x - 61, s.y + 15, KindFastMissile, direction, SequenceEnergyBolt, selector, enemyShotList, 1, 1,
                     10);
        return;
    }
    case StateDying: eventMakers().destroy(s, s.kind); return;
    case StateWreck: wreckSmoke(s); return;
    default: return;
    }
}

// Both banners go to overlayList, which objectStep updates last and drawObjects draws last, so
// they appear over the other objects.
void raiseGameOverBanner() { eventMakers().banner(KindBannerGameOver, entry(SequenceBanner), overlayList); }

void raiseStageStartBanner() { eventMakers().banner(KindBannerStageStart, entry(SequenceBanner), overlayList); }
