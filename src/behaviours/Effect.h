// Short animations with no behaviour of their own: muzzle flashes, impact
// sparks and trails. The effect kind decides how one starts, how fast it
// steps its frames, when it ends and how it is drawn.
#pragma once

#include <cstdint>

#include "objects/GameObject.h"

class Effect : public GameObject {
public:
    // Still, at (x, y), with the kind's start values (some random); joins
    // list at its tail. A kind without start values moves until its list
    // is cleared.
    Effect(float x, float y, uint16_t effectKind, const SpriteFrame* frames, GameObject* list);

    // Steps the frames, removes the effect at the kind's end, and moves it,
    // also on the frame it ends. life never ends an effect.
    void update() override;
    void draw(uint16_t* pixels, int32_t pitch) override;
};

// The maker the frame events create effects through.
GameObject* makeEffect(float x, float y, uint16_t effectKind, const SpriteFrame* frames, GameObject* list);
