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
#include "objects/Particles.h"
#include "objects/PlayerProfile.h"
#include "objects/PlayerShip.h"
#include "objects/Random.h"
#include "state/GameState.h"

namespace {

// The homing missiles' kinds are named by behaviours/HomingMissile.h.
constexpr uint16_t KindHomingMissile = KindTurningMissile;
constexpr uint16_t KindHomingMissileStrong = KindStraightMissile;

// Sequences the branches draw from.
enum : int32_t {
    SequenceShipBlast = 9,
    SequenceMissileBlast = 10,
    SequenceCarrierWreck = 7,
    SequenceBombBlast = 16,
    SequenceItem = 19,
    SequenceBanner = 127,
};

const SpriteFrame* entry(int32_t n) { return sequenceTable[n].get(); }

// The pan position: x truncated toward zero, held to the integer range so a
// runaway position cannot make the conversion undefined.
int32_t truncatedX(float x) {
    if (std::isnan(x)) return 0;
    if (x <= -2147483648.0f) return INT32_MIN;
    if (x >= 2147483648.0f) return INT32_MAX;
    return int32_t(x);
}

void sound(int32_t effect, const GameObject& o) { playSoundAt(soundTable[effect], truncatedX(o.x)); }

// rand() % n + c as one draw.
float spread(int32_t n, int32_t c) { return float(varnak::rand() % n + c); }

// One explosion thrown off with the object's last speed, less the scroll.
void blastOff(const GameObject& o, uint16_t kind, int32_t sequence) {
    new Explosion(o.x, o.y, o.vx - 2, o.vy, kind, entry(sequence), frontEffectList);
}

// Ten explosions behind everything, each at a random speed (vy drawn first).
void fragmentShower(const GameObject& o, uint16_t kind, int32_t sequence) {
    for (int i = 0; i < 10; ++i) {
        const float vy = spread(9, -5);
        const float vx = spread(9, -5);
        new Explosion(o.x, o.y, vx, vy, kind, entry(sequence), backEffectList);
    }
}

// A falling piece of wreck: vy from its own spread, drawn before vx.
void piece(const GameObject& o, int32_t frame, int32_t vyReach, int32_t vyFrom, int32_t sequence) {
    const float vy = spread(vyReach, vyFrom);
    const float vx = spread(10, -5);
    new Spark(o.x, o.y, vx, vy, 0.1f, frame, entry(sequence), backEffectList);
}
void scatterPiece(const GameObject& o, int32_t frame, int32_t sequence) { piece(o, frame, 10, -5, sequence); }
void popUpPiece(const GameObject& o, int32_t frame, int32_t sequence) { piece(o, frame, 3, -10, sequence); }
void dropPiece(const GameObject& o, int32_t frame, int32_t sequence) { piece(o, frame, 10, 0, sequence); }
void heavyPiece(const GameObject& o, int32_t frame, float vx, float vy, int32_t sequence) {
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
    sound(1, o);
    blastOff(o, KindExplosion, SequenceShipBlast);
    fragmentShower(o, KindExplosionLong, SequenceShipBlast);
    const int32_t r = varnak::rand() % 10;
    if (r == 1) {
        popUpPiece(o, 6, SequenceCarrierWreck);
        popUpPiece(o, 8, SequenceCarrierWreck);
        heavyPiece(o, 9, -2, 0, SequenceCarrierWreck);
    } else if (r == 2) {
        dropPiece(o, 6, SequenceCarrierWreck);
        dropPiece(o, 8, SequenceCarrierWreck);
        heavyPiece(o, 9, 1, -5, SequenceCarrierWreck);
    } else {
        scatterPiece(o, 6, SequenceCarrierWreck);
        scatterPiece(o, 7, SequenceCarrierWreck);
        scatterPiece(o, 8, SequenceCarrierWreck);
    }
    const auto* carrier = dynamic_cast<const ItemCarrier*>(&o);
    new PowerUpItem(o.x, o.y, carrier ? carrier->dropKind : 0, entry(SequenceItem), itemList);
}

void missileDown(const GameObject& o, uint16_t blast, uint16_t fragments) {
    sound(7, o);
    new Explosion(o.x, o.y, 0.5f * o.vx - 2, 0.5f * o.vy, blast, entry(SequenceMissileBlast), frontEffectList);
    fragmentShower(o, fragments, SequenceMissileBlast);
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
        sound(4, o);
        blastOff(o, KindExplosionSmall, SequenceShipBlast);
        fragmentShower(o, KindExplosionLong, SequenceShipBlast);
        shipLost(o);
        return;
    case KindRapidShot:
        if (varnak::rand() % 5 == 0) sound(13, o);
        new Effect(o.x, o.y, EffectKindHitSpark, entry(2), frontEffectList);
        return;
    case KindHomingMissile:
    case KindHomingMissileStrong: missileDown(o, KindExplosion, KindExplosionLong); return;
    case KindEnemyMissile: missileDown(o, KindExplosionDerived, KindExplosionLongDerived); return;
    case KindBomb: burstBomb(o); return;
    case KindBurstShot:
        sound(15, o);
        new Effect(o.x, o.y, EffectKindBurstImpact, entry(3), frontEffectList);
        return;
    case KindItemCarrier: itemCarrierDown(o); return;
    case KindLaserShot:
        sound(15, o);
        new Effect(o.x + 30, o.y, EffectKindLaserImpact, entry(17), frontEffectList);
        return;
    case KindSpreadShot: {
        sound(14, o);
        auto* e = new Effect(o.x, o.y, EffectKindSpreadFlash, entry(18), frontEffectList);
        e->vx = -0.25f * o.vx;
        e->vy = 0.25f * o.vy;
        return;
    }
    case KindBannerGameOver: gameOver(); return;
    case KindBannerContinue: continued(o); return;
    default: return;
    }
}
