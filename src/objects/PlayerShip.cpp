#include "objects/PlayerShip.h"

#include <algorithm>
#include <cmath>

#include "audio_input/Input.h"
#include "audio_input/Sound.h"
#include "objects/ObjectHelpers.h"
#include "sprites/DrawSprite.h"
#include "state/GameState.h"

namespace {

// The sub-weapon a profile's option code stands for; 0 for a code that is
// none of the four.
int32_t optionOf(int32_t optionCode) {
    switch (optionCode) {
    case 5: return 2;
    case 6: return 3;
    case 7: return 1;
    default: return 0;
    }
}

// vx of the entry flight at the given age: half a circle through the first
// 32 of the 64 directions, slowing down as it turns back.
float entryVx(int32_t age) {
    const int32_t d = ((age - 30) % 64) / 2;
    auto v = [d](int32_t speed) { return directionVx[d][speed - 1]; };
    if (age < 60) return 2 * v(10);
    if (age < 65) return 2 * v(9);
    if (age < 70) return 2 * v(8);
    if (age < 75) return 2 * v(7);
    if (age < 80) return 2 * v(6);
    if (age < 83) return v(8);
    if (age < 86) return v(7);
    if (age < 89) return v(6);
    if (age < 92) return v(5);
    if (age < 94) return v(4);
    if (age < 101) return directionVx[31][3];
    return directionVx[31][2];
}

}  // namespace

PlayerShip::PlayerShip(const ShipClass& shipClass, PlayerProfile* profile, const SpriteFrame* shipFrames,
                       const SpriteFrame* auraFrames, GameObject* list)
    : class_(shipClass) {
    x = -100;
    y = shipClass.startY;
    frames = shipFrames;
    mode = ShipEntering;
    kind = shipClass.kind;
    life = 1;
    grace = 1;
    linkBefore(list);
    this->profile = profile;
    this->auraFrames = auraFrames;
    owner = profile->playerNumber & 0xFF;
    // Values out of range come only from bad data; the first weapon and
    // sub-weapon at the power levels the weapons know stand in for them.
    weapon = profile->weapon >= 0 && profile->weapon <= 2 ? profile->weapon : 0;
    power = std::clamp(profile->power, 0, 4);
    option = optionOf(profile->optionCode);
    optionPower = std::clamp(profile->optionPower, 0, 4);
}

void PlayerShip::update() {
    ++age;
    if (state != StateDying) state = StateNone;
    vx = vy = 0;
    // The rest tone sounds once as the charge passes it, not on every frame
    // a ship that no longer counts (dying or leaving) stays there.
    const int32_t restBefore = restCounter;

    switch (mode) {
    case ShipEntering: enter(); break;
    case ShipControlled: control(); break;
    case ShipLeaving:
        x -= 5;
        vx = -5;
        vy = 0;
        break;
    default: break;
    }

    if (grace > 0) --grace;
    if (dashing) --dashTimer;
    if (bursting) --burstTimer;
    if (mainCooldown > 0) --mainCooldown;
    if (subCooldown > 0) --subCooldown;
    if (bombCooldown > 0) --bombCooldown;
    // Nineteen frames after a bomb the ship is safe for a while.
    if (bombCooldown == 11) grace = 30;
    mainCooldown = std::max(mainCooldown, 0);
    subCooldown = std::max(subCooldown, 0);
    bombCooldown = std::max(bombCooldown, 0);

    if (burstTimer < 0) {
        burstTimer = 0;
        bursting = 0;
        restCounter = 0;
    }
    if (dashTimer < 0) {
        dashTimer = 0;
        dashing = 0;
    }

    if (restCounter == ShipRestTone && restBefore != ShipRestTone) playSoundFrom(SoundRest, *this);
    removalRule();
}

void PlayerShip::enter() {
    // Out of reach of enemies all the way in.
    grace = 90;
    vy = class_.climb;
    if (age == 42) state = EventEntryBurst;
    if (age >= 108) {
        mode = ShipControlled;
        tilt = 0;
        vy = 0;
    } else if (age >= 101) {
        vx = entryVx(age);
        vy = 0.5f;
    } else if (age >= 94) {
        vx = entryVx(age);
        vy = 1.0f;
    } else if (age >= 30) {
        vx = entryVx(age);
    }
    if (age % 2 == 0 && ++frame == 12) frame = 0;
    // Waiting off-screen until the flight begins.
    if (age < 30) vx = vy = 0;
    x += vx;
    y += vy;
}

void PlayerShip::control() {
    const uint16_t bits = inputBits(owner, 0xFFFF);
    if (state == StateDying) return;
    steer(bits);
    bank();
    fire(bits);

    if ((bits & ShipDash) && !dashing && profile->gauge >= ShipDashNeeds) {
        state = EventDashBurst;
        grace = 70;
        dashing = 1;
        dashTimer = 60;
        profile->gauge -= class_.dashCost;
    }
    if (profile->gauge < profile->gaugeMax && !dashing && age % 2 == 0) ++profile->gauge;
    if (dashing) {
        // Eight times the speed at first, slowing as the timer runs down.
        const float f = float(dashTimer / 8 + 1);
        --dashTimer;
        vx *= f;
        vy *= f;
    }
    if ((bits & ShipBomb) && bombCooldown == 0 && profile->bombs > 0) {
        bombCooldown = 30;
        state = EventBomb;
        --profile->bombs;
    }

    x = std::clamp(x + vx, 0.0f, 600.0f);
    y = std::clamp(y + vy, 10.0f, 320.0f);
}

void PlayerShip::steer(uint16_t bits) {
    const float s = class_.straight, d = class_.diagonal;
    // Up wins over down, and left over right.
    const bool left = bits & ShipLeft, right = !left && (bits & ShipRight);
    if (bits & ShipUp) {
        tilt = 1;
        if (left) vx = -d, vy = -d;
        else if (right) vx = d, vy = -d;
        else vy = -s;
    } else if (bits & ShipDown) {
        tilt = -1;
        if (left) vx = -d, vy = d;
        else if (right) vx = d, vy = d;
        else vy = s;
    } else if (left) {
        vx = -s;
    } else if (right) {
        vx = s;
    }
}

void PlayerShip::bank() {
    if (dashing) {
        // The spin of a dash.
        if (age % 2 == 0 && ++frame == 12) frame = 0;
        return;
    }
    if (age % 4 != 0) return;
    frame = std::clamp(frame + tilt, 1, 5);
    // Back to level once the stick is let go.
    tilt = frame == 3 ? 0 : frame < 3 ? 1 : -1;
}

void PlayerShip::fire(uint16_t bits) {
    const bool held = bits & ShipFire;
    if (held && mainCooldown == 0 && restCounter < ShipChargeFull && !bursting) {
        restCounter = 0;
        mainCooldown = profile->mainInterval;
        state = EventMainWeapon;
    }
    if (held && subCooldown == 0 && restCounter < ShipChargeFull && !bursting) {
        restCounter = 0;
        subCooldown = profile->subInterval;
        state = state == EventMainWeapon ? EventBothWeapons : EventSubWeapon;
    }
    if (held && restCounter >= ShipChargeFull && !bursting) {
        bursting = 1;
        burstTimer = 60;
    }
    if (!held) ++restCounter;
    if (bursting && age % 3 == 0) {
        restCounter = 0;
        state = EventChargedShot;
    }
    // A released button recovers the weapons twice as fast.
    if (!held) {
        if (mainCooldown > 0) --mainCooldown;
        if (subCooldown > 0) --subCooldown;
    }
}

void PlayerShip::draw(uint16_t* pixels, int32_t pitch) {
    const int32_t n = ++drawCount;
    const SpriteFrame* plain = currentFrame();
    const SpriteFrame* derived = plain ? plain->derived.get() : nullptr;
    auto at = [&](float px, float py, const SpriteFrame* f, uint32_t flags = DrawCentred, int32_t param = 0) {
        drawSprite(px, py, f, pixels, pitch, flags, n, param, 0, 0);
    };
    constexpr uint32_t AfterImage = DrawCentred | EffectHalf;
    const bool odd = n % 2 != 0;

    if (grace <= 0) {
        at(x, y, restCounter >= ShipChargeFull ? derived : plain);
    } else if (!dashing) {
        // Invulnerable: blinking.
        at(x, y, odd ? derived : plain);
    } else if (vx == 0 && vy == 0) {
        // Dashing on the spot: four ghosts around the ship on odd draws.
        if (odd) {
            at(x - 10, y - 10, plain, AfterImage);
            at(x + 10, y - 10, plain, AfterImage);
            at(x + 10, y + 10, plain, AfterImage);
            at(x - 10, y + 10, plain, AfterImage);
        } else {
            at(x, y, derived);
        }
    } else {
        for (int k = 1; k <= 4; ++k) at(x - float(k) * vx, y - float(k) * vy, plain, AfterImage);
        at(x, y, odd ? derived : plain);
    }

    if (restCounter >= ShipAuraFrom && auraFrames) {
        const uint32_t flags = restCounter < ShipChargeFull ? DrawCentred | EffectAlpha : DrawCentred;
        at(x + 48, y, &auraFrames[14 + (age % 12) / 2], flags, restCounter - 88);
    }
}

GameObject* launchPlayerShip(PlayerProfile* profile, GameObject* list) {
    if (!profile) return nullptr;
    const SpriteFrame* aura = entry(SequenceBurst);
    if (profile->character == 0) return new PlayerShip1(profile, entry(SequenceShip1), aura, list);
    return new PlayerShip2(profile, entry(SequenceShip2), aura, list);
}

namespace {

// The profile of the player in the game whose character flies a ship of
// this kind.
PlayerProfile* profileFlying(uint16_t kind) {
    const int32_t players = std::clamp(game.playerCount, 0, 2);
    for (int32_t i = 0; i < players; ++i)
        if (PlayerProfile* p = playerProfile[i].get(); p && p->character + 1 == kind) return p;
    return nullptr;
}

// A weapon item: one level up for the weapon already carried, one down for
// a switch.
void takeWeapon(int32_t& carried, int32_t& level, int32_t offered) {
    level += carried == offered ? 1 : -1;
    carried = offered;
}

}  // namespace

void applyPickup(GameObject& object, GameObject& item) {
    PlayerProfile* p = profileFlying(object.kind);
    auto* ship = dynamic_cast<PlayerShip*>(&object);
    if (!p || !ship) return;
    const bool first = p->character == 0;
    switch (item.kind) {
    case KindItemRapid:
        takeWeapon(ship->weapon, ship->power, 0);
        p->weapon = 0;
        p->mainInterval = first ? 6 : 4;
        break;
    case KindItemLaser:
        takeWeapon(ship->weapon, ship->power, 1);
        p->weapon = 1;
        p->mainInterval = first ? 24 : 16;
        break;
    case KindItemSpread:
        takeWeapon(ship->weapon, ship->power, 2);
        p->weapon = 2;
        p->mainInterval = first ? 18 : 12;
        break;
    case KindItemSubFirst:
        takeWeapon(ship->option, ship->optionPower, 0);
        p->optionCode = 4;
        break;
    case KindItemSubSecond:
        takeWeapon(ship->option, ship->optionPower, 2);
        p->optionCode = 5;
        break;
    case KindItemSubThird:
        takeWeapon(ship->option, ship->optionPower, 3);
        p->optionCode = 6;
        break;
    case KindItemGauge:
        p->gaugeMax = std::min(p->gaugeMax + 25, 200);
        p->gauge = p->gaugeMax;
        break;
    case KindItemPower:
        ++ship->power;
        ++ship->optionPower;
        break;
    case KindItemBomb: ++p->bombs; break;
    case KindItemLife: ++p->lives; break;
    default: break;  // the other pickups only make the sound
    }
    ship->power = std::clamp(ship->power, 0, 4);
    ship->optionPower = std::clamp(ship->optionPower, 0, 4);
    p->power = ship->power;
    p->optionPower = ship->optionPower;
    playSoundFrom(SoundPickup, *ship);
}
