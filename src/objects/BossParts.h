// The stage boss: six parts that the script makes together. The core moves
// on its own; the guns hang on it, and the arm and the head hang on a joint
// that the head's attack programme swings. Destroyed parts stay on as
// smoking wrecks, and the head opens only when the core and the arm are
// wrecks.
#pragma once

#include <cstdint>

#include "objects/GameObject.h"
#include "objects/ObjectRef.h"

class BossPart : public CombatObject {
public:
    // For the head, partnerA is the core and partnerC the arm; the other
    // parts take none. Writes the width of the sequence's frame 3 to the log.
    BossPart(uint16_t kind, GameObject* parent, GameObject* partnerA, GameObject* partnerC, const SpriteFrame* frames,
             GameObject* list);
    void update() override;

    // Safe references: a part whose parent or partner has been deleted reads
    // none instead of a freed object.
    ObjectRef parent;
    ObjectRef partnerA;
    ObjectRef partnerC;
    int32_t offsetX = 0, offsetY = 0;
    int32_t selector = 0;

private:
    void updateCore();
    void updateGun();
    void updateJoint();
    void updateArm();
    void updateHead();
    void headProgramme(bool bothWrecked, bool hung);
    void pose(int32_t jointFrame, int32_t headFrame);
    void poseScript();
    // Follows the parent at the offsets, hanging from the joint by its frame
    // for the arm and the head; false when the parent is not present.
    bool follow(bool copyFrame);
    void endOfLife();
};

// A parent counts as present while it exists and is neither dying nor being
// removed; a wreck still counts.
bool partPresent(const GameObject* part);

// The six parts in the script's order: core, the two guns, joint, arm, head.
void makeBoss();

// What the dispatcher asks of a boss part: its target selector, 0 for any other
// object.
int32_t bossSelector(const GameObject& part);
