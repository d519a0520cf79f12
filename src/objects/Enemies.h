// The enemies the stage script brings: their flight patterns, when they
// fire (as frame events), the Dropper the Carrier launches and the
// ItemCarrier that brings power-up items.
#pragma once

#include <cstdint>

#include "objects/GameObject.h"

// The fields the enemy classes share, and their common steps.
class Enemy : public CombatObject {
public:
    int32_t selector = 0;
    int32_t speedIndex = 0;
    int32_t aimPeriod = 1;
    int32_t turnPeriod = 1;
    int32_t desiredHeading = 0;
    int32_t turnStep = 0;
    int32_t waypointX = 0, waypointY = 0;
    int32_t heading = 0;
    int32_t phaseEnd = 0;

    // Steering on a 16-point compass, the heading kept in frame: re-aims
    // every aimPeriod frames, picks the shorter turn every turnPeriod frames,
    // turns one point, and takes the velocity of that heading.
    void steer16();

protected:
    // Writes an event for the dispatcher, unless the object is dying or
    // being removed: a later event must not hide its death.
    void raise(EventCode event) {
        if (state != StateDying && state != StateRemove) state = event;
    }
    // The first step of an update: no event unless dying.
    void clearEvent() {
        if (state != StateDying) state = StateNone;
    }
    // The last steps: the flash lasts one draw, then the removal rule.
    void finish() {
        hitFlash = 0;
        removalRule();
    }
    // A target that has gone is replaced at once, every update, so no class
    // aims at a dying ship or keeps one past its removal.
    void checkTarget();
    void pickTarget();
};

// y 0 in a constructor means a random height, rand() % 320.
float heightOrRandom(float y);

class Fighter : public Enemy {
public:
    // From the right (heading 8) when x is 640 or more, else from the left.
    Fighter(float x, float y, const SpriteFrame* frames, GameObject* targetList, int32_t selector, GameObject* list,
            int32_t aimPeriod, int32_t turnPeriod, int32_t speed);
    void update() override;
};

class Dart : public Enemy {
public:
    Dart(float y, const SpriteFrame* frames, GameObject* targetList, int32_t selector, GameObject* list,
         int32_t topSpeed);
    void update() override;
    int32_t topSpeed = 0;
};

class Gunboat : public Enemy {
public:
    // The sign of vx chooses the side it enters from.
    Gunboat(float y, float vx, const SpriteFrame* frames, GameObject* targetList, int32_t selector, GameObject* list);
    void update() override;
};

class Weaver : public Enemy {
public:
    Weaver(float y, const SpriteFrame* frames, GameObject* list, int32_t waveIndex);
    void update() override;
    int32_t waveIndex = 0;
};

class Cruiser : public Enemy {
public:
    Cruiser(float y, const SpriteFrame* frames, GameObject* targetList, int32_t selector, GameObject* list);
    void update() override;

private:
    void flyToWaypoint();
    void newWaypoint();
    void cannon();
};

class Sniper : public Enemy {
public:
    Sniper(float y, const SpriteFrame* frames, GameObject* list);
    void update() override;
    int32_t muzzleDx = 0, muzzleDy = 0, muzzleDirection = 0;
};

class Carrier : public Enemy {
public:
    Carrier(float x, float y, const SpriteFrame* frames, GameObject* targetList, int32_t selector, GameObject* list);
    void update() override;
    // The hull in its damage frame, then its tail piece (frame 4) 192 pixels
    // to the right.
    void draw(uint16_t* pixels, int32_t pitch) override;
    int32_t damageMark = 1400;
    int32_t gunDirection = 0;
};

class Dropper : public Enemy {
public:
    Dropper(float x, float y, float vx, const SpriteFrame* frames, GameObject* list);
    void update() override;
};

class ItemCarrier : public Enemy {
public:
    // dropKind: the power-up kind (53 to 62) it drops, 0 for a random one.
    ItemCarrier(float y, int32_t dropKind, const SpriteFrame* frames, GameObject* list, int32_t speed);
    void update() override;
    int32_t dropKind = 0;
};

// A Sniper's muzzle: offset from its position and its firing direction.
struct Muzzle {
    float dx = 0, dy = 0;
    int32_t direction = 0;
};

// What the dispatcher asks of these classes: the Sniper's muzzle, the
// Carrier's gun direction and the Dropper the Carrier launches.
Muzzle sniperMuzzle(const GameObject& sniper);
int32_t carrierGunDirection(const GameObject& carrier);
GameObject* makeDropper(float x, float y, float vx, const SpriteFrame* frames, GameObject* list);
