#include "objects/BossParts.h"

#include <cstdio>

#include "objects/ObjectHelpers.h"
#include "objects/Random.h"
#include "sprites/SpriteFrame.h"
#include "state/GameState.h"

namespace {

// A partner that has been deleted counts as destroyed, so a missing core or
// arm can never keep the head shut for the rest of the stage.
bool wreckedOrGone(const ObjectRef& partner) { return !partner || partner->state == StateWreck; }

struct Offset {
    int32_t x, y;
};
// Where the arm and the head hang for each of the joint's four frames.
constexpr Offset ArmOffsets[4] = {{-5, -34}, {-15, -31}, {-23, -26}, {-29, -22}};
constexpr Offset HeadOffsets[4] = {{-12, -41}, {-22, -37}, {-30, -34}, {-37, -29}};

}  // namespace

bool partPresent(const GameObject* part) { return part && part->state != StateDying && part->state != StateRemove; }

BossPart::BossPart(uint16_t kind, GameObject* parent, GameObject* partnerA, GameObject* partnerC,
                   const SpriteFrame* frames, GameObject* list)
    : parent(parent), partnerA(partnerA), partnerC(partnerC) {
    this->kind = kind;
    this->frames = frames;
    switch (kind) {
    case KindBossCore:
        life = 2000;
        x = 800;
        y = 280;
        vx = -4;
        break;
    case KindBossGunFront:
        life = 800;
        offsetX = -8;
        offsetY = 20;
        break;
    case KindBossGunRear:
        life = 800;
        offsetX = -54;
        offsetY = 17;
        break;
    case KindBossJoint: grace = 1; break;
    case KindBossArm: life = 3000; break;
    case KindBossHead:
        life = 2000;
        grace = 1;
        break;
    default: break;
    }
    // The guns and the arm aim at the first ship until their first draw at
    // age 150; a fixed start leaves the generator's sequence alone.
    if (kind == KindBossGunFront || kind == KindBossGunRear || kind == KindBossArm) selector = 1;
    // Hang at the parent from the start, so no part spends its first
    // collision pass at the corner of the screen.
    follow(false);
    if (game.logFile && frames && frames[0].count > 3) std::fprintf(game.logFile, "%d ", int(frames[3].width));
    linkBefore(list);
}

bool BossPart::follow(bool copyFrame) {
    GameObject* p = parent.get();
    if (!partPresent(p)) return false;
    if (kind == KindBossArm || kind == KindBossHead) {
        const int32_t jointFrame = p->frame;
        if (jointFrame >= 0 && jointFrame <= 3) {
            const Offset o = kind == KindBossArm ? ArmOffsets[jointFrame] : HeadOffsets[jointFrame];
            offsetX = o.x;
            offsetY = o.y;
            if (copyFrame && kind == KindBossArm) frame = jointFrame;
        }
        if (kind == KindBossArm) {
            x = p->x + float(offsetX - 2);
            y = p->y + float(offsetY + 43);
        } else {
            x = p->x + float(offsetX + 16);
            y = p->y + float(offsetY - 43);
        }
    } else if (kind == KindBossJoint) {
        x = p->x + 70;
        y = p->y - 79;
    } else {
        x = p->x + float(offsetX);
        y = p->y + float(offsetY);
    }
    return true;
}

void BossPart::update() {
    ++age;
    x += vx;
    y += vy;
    if (state != StateDying && state != StateWreck) state = StateNone;
    switch (kind) {
    case KindBossCore: updateCore(); break;
    case KindBossGunFront:
    case KindBossGunRear: updateGun(); break;
    case KindBossJoint: updateJoint(); break;
    case KindBossArm: updateArm(); break;
    case KindBossHead: updateHead(); break;
    default: break;
    }
    hitFlash = 0;
}

// A dying part becomes a wreck for good; a part whose life ran out dies for
// one frame first, in which the destruction handler runs.
void BossPart::endOfLife() {
    if (state == StateDying) state = StateWreck;
    if (life <= 0 && state != StateWreck) {
        state = StateDying;
        grace = 1;
    }
}

void BossPart::updateCore() {
    switch (age % 4) {
    case 0: y += 6; break;
    case 1: y -= 4; break;
    case 2: y += 1; break;
    default: y -= 3; break;
    }
    if (mode == 0) {
        if (x < 350) vx += 0.2f;
        if (vx > 0) {
            vx = 0;
            mode = 1;
        }
    } else if (mode == 1) {
        if (x < 490) vx = 1;
        if (x > 480) vx = -1;
        if (state == StateNone && age % 100 == 0) state = EventCoreBulletRing;
    }
    if (state == StateDying) state = StateWreck;
    if (life <= 0 && state != StateWreck) {
        state = StateDying;
        grace = 1;
        frame = 1;
        x += 30;
    }
}

void BossPart::updateGun() {
    vx = vy = 0;
    follow(false);
    if (state == StateNone) {
        const int32_t phase = age % 150;
        if (phase >= 37 && phase <= 52 && (phase - 37) % 3 == 0) state = EventGunShot;
    }
    if (age % 150 == 0) selector = varnak::rand() % 2;
    // The burning wreck cycles through frames 1 to 3; reaching 4 wraps to
    // 1, so the four-frame sequence is never read past its end.
    if (state == StateWreck && life <= 0 && age % 3 == 0 && ++frame >= 4) frame = 1;
    endOfLife();
}

void BossPart::updateJoint() {
    vx = vy = 0;
    follow(false);
}

void BossPart::updateArm() {
    vx = vy = 0;
    // A destroyed arm keeps its broken frame instead of following the
    // joint's.
    follow(state != StateDying && state != StateWreck);
    if (state == StateNone) {
        const int32_t phase = age % 200;
        if (phase == 107 || (phase >= 87 && phase <= 105 && (phase - 87) % 3 == 0)) state = EventArmShot;
        if (age % 150 == 0) selector = varnak::rand() % 2;
    }
    if (state == StateDying) state = StateWreck;
    if (life <= 0 && state != StateWreck) {
        state = StateDying;
        grace = 1;
        frame = 4;
        // The blow knocks the joint for this frame; it hangs back on the
        // core at its next update.
        if (GameObject* joint = parent.get()) joint->x += 20;
    }
}

void BossPart::pose(int32_t jointFrame, int32_t headFrame) {
    if (GameObject* joint = parent.get()) joint->frame = jointFrame;
    frame = headFrame;
}

void BossPart::poseScript() {
    // 138 is written twice: the later pose wins.
    if (age == 138) pose(1, 0);
    if (age == 133) pose(2, 2);
    if (age == 138) pose(3, 3);
    if (age == 160) pose(2, 2);
}

void BossPart::updateHead() {
    vx = vy = 0;
    const bool bothWrecked = wreckedOrGone(partnerA) && wreckedOrGone(partnerC);
    if (bothWrecked) grace = 0;
    const bool hung = follow(false);
    if (state != StateDying && state != StateWreck) headProgramme(bothWrecked, hung);
    if (state == StateDying) state = StateWreck;
    if (life <= 0 && state != StateWreck) {
        state = StateDying;
        grace = 1;
        frame = 0;
    }
}

void BossPart::headProgramme(bool bothWrecked, bool hung) {
    const bool eitherWrecked = wreckedOrGone(partnerA) || wreckedOrGone(partnerC);
    switch (mode) {
    case 0:
        if (age == 123) mode = eitherWrecked ? 2 : 1;
        return;
    case 1:
        poseScript();
        if (age == 165) pose(1, 0);
        if (age == 138) state = EventHeadBulletRing;
        if (age == 170) {
            pose(0, 0);
            age = 0;
            mode = 0;
        }
        return;
    case 2:
        poseScript();
        if (age == 165) pose(1, 0);
        if (age == 170) {
            pose(0, 0);
            age = 0;
            mode = 3;
        }
        if (frame == 3 && age % 2 == 0 && age > 145) state = EventHeadShot;
        return;
    case 3:
        if (age == 60) state = EventHeadMissiles;
        if (age == 123) mode = bothWrecked ? 4 : 2;
        return;
    case 4:
        poseScript();
        if (age == 165) pose(1, 0);
        if (age == 170) pose(1, 1);
        if (age >= 173 && age <= 209) {
            pose(0, 1);
            // Shifted from its hanging point; a head without a joint stays
            // put instead of sliding further every step.
            if (hung) {
                x -= 10;
                y += 5;
            }
            if (age % 3 == 0) state = EventHeadFastMissile;
        }
        if (age == 205) {
            pose(1, 0);
            age = 0;
            mode = 5;
        }
        if (frame == 3 && age % 2 == 0 && age > 145) state = EventHeadFastShot;
        return;
    case 5:
        if (age == 40 || age == 90) state = EventHeadMissiles;
        if (age == 123) mode = bothWrecked ? 4 : 2;
        return;
    default: return;
    }
}

void makeBoss() {
    auto* core = new BossPart(KindBossCore, nullptr, nullptr, nullptr, entry(SequenceBossCore), enemyList);
    new BossPart(KindBossGunFront, core, nullptr, nullptr, entry(SequenceBossGuns), upperEnemyList);
    new BossPart(KindBossGunRear, core, nullptr, nullptr, entry(SequenceBossGuns), upperEnemyList);
    auto* joint = new BossPart(KindBossJoint, core, nullptr, nullptr, entry(SequenceBossJoint), enemyList);
    auto* arm = new BossPart(KindBossArm, joint, nullptr, nullptr, entry(SequenceBossArm), upperEnemyList);
    new BossPart(KindBossHead, joint, core, arm, entry(SequenceBossHead), enemyList);
}

int32_t bossSelector(const GameObject& part) {
    if (const auto* b = dynamic_cast<const BossPart*>(&part)) return b->selector;
    return 0;
}
