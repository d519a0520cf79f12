// What the enemies fire: bullets that fly straight, aimed when fired or in a
// fixed direction, and missiles that steer toward a ship for part of their
// life.
#pragma once

#include <cstdint>

#include "objects/GameObject.h"

class EnemyBullet : public CombatObject {
public:
    // Aimed: picks its target from targetList by selector and flies toward
    // it, or to the left without one.
    EnemyBullet(float x, float y, uint16_t kind, GameObject* targetList, int32_t selector, const SpriteFrame* frames,
                GameObject* list, int32_t speedIndex);
    // In a fixed direction (0 to 63). The flat table index is direction x 10
    // + speedIndex, so speed index 10 reads speed 1 of the next direction.
    EnemyBullet(float x, float y, uint16_t kind, int32_t direction, const SpriteFrame* frames, GameObject* list,
                int32_t speedIndex);

    // Straight on, blinking through the derived frame every fifth step;
    // removed once it leaves the area around the screen.
    void update() override;

    int32_t selector = 0;

private:
    // Life, start frame and animation of the kinds that have them.
    void setKindValues(bool directionMade);
};

class EnemyMissile : public CombatObject {
public:
    // Kind 25 starts at speed index speedIndex in the given direction and
    // steers on a 32-point compass; kind 40 starts at speed 4, steers on 64
    // points at speed 2 and then dashes at speed 10.
    EnemyMissile(float x, float y, uint16_t kind, int32_t direction, const SpriteFrame* frames, GameObject* targetList,
                 int32_t selector, GameObject* list, int32_t aimPeriod, int32_t turnPeriod, int32_t speedIndex);

    void update() override;
    // Leaves drawCount as it is.
    void draw(uint16_t* pixels, int32_t pitch) override;

    int32_t selector = 0;
    int32_t speedIndex = 0;
    int32_t aimPeriod = 1;
    int32_t turnPeriod = 1;
    int32_t turnStep = 0;
    int32_t desiredHeading = 0;
    // Kind 40's heading, 0 to 63 (kind 25 keeps its heading in frame).
    int32_t heading = 0;

private:
    // A new target when the held one is dying, removed or deleted.
    void checkTarget();
    void steer32();
    void steer64();
    // Whether the missile was given a target, so one deleted since (which
    // its reference shows as none) is replaced like one that is dying.
    bool aimed_ = false;
};

// The velocity pair of the direction tables at a flat index (direction x 10
// + speed index), read around the compass so no index falls outside them.
void tableVelocity(int32_t flatIndex, float& vx, float& vy);
