// Short-lived pictures: explosions, smoke, sparks, wreckage, engine flares,
// missile trails and the bomb's blast. Each animates through a few frames
// and removes itself; none passes through StateDying. Only the Explosion
// and the Debris raise events.
#pragma once

#include <cstdint>

#include "objects/GameObject.h"

// The bomb's and the dropper's blast: sits in a shot list and hurts what it
// touches, 5 a frame, and cannot be destroyed.
class Blast : public GameObject {
public:
    Blast(float x, float y, float vx, float vy, const SpriteFrame* frames, GameObject* list);
    void update() override;
};

// The flare of a dash or an entry, behind its owner.
class Flare : public GameObject {
public:
    Flare(GameObject& owner, const SpriteFrame* frames, GameObject* list);
    void update() override;
    void draw(uint16_t* pixels, int32_t pitch) override;
};

// A falling wreck: kind 32 trails smoke puffs, kind 45 smoke clouds; both
// explode on the ground (y 340) and go in the update after.
class Debris : public GameObject {
public:
    Debris(float x, float y, float vx, float vy, float gravity, int32_t frame, const SpriteFrame* frames,
           GameObject* list);
    Debris(float x, float y, float vx, float vy, float gravity, int32_t frame, uint16_t kind, const SpriteFrame* frames,
           GameObject* list);
    void update() override;

    float gravity = 0;
};

// Kinds 21, 22, 42, 43 are pictures; 23, 28 and 29 raise one burst event
// (EventExplosionBurst, EventExplosionBurstSmall, EventExplosionBurstLarge)
// and 28, 29 draw nothing.
class Explosion : public GameObject {
public:
    Explosion(float x, float y, float vx, float vy, uint16_t kind, const SpriteFrame* frames, GameObject* list);
    void update() override;
    void draw(uint16_t* pixels, int32_t pitch) override;
};

// Kind 30 from frame 0 to 6, kind 44 from 6 to 14, a step every third frame.
class Smoke : public GameObject {
public:
    Smoke(float x, float y, float vx, float vy, const SpriteFrame* frames, GameObject* list);
    Smoke(float x, float y, float vx, float vy, uint16_t kind, const SpriteFrame* frames, GameObject* list);
    void update() override;
};

// A spark or scattered piece with a random lifetime (kept in life).
class Spark : public GameObject {
public:
    Spark(float x, float y, float vx, float vy, float gravity, int32_t frame, const SpriteFrame* frames,
          GameObject* list);
    void update() override;
    void draw(uint16_t* pixels, int32_t pitch) override;

    float gravity = 0;
};

// A puff of a missile's exhaust, left behind at the source's place.
class Exhaust : public GameObject {
public:
    Exhaust(const GameObject& source, uint16_t kind, const SpriteFrame* frames, GameObject* list);
    void update() override;
    void draw(uint16_t* pixels, int32_t pitch) override;
};

// A fading copy of a missile at its heading (0 to 63).
class Afterimage : public GameObject {
public:
    Afterimage(const GameObject& source, int32_t heading, uint16_t kind, const SpriteFrame* frames, GameObject* list);
    void update() override;
    void draw(uint16_t* pixels, int32_t pitch) override;
};
