// The capsule an item carrier leaves behind: it bounces about the play area
// for ten seconds, glowing, then drifts away. A ship that touches it takes
// its effect through the ships' pickup handler.
#pragma once

#include <cstdint>

#include "objects/GameObject.h"

// After this age the item stops bouncing and leaves.
constexpr int32_t ItemBounceAge = 600;

class PowerUpItem : public GameObject {
public:
    // At (x, y), 2 pixels a step in a random direction; item kind 0 picks
    // one of the ten kinds at random (drawn after the direction). Joins list
    // at its tail.
    PowerUpItem(float x, float y, int32_t itemKind, const SpriteFrame* frames, GameObject* list);

    void update() override;
    // The halo behind the capsule and the symbol on it pulse in opposite
    // phase over 64 steps; every 64 steps all three glint for one step.
    void draw(uint16_t* pixels, int32_t pitch) override;

    int32_t iconFrame = 0;
    int32_t haloFrame = 0;
};
