// Short animations with no behaviour of their own: muzzle flashes, impact
// sparks and trails. The effect kind decides how one starts, how fast it
// steps its frames, when it ends and how it is drawn.
#pragma once

#include <cstdint>

#include "objects/GameObject.h"

// The effect kinds.
enum : uint16_t {
    EffectKindRapidFlash = 17,   // rapid-fire muzzle flash
    EffectKindHitSpark = 18,     // a rapid shot's hit, scattering
    EffectKindBurstImpact = 35,  // a burst shot's hit, drifting left
    EffectKindBurstMuzzle = 36,  // the charged burst's blast, drawn by its right edge
    EffectKindLaserSpark = 47,   // left behind by a strong laser, fading
    EffectKindLaserFlash = 48,   // laser muzzle flash
    EffectKindLaserImpact = 49,  // laser hit, moving on to the right
    EffectKindSpreadFlash = 51,  // spread muzzle and hit flash
    EffectKindEnemyFlash = 272,  // enemy muzzle flashes, small to large
    EffectKindEnemyFlashMid = 273,
    EffectKindEnemyFlashBig = 277,
};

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
