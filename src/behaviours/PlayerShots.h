// The shots of the players' main weapons and of the charged burst. They
// fly right through playerShotList, so the collision pass tests them against
// the enemies; each belongs to the player of the ship that fired it.
#pragma once

#include <cstdint>

#include "objects/GameObject.h"

class PlayerShip;

// Main weapon 0: fast, slightly scattered, fanning out downwards more than
// upwards as the power level rises. One hit ends it.
class RapidShot : public GameObject {
public:
    // At a muzzle point.
    RapidShot(float x, float y, const PlayerShip& ship, const SpriteFrame* frames, GameObject* list);
    // On the ship's nose, 60 pixels ahead.
    RapidShot(const PlayerShip& ship, const SpriteFrame* frames, GameObject* list);

    void update() override;
    // The derived frame on every fourth draw, a flicker.
    void draw(uint16_t* pixels, int32_t pitch) override;

private:
    void launch(float x, float y, const PlayerShip& ship);
};

// Main weapon 1: one shot of the fan, flying in a table direction.
class SpreadShot : public GameObject {
public:
    // speedIndex picks the column of the direction tables (i is i + 1
    // pixels a step).
    SpreadShot(float x, float y, int32_t direction, int32_t speedIndex, const PlayerShip& ship,
               const SpriteFrame* frames, GameObject* list);
    // 40 pixels ahead of the ship.
    SpreadShot(int32_t direction, int32_t speedIndex, const PlayerShip& ship, const SpriteFrame* frames,
               GameObject* list);

    void update() override;
    void draw(uint16_t* pixels, int32_t pitch) override;

private:
    void launch(float x, float y, int32_t direction, int32_t speedIndex, const PlayerShip& ship);
};

// Main weapon 2: a beam that pierces weak enemies; its life and speed grow
// with the power level, and from level 3 on it leaves sparks.
class LaserShot : public GameObject {
public:
    // At a muzzle point, within 5 pixels of its height.
    LaserShot(float x, float y, int32_t level, const PlayerShip& ship, const SpriteFrame* frames, GameObject* list);
    // 40 pixels ahead of the ship.
    LaserShot(int32_t level, const PlayerShip& ship, const SpriteFrame* frames, GameObject* list);

    void update() override;
    // From level 2 on, with a glowing head 60 pixels ahead of its centre.
    void draw(uint16_t* pixels, int32_t pitch) override;

    // The power level at the time of firing.
    int32_t level = 0;

private:
    void launch(float x, float y, int32_t level, const PlayerShip& ship);
};

// The charged burst: it passes through what it hits, halving its speed at
// each hit that uses up its life, and ends once it would fall below 4.
class BurstShot : public GameObject {
public:
    // 40 pixels ahead of the ship, within 10 pixels of its height.
    BurstShot(const PlayerShip& ship, const SpriteFrame* frames, GameObject* list);

    void update() override;
};
