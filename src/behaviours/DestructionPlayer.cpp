#include "behaviours/DestructionPlayer.h"

#include <algorithm>
#include <cmath>

#include "audio_input/Sound.h"
#include "behaviours/Banner.h"
#include "behaviours/Effect.h"
#include "behaviours/HomingMissile.h"
#include "behaviours/PlayerShots.h"
#include "behaviours/PowerUpItem.h"
#include "objects/Enemies.h"
#include "objects/EnemyShots.h"
#include "objects/ObjectHelpers.h"
#include "objects/Particles.h"
#include "objects/PlayerProfile.h"
#include "objects/PlayerShip.h"
#include "objects/Random.h"
#include "state/GameState.h"

namespace {

// One explosion thrown off with the object's last speed, less the scroll.
void blastOff(const GameObject& o, uint16_t kind, SequenceEntry sequence) {
    new Explosion(o.x, o.y, o.vx - 2, o.vy, kind, entry(sequence), frontEffectList);
}

// Ten explosions behind everything, each at a random speed (vy drawn first).
void fragmentShower(const GameObject& o, uint16_t kind, SequenceEntry sequence) {
    for (int i = 0; i < 10; ++i) {
        const float vy = spread(9, -5);
        const float vx = spread(9, -5);
        new Explosion(o.x, o.y, vx, vy, kind, entry(sequence), backEffectList);
    }
}

// A falling piece of wreck: vy from its own spread, drawn before vx.
void piece(const GameObject& o, int32_t frame, int32_t vyReach, int32_t vyFrom, SequenceEntry sequence) {
    const float vy = spread(vyReach, vyFrom);
    const float vx = spread(10, -5);
    new Spark(o.x, o.y, vx, vy, 0.1f, frame, entry(sequence), backEffectList);
}
void scatterPiece(const GameObject& o, int32_t frame, SequenceEntry sequence) { piece(o, frame, 10, -5, sequence); }
void popUpPiece(const GameObject& o, int32_t frame, SequenceEntry sequence) { piece(o, frame, 3, -10, sequence); }
void dropPiece(const GameObject& o, int32_t frame, SequenceEntry sequence) { piece(o, frame, 10, 0, sequence); }
void heavyPiece(const GameObject& o, int32_t frame, float vx, float vy, SequenceEntry sequence) {
    new Debris(o.x, o.y, vx, vy, 0.5f, frame, entry(sequence), backEffectList);
}

// The record a ship or banner of the owner plays for: in a one-player game
// player 1's, whatever the owner; otherwise the record whose player is the
// owner.
PlayerProfile* recordOf(int32_t owner) {
    if (game.playerCount == 1 && playerProfile[0]) return playerProfile[0].get();
    for (auto& p : playerProfile)
        if (p && p->playerNumber == owner) return p.get();
    return nullptr;
}

// A lost ship or a continue takes two levels of each weapon, never below 0,
// and gives the bombs back.
void restock(PlayerProfile& p) {
    p.lossMark = 0;
    p.power = std::max(p.power - 2, 0);
    p.optionPower = std::max(p.optionPower - 2, 0);
    p.bombs = 3;
}

void gameOverBanner() { new Banner(KindBannerGameOver, entry(SequenceBanner), overlayList); }

void shipLost(const GameObject& ship) {
    PlayerProfile* p = recordOf(ship.owner);
    if (!p) return;
    --p->lives;
    restock(*p);
    p->gauge = 100;
    p->gaugeMax = 100;
    if (p->lives >= 0) {
        launchPlayerShip(p, playerList);
        return;
    }
    if (p->continues != 0) {
        new Banner(*p, entry(SequenceBanner), overlayList);
        return;
    }
    if (game.playerCount != 2) {
        gameOverBanner();
        return;
    }
    // Two players: the game ends unless the other player can still
    // continue; their lives are not looked at.
    const PlayerProfile* other = nullptr;
    for (auto& q : playerProfile)
        if (q && q.get() != p) other = q.get();
    if (!other || other->continues <= 0) gameOverBanner();
}

void continued(const GameObject& banner) {
    PlayerProfile* p = recordOf(banner.owner);
    if (!p) return;
    --p->continues;
    p->lives = 2;
    restock(*p);
    launchPlayerShip(p, playerList);
}

void itemCarrierDown(const GameObject& o) {
    playSoundFrom(SoundExplosionMedium, o);
    blastOff(o, KindExplosion, SequenceExplosion);
    fragmentShower(o, KindExplosionLong, SequenceExplosion);
    const int32_t r = varnak::rand() % 10;
    if (r == 1) {
        popUpPiece(o, 6, SequenceItemCarrier);
        popUpPiece(o, 8, SequenceItemCarrier);
        heavyPiece(o, 9, -2, 0, SequenceItemCarrier);
    } else if (r == 2) {
        dropPiece(o, 6, SequenceItemCarrier);
        dropPiece(o, 8, SequenceItemCarrier);
        heavyPiece(o, 9, 1, -5, SequenceItemCarrier);
    } else {
        scatterPiece(o, 6, SequenceItemCarrier);
        scatterPiece(o, 7, SequenceItemCarrier);
        scatterPiece(o, 8, SequenceItemCarrier);
    }
    const auto* carrier = dynamic_cast<const ItemCarrier*>(&o);
    new PowerUpItem(o.x, o.y, carrier ? carrier->dropKind : 0, entry(SequenceItem), itemList);
}

void missileDown(const GameObject& o, uint16_t blast, uint16_t fragments) {
    playSoundFrom(SoundExplosionSmall, o);
    new Explosion(o.x, o.y, 0.5f * o.vx - 2, 0.5f * o.vy, blast, entry(SequenceMissileExplosion), frontEffectList);
    fragmentShower(o, fragments, SequenceMissileExplosion);
}

// The game-over banner has run its course: the title starts afresh from
// the picture now on the screen.
void gameOver() {
    // The name entry hands on to the title when no score made the table.
    requestScene(Scene::NameEntry);
}

}  // namespace

void destroyPlayerSide(GameObject& o, uint16_t kind) {
    switch (kind) {
    case KindPlayerShip1:
    case KindPlayerShip2:
        playSoundFrom(SoundShipDown, o);
        blastOff(o, KindExplosionSmall, SequenceExplosion);
        fragmentShower(o, KindExplosionLong, SequenceExplosion);
        shipLost(o);
        return;
    case KindRapidShot:
        if (varnak::rand() % 5 == 0) playSoundFrom(SoundRapidHit, o);
        new Effect(o.x, o.y, EffectKindHitSpark, entry(SequenceRapidShot), frontEffectList);
        return;
    case KindTurningMissile:
    case KindStraightMissile: missileDown(o, KindExplosion, KindExplosionLong); return;
    case KindEnemyMissile: missileDown(o, KindExplosionDerived, KindExplosionLongDerived); return;
    case KindBomb: burstBomb(o); return;
    case KindBurstShot:
        playSoundFrom(SoundImpact, o);
        new Effect(o.x, o.y, EffectKindBurstImpact, entry(SequenceBurst), frontEffectList);
        return;
    case KindItemCarrier: itemCarrierDown(o); return;
    case KindLaserShot:
        playSoundFrom(SoundImpact, o);
        new Effect(o.x + 30, o.y, EffectKindLaserImpact, entry(SequenceLaser), frontEffectList);
        return;
    case KindSpreadShot: {
        playSoundFrom(SoundSpreadHit, o);
        auto* e = new Effect(o.x, o.y, EffectKindSpreadFlash, entry(SequenceSpreadShot), frontEffectList);
        e->vx = -0.25f * o.vx;
        e->vy = 0.25f * o.vy;
        return;
    }
    case KindBannerGameOver: gameOver(); return;
    case KindBannerContinue: continued(o); return;
    default: return;
    }
}
