#include "behaviours/Destruction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "audio_input/Sound.h"
#include "behaviours/DestructionPlayer.h"
#include "objects/Enemies.h"
#include "objects/EnemyShots.h"
#include "objects/ObjectHelpers.h"
#include "objects/Particles.h"
#include "objects/PlayerProfile.h"
#include "objects/Random.h"
#include "state/GameState.h"

namespace {

struct Points {
    uint16_t kind;
    int32_t points;
};
// The harder the enemy, the more it is worth. Keep the README's table in
// step with this one.
constexpr Points pointTable[] = {
    {KindFighter, 100},      {KindWeaver, 100},        {KindDart, 150},        {KindGunboat, 200},
    {KindDropper, 300},      {KindSniper, 500},        {KindItemCarrier, 500}, {KindCruiser, 2000},
    {KindCarrier, 10000},    {KindEnemyMissile, 50},   {KindFastMissile, 50},  {KindBossCore, 5000},
    {KindBossGunRear, 5000}, {KindBossGunFront, 5000}, {KindBossArm, 5000},    {KindBossHead, 50000},
};

// The record of the player who scored: the one with that player number, or
// in a one-player game the one record there is.
PlayerProfile* scorer(int32_t player) {
    if (player != 1 && player != 2) return nullptr;
    for (auto& profile : playerProfile)
        if (profile && profile->playerNumber == player) return profile.get();
    if (game.playerCount == 1 && playerProfile[0]) return playerProfile[0].get();
    return nullptr;
}

void award(const GameObject& o, uint16_t kind) {
    const int32_t points = pointsFor(kind);
    PlayerProfile* profile = points > 0 ? scorer(o.lastHitBy) : nullptr;
    if (!profile) return;
    // The panel shows ten digits; the score stops at the largest it can hold.
    profile->score = int32_t(std::min<int64_t>(int64_t(profile->score) + points, INT32_MAX));
}

// Blast-off E(k, s): one explosion carried along a little behind the object.
void blastOff(const GameObject& o, uint16_t explosionKind, SequenceEntry sequence) {
    new Explosion(o.x, o.y, o.vx - 2, o.vy, explosionKind, entry(sequence), frontEffectList);
}

// Fragment shower D(k, s): ten explosions flying apart behind everything.
void fragments(const GameObject& o, uint16_t explosionKind, SequenceEntry sequence) {
    for (int i = 0; i < 10; ++i) {
        const float vy = spread(9, -5);
        const float vx = spread(9, -5);
        new Explosion(o.x, o.y, vx, vy, explosionKind, entry(sequence), backEffectList);
    }
}

// The wreck pieces: sparks of four throws (vy drawn before vx) that fall
// with gravity 0.1, and heavy pieces with a set velocity that fall faster
// and smoke.
enum class Throw { Scatter, PopUp, Drop, Wide, Heavy };
struct Piece {
    Throw kind;
    int32_t frame;
    float vx = 0, vy = 0;  // heavy pieces only
};

void wreckPiece(const GameObject& o, const Piece& p, SequenceEntry sequence) {
    if (p.kind == Throw::Heavy) {
        new Debris(o.x, o.y, p.vx, p.vy, 0.5f, p.frame, entry(sequence), backEffectList);
        return;
    }
    float vy = 0, vx = 0;
    switch (p.kind) {
    case Throw::Scatter: vy = spread(10, -5), vx = spread(10, -5); break;
    case Throw::PopUp: vy = spread(3, -10), vx = spread(10, -5); break;
    case Throw::Drop: vy = spread(10, 0), vx = spread(10, -5); break;
    case Throw::Wide: vy = spread(20, -10), vx = spread(20, -10); break;
    case Throw::Heavy: break;
    }
    new Spark(o.x, o.y, vx, vy, 0.1f, p.frame, entry(sequence), backEffectList);
}

void wreck(const GameObject& o, std::initializer_list<Piece> pieces, SequenceEntry sequence) {
    for (const Piece& p : pieces) wreckPiece(o, p, sequence);
}

constexpr Piece S(int32_t f) { return {Throw::Scatter, f}; }
constexpr Piece U(int32_t f) { return {Throw::PopUp, f}; }
constexpr Piece P(int32_t f) { return {Throw::Drop, f}; }
constexpr Piece W(int32_t f) { return {Throw::Wide, f}; }
constexpr Piece H(int32_t f, float vx, float vy) { return {Throw::Heavy, f, vx, vy}; }

// The wreck set of a standard enemy for r = rand() % 10.
void standardWreck(const GameObject& o, uint16_t kind, int32_t r) {
    switch (kind) {
    case KindFighter:
        if (r == 0) return wreck(o, {H(16, -4, 0)}, SequenceFighter);
        if (r == 1) return wreck(o, {U(19), U(21), H(17, -2, 0)}, SequenceFighter);
        if (r == 2) return wreck(o, {P(20), P(22), H(18, 1, -5)}, SequenceFighter);
        return wreck(o, {S(19), S(20), S(21), S(22)}, SequenceFighter);
    case KindDart:
        if (r == 1) return wreck(o, {U(5), U(8), H(3, -2, 0)}, SequenceDart);
        if (r == 2) return wreck(o, {P(5), P(7), H(4, 1, -5)}, SequenceDart);
        return wreck(o, {S(5), S(6), S(7), S(8)}, SequenceDart);
    case KindGunboat:
        // The heavy piece falls toward the side the gunboat was going.
        if (r == 1 || r == 2) return wreck(o, {S(11), S(9), o.vx > 0 ? H(7, 2, 0) : H(3, -2, 0)}, SequenceGunboat);
        return wreck(o, {S(8), S(9), S(10), S(11)}, SequenceGunboat);
    case KindWeaver:
        if (r == 1) return wreck(o, {U(7), H(5, -2, 0)}, SequenceWeaver);
        if (r == 2) return wreck(o, {P(8), H(6, 1, -5)}, SequenceWeaver);
        return wreck(o, {S(7), S(8)}, SequenceWeaver);
    case KindSniper:
        if (r == 0) return wreck(o, {H(8, -4, 0)}, SequenceSniper);
        if (r == 1) return wreck(o, {U(13), U(14), H(9, -2, 0)}, SequenceSniper);
        if (r == 2) return wreck(o, {P(11), P(12), H(10, 1, -5)}, SequenceSniper);
        return wreck(o, {S(11), S(12), S(13), S(14)}, SequenceSniper);
    default: return;
    }
}

void standardDeath(const GameObject& o, uint16_t kind) {
    playSoundFrom(SoundExplosionMedium, o);
    blastOff(o, KindExplosion, SequenceExplosion);
    fragments(o, KindExplosionLong, SequenceExplosion);
    standardWreck(o, kind, varnak::rand() % 10);
}

// A big enemy down: the script waits for one fewer, never fewer than none.
void releaseHold() { game.scriptHold = std::max(game.scriptHold - 1, 0); }

void cruiserDeath(const GameObject& o) {
    playSoundFrom(SoundExplosionLarge, o);
    blastOff(o, KindExplosion, SequenceExplosion);
    for (int i = 0; i < 3; ++i) {
        const float vy = spread(5, -3);
        const float vx = spread(5, -3);
        new Explosion(o.x, o.y, vx, vy, KindExplosion, entry(SequenceExplosion), frontEffectList);
    }
    fragments(o, KindExplosionLong, SequenceExplosion);
    switch (varnak::rand() % 5) {
    case 1: wreck(o, {S(7), S(8), H(6, -2, -3)}, SequenceCruiser); break;
    case 2: wreck(o, {S(7), S(8), H(6, -5, 1)}, SequenceCruiser); break;
    case 3: wreck(o, {S(7), S(8), H(6, -3, 0)}, SequenceCruiser); break;
    default: wreck(o, {W(10), W(7), W(8), W(9)}, SequenceCruiser); break;
    }
    releaseHold();
}

void carrierDeath(const GameObject& o) {
    playSoundFrom(SoundExplosionHuge, o);
    blastOff(o, KindExplosionBurst, SequenceExplosion);
    // The hull's tail falls and bursts on the ground with a white flash.
    new Debris(o.x + 64, o.y, -1, 0, 0.5f, 5, KindDebrisLarge, entry(SequenceCarrier), backEffectList);
    releaseHold();
}

// A bullet shot down leaves a spark drifting back the way it came.
void bulletSpark(const GameObject& o, int32_t frame) {
    new Spark(o.x, o.y, -0.5f * o.vx, -0.5f * o.vy, 0.0f, frame, entry(SequenceEnemyShot), frontEffectList);
}

void dropperDeath(const GameObject& o) {
    playSoundFrom(SoundExplosionLarge, o);
    // In the enemy shots' list, so the blast hurts the players.
    new Blast(o.x, o.y, o.vx - 4, 0, entry(SequenceBlast), enemyShotList);
    new Explosion(o.x, o.y, 0, 0, KindExplosionLarge, entry(SequenceMissileExplosion), frontEffectList);
}

void bossGunDeath(const GameObject& o) {
    playSoundFrom(SoundExplosionMedium, o);
    for (const auto& [vx, vy] : {std::pair{-6.0f, 0.0f}, {-4.0f, -2.0f}, {-5.0f, 1.0f}})
        new Explosion(o.x, o.y, vx, vy, KindExplosion, entry(SequenceExplosion), frontEffectList);
    fragments(o, KindExplosionLong, SequenceExplosion);
}

// The last part: the fight is over. The clock runs again, the screen
// flashes white, and whatever is still on screen goes with the boss.
void bossHeadDeath(const GameObject& o) {
    playSoundFrom(SoundExplosionLarge, o);
    blastOff(o, KindExplosionSmall, SequenceExplosion);
    game.scriptHold = 0;
    game.flashFrames = 10;
    // No player's kill: the clean-up scores nothing.
    for (GameObject* head : {enemyShotList, enemyList, upperEnemyList, spareList}) damageList(head, 100);
}

}  // namespace

int32_t pointsFor(uint16_t kind) {
    for (const Points& p : pointTable)
        if (p.kind == kind) return p.points;
    return 0;
}

void destroyObject(GameObject& o, uint16_t kind) {
    award(o, kind);
    if (kind < KindFighter) return destroyPlayerSide(o, kind);
    switch (kind) {
    case KindFighter:
    case KindDart:
    case KindGunboat:
    case KindWeaver:
    case KindSniper: return standardDeath(o, kind);
    case KindCruiser: return cruiserDeath(o);
    case KindCarrier: return carrierDeath(o);
    case KindRoundBullet: return bulletSpark(o, 4);
    case KindSmallBullet: return bulletSpark(o, 24);
    case KindBeamBullet: playSoundFrom(SoundImpact, o); return bulletSpark(o, 11);
    case KindDropper: return dropperDeath(o);
    case KindBossCore: playSoundFrom(SoundExplosionHuge, o); return blastOff(o, KindExplosionBurst, SequenceExplosion);
    case KindBossGunRear:
    case KindBossGunFront: return bossGunDeath(o);
    case KindBossArm: playSoundFrom(SoundExplosionLarge, o); return blastOff(o, KindExplosionSmall, SequenceExplosion);
    case KindBossHead: return bossHeadDeath(o);
    default: return;  // every other kind leaves nothing behind
    }
}
