/*
 * Builds and steps the enemy projectiles: bullets whose velocity is fixed at construction, and
 * missiles that re-aim during part of their flight. Both turn a 64-point direction and a speed
 * index into a velocity through tableVelocity, and the constructors link the object into the given
 * list last, once its fields are filled in. A missile's update raises its trail or exhaust event,
 * replaces a lost target, steers by age, then moves and applies the removal tests.
 */
#include "objects/EnemyShots.h"

#include "objects/Targeting.h"
#include "sprites/DrawSprite.h"
#include "state/GameState.h"

namespace {

constexpr int32_t TableSize = 64 * 10;

// Dying, removed or a list head: a holder must choose again.
bool gone(const GameObject& o) { return o.state == StateDying || o.state == StateRemove || o.kind == KindListHead; }

// One turn step toward desiredHeading on a compass of `points` directions,
// the heading kept in `heading`.
void turn(int32_t& heading, int32_t& turnStep, int32_t desired, int32_t points, bool due) {
    if (due && heading != desired) {
        // At exactly half a circle the higher heading goes up and the lower goes down. With 32
        // points, heading 30 and desired 2 differ by 28, so the turn is up: 31, 0, 1, 2 in four
        // calls.
        const int32_t half = points / 2;
        const bool up =
            (heading < desired && desired - heading < half) || (heading > desired && heading - desired >= half);
        turnStep = up ? 1 : -1;
    }
    // The chosen step repeats on every call until the heading arrives; due only limits how often
    // the side is chosen again.
    heading += turnStep;
    if (heading < 0) heading = points - 1;
    if (heading >= points) heading = 0;
    if (heading == desired) turnStep = 0;
}

}  // namespace

void tableVelocity(int32_t flatIndex, float& vx, float& vy) {
    int32_t i = flatIndex % TableSize;
    // In C++ the remainder of a negative index is negative or zero: -1 becomes 639, the last speed
    // of direction 63.
    if (i < 0) i += TableSize;
    vx = (&directionVx[0][0])[i];
    vy = (&directionVy[0][0])[i];
}

EnemyBullet::EnemyBullet(float x, float y, uint16_t kind, GameObject* targetList, int32_t selector,
                         const SpriteFrame* frames, GameObject* list, int32_t speedIndex)
    : selector(selector) {
    this->x = x;
    this->y = y;
    this->kind = kind;
    this->frames = frames;
    this->targetList = targetList;
    // The only aim a bullet takes, since update never steers.
    target = chooseTarget(targetList, selector, *this);
    const int32_t heading = target ? directionTo(x, y, target->x, target->y) : 32;
    tableVelocity(heading * 10 + speedIndex, vx, vy);
    setKindValues(false);
    linkBefore(list);
}

EnemyBullet::EnemyBullet(float x, float y, uint16_t kind, int32_t direction, const SpriteFrame* frames,
                         GameObject* list, int32_t speedIndex) {
    this->x = x;
    this->y = y;
    this->kind = kind;
    this->frames = frames;
    tableVelocity(direction * 10 + speedIndex, vx, vy);
    setKindValues(true);
    linkBefore(list);
}

void EnemyBullet::setKindValues(bool directionMade) {
    switch (kind) {
    case KindRoundBullet: life = 2, frame = 0; return;
    case KindSmallBullet: life = 1, frame = 16; return;
    case KindPlainBullet1:
    case KindPlainBullet2:
    case KindPlainBullet3: life = 1, frame = 0; return;
    case KindBeamBullet:
        // An aimed beam keeps the default life, frame 0 and its aimed velocity. A directed one has
        // only vx replaced; vy stays as read from the table.
        if (!directionMade) return;
        // The beam flies flat out to the left whatever its direction says.
        life = 20, frame = 9, vx = -16;
        return;
    default: return;
    }
}

void EnemyBullet::update() {
    ++age;
    // Kinds without an animation of their own keep their frame, so none
    // runs past the end of its sequence.
    if (kind >= KindRoundBullet && kind <= KindBeamBullet && age % 3 == 0) ++frame;
    hitFlash = age % 5 == 0 ? 1 : 0;
    x += vx;
    y += vy;
    switch (kind) {
    case KindRoundBullet:
        if (frame >= 4) frame = 0;
        break;
    case KindSmallBullet:
        if (frame >= 20) frame = 16;
        break;
    case KindPlainBullet1:
    case KindPlainBullet2:
    case KindPlainBullet3:
    case KindBeamBullet:
        // Plain bullets start at frame 0, so they show 0 to 8 once and then alternate 9 and 10,
        // the loop a directed beam starts in.
        if (frame >= 11) frame = 9;
        break;
    default: break;
    }
    removalRule();
    // Comes after the removal rule, so leaving the area removes even a dying bullet at once.
    if (x <= -128 || x > 720 || y < -64 || y > 512) state = StateRemove;
}

EnemyMissile::EnemyMissile(float x, float y, uint16_t kind, int32_t direction, const SpriteFrame* frames,
                           GameObject* targetList, int32_t selector, GameObject* list, int32_t aimPeriod,
                           int32_t turnPeriod, int32_t speedIndex)
    : selector(selector), speedIndex(speedIndex), aimPeriod(aimPeriod), turnPeriod(turnPeriod) {
    this->x = x;
    this->y = y;
    this->kind = kind;
    this->frames = frames;
    this->targetList = targetList;
    // Out of a 64-point direction, whatever the caller passed.
    direction &= 63;
    if (kind == KindFastMissile) {
        life = 20;
        tableVelocity(direction * 10 + 3, vx, vy);
        // Equal headings keep the missile from turning before its first aim.
        heading = desiredHeading = direction;
    } else {
        if (kind == KindEnemyMissile) life = 10;
        tableVelocity(direction * 10 + speedIndex, vx, vy);
        // From here on frame doubles as the 32-point heading; direction 33 gives 16.
        frame = direction >> 1;
    }
    target = chooseTarget(targetList, selector, *this);
    aimed_ = bool(target);
    linkBefore(list);
}

void EnemyMissile::checkTarget() {
    // Once a choice finds no ship, the missile never looks again and flies straight on.
    if (!aimed_) return;
    if (target && !gone(*target)) return;
    target = chooseTarget(targetList, selector, *this);
    aimed_ = bool(target);
}

void EnemyMissile::update() {
    if (state != StateDying) state = StateNone;
    if (state == StateNone) {
        // Age is tested before it is incremented, so exhaust comes on the first update and every
        // third one after.
        if (kind == KindFastMissile) state = EventFastMissileTrail;
        else if (age % 3 == 0) state = EventEnemyMissileExhaust;
    }
    ++age;
    // Every update, not only while steering, so a missile never holds a
    // ship that is dying or gone.
    checkTarget();
    if (kind == KindFastMissile) {
        if (target && age > 20 && age < 50) steer64();
        // Steering has ended by now, so the dash keeps the heading reached at age 49.
        if (age >= 50) tableVelocity(heading * 10 + 9, vx, vy);
    } else if (target && age > 20 && age < 300) {
        steer32();
    }
    hitFlash = 0;
    x += vx;
    y += vy;
    // Until age 300 a missile may leave the screen and still turn back.
    if (age > 300 && (x < -80 || x > 720 || y < -80 || y > 560)) state = StateRemove;
    removalRule();
}

void EnemyMissile::steer32() {
    // A zero period switches aiming off and avoids a division by zero.
    if (aimPeriod != 0 && age % aimPeriod == 0 && target) desiredHeading = directionTo(x, y, target->x, target->y) >> 1;
    turn(frame, turnStep, desiredHeading, 32, turnPeriod != 0 && age % turnPeriod == 0);
    // Each 32-point heading spans two table directions of ten speeds: 16 reads from 320, direction
    // 32.
    tableVelocity(frame * 20 + speedIndex, vx, vy);
}

void EnemyMissile::steer64() {
    if (aimPeriod != 0 && age % aimPeriod == 0 && target) desiredHeading = directionTo(x, y, target->x, target->y);
    turn(heading, turnStep, desiredHeading, 64, turnPeriod != 0 && age % turnPeriod == 0);
    // Speed 2 while homing, whatever speedIndex holds.
    tableVelocity(heading * 10 + 1, vx, vy);
}

void EnemyMissile::draw(uint16_t* pixels, int32_t pitch) {
    const SpriteFrame* f = nullptr;
    if (kind == KindFastMissile) {
        // Opposite headings share a picture: 5 and 37 both use frame 5.
        f = frames ? frames[heading % 32].derived.get() : nullptr;
    } else {
        f = currentFrame();
        if (f && hitFlash == 1) f = f->derived.get();
    }
    drawSprite(x, y, f, pixels, pitch, DrawCentred, drawCount, 0, 0, 0);
}
