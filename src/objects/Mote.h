// The background motes: specks that drift left over the stage's lower
// half, wobbling, and fade before they vanish.
#pragma once

#include "objects/GameObject.h"

class Mote : public GameObject {
public:
    // Kind 20 gets a random upward drift and a random lifetime (kept in
    // life), drawn in that order. Joins list at its tail.
    Mote(float x, float y, uint16_t kind, const SpriteFrame* frames, GameObject* list);

    void update() override;
    void draw(uint16_t* pixels, int32_t pitch) override;
};
