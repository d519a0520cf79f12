// The players' homing missiles and the bomb. Missiles of three kinds fly a
// launch, then chase an enemy (or, kind 52, fly straight on); they live in
// playerShotList and hurt enemies through the collision pass. The bomb
// brakes from 20 pixels a step in frontEffectList and bursts when it stops.
#pragma once

#include <cstdint>

#include "objects/GameObject.h"

class HomingMissile : public GameObject {
public:
    // Launched with a velocity (the bomb's is replaced by 20 pixels a step
    // to the right).
    HomingMissile(const GameObject& source, float vx, float vy, uint16_t kind, const SpriteFrame* frames,
                  GameObject* targetList, int32_t targetChoice, GameObject* list, int32_t aimPeriod, int32_t turnPeriod,
                  int32_t speedIndex);
    // Launched in a direction (0 to 63) at 5 pixels a step.
    HomingMissile(const GameObject& source, int32_t direction, uint16_t kind, const SpriteFrame* frames,
                  GameObject* targetList, int32_t targetChoice, GameObject* list, int32_t aimPeriod, int32_t turnPeriod,
                  int32_t speedIndex);

    void update() override;
    void draw(uint16_t* pixels, int32_t pitch) override;

    // Steps along targetList to the target, passing the head.
    int32_t targetChoice = 0;
    // Kind 38's heading, 0 to 63 (kind 24 keeps its 32-point heading in
    // frame).
    int32_t heading = 0;
    int32_t turnPeriod = 1;
    int32_t aimPeriod = 1;
    int32_t turnStep = 0;
    int32_t desiredHeading = 0;
    // Column of the direction tables while homing (speed index + 1 pixels a
    // step); kind 52 flies at exactly this many pixels a step.
    int32_t speedIndex = 0;

private:
    void start(const GameObject& source, uint16_t kind, const SpriteFrame* frames, GameObject* targetList,
               int32_t targetChoice, int32_t aimPeriod, int32_t turnPeriod, int32_t speedIndex);
    void pickTarget();
    // A new pick when the target is none, deleted, out of life, dying or
    // being removed.
    void keepTarget();
    void turn32(int32_t a);
    void turn64(int32_t a);
    void move() {
        x += vx;
        y += vy;
    }
    void boundsTest();
    // The exhaust on odd ages while no other event is raised.
    void exhaust(int32_t a);
};

// The object a missile picks from targetList: targetChoice steps along the
// circular list from its head, the head itself passed over. An object that
// cannot be hurt any more (life out, dying or being removed) is passed over
// too, in favour of the next one along; null when there is none.
GameObject* pickMissileTarget(GameObject* targetList, int32_t targetChoice);

// The bomb's burst where it stopped: its blast (in playerShotList, for the
// player who dropped it), two explosions, the white flash, and damage to
// every enemy (50), upper enemy (50), spare object (50) and enemy shot (100).
void burstBomb(const GameObject& bomb);
