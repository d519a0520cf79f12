/*
 * Keeps objects, the lists that own them and the references between them consistent. An object is
 * linked before a list head and must be unlinked before it is deleted; its destructor then empties
 * the references still pointing at it. Damage here only lowers life: removalRule, run last in the
 * base update, turns that into StateDying and then StateRemove, on which the update pass deletes
 * the object.
 */
#include "objects/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sprites/DrawSprite.h"

// Expects a reference that is in no chain; reset detaches first, since relinking a chained one
// would corrupt its old neighbours.
void ObjectRef::attach(GameObject* object) {
    object_ = object;
    if (!object) return;
    before_ = nullptr;
    after_ = object->referrers_;
    if (after_) after_->before_ = this;
    object->referrers_ = this;
}

void ObjectRef::detach() {
    if (!object_) return;
    if (before_) before_->after_ = after_;
    else object_->referrers_ = after_;
    if (after_) after_->before_ = before_;
    object_ = nullptr;
    before_ = after_ = nullptr;
}

GameObject::~GameObject() {
    // A cleared reference has no object_, so its own later detach returns at once and never
    // touches the deleted object.
    while (referrers_) {
        ObjectRef* ref = referrers_;
        referrers_ = ref->after_;
        ref->object_ = nullptr;
        ref->before_ = ref->after_ = nullptr;
    }
}

// The object must be in no list yet. The head of an empty list points at itself, so both of its
// links end up on the new object.
void GameObject::linkBefore(GameObject* other) {
    prev = other->prev;
    next = other;
    other->prev->next = this;
    other->prev = this;
}

void GameObject::unlink() {
    prev->next = next;
    next->prev = prev;
}

void GameObject::removalRule() {
    // Dying is tested first so that the end takes two calls: life 0 gives StateDying now and
    // StateRemove next time. StateDying also replaces an event code set in the same frame.
    if (state == StateDying && life <= 0) state = StateRemove;
    else if (state != StateRemove && life <= 0) state = StateDying;
}

void GameObject::update() {
    x += vx;
    y += vy;
    age += 1;
    removalRule();
}

void GameObject::draw(uint16_t* pixels, int32_t pitch) {
    ++drawCount;
    drawSprite(x, y, currentFrame(), pixels, pitch, DrawCentred, drawCount, 0, 0, 0);
}

void CombatObject::draw(uint16_t* pixels, int32_t pitch) {
    ++drawCount;
    const SpriteFrame* f = currentFrame();
    if (f && hitFlash == 1) f = f->derived.get();
    drawSprite(x, y, f, pixels, pitch, DrawCentred, drawCount, 0, 0, 0);
}

namespace {

// Created during static initialisation, before anything can use them, in
// the order of objectLists.
GameObject heads[ObjectListCount];

}  // namespace

GameObject* const playerList = &heads[0];
GameObject* const playerShotList = &heads[1];
GameObject* const backEffectList = &heads[2];
GameObject* const frontEffectList = &heads[3];
GameObject* const enemyList = &heads[4];
GameObject* const upperEnemyList = &heads[5];
GameObject* const spareList = &heads[6];
GameObject* const overlayList = &heads[7];
GameObject* const itemList = &heads[8];
GameObject* const enemyShotList = &heads[9];

GameObject* const objectLists[ObjectListCount] = {&heads[0], &heads[1], &heads[2], &heads[3], &heads[4],
                                                  &heads[5], &heads[6], &heads[7], &heads[8], &heads[9]};
const char* const objectListNames[ObjectListCount] = {
    "playerList",     "playerShotList", "backEffectList", "frontEffectList", "enemyList",
    "upperEnemyList", "spareList",      "overlayList",    "itemList",        "enemyShotList",
};

void clearList(GameObject* head) {
    GameObject* object = head->next;
    while (object != head) {
        GameObject* following = object->next;
        if (object->kind != KindListHead) {
            object->unlink();
            delete object;
        }
        object = following;
    }
}

void damageList(GameObject* head, int32_t amount) { damageListBy(head, amount, 0); }

void damageListBy(GameObject* head, int32_t amount, int32_t player) {
    for (GameObject* object = head->next; object != head; object = object->next) {
        if (object->kind == KindListHead) continue;
        // A life of 50 hit for 80 becomes -30 and credits the player; a second such hit gives -110
        // and leaves the credit alone.
        const bool wasAlive = object->life > 0;
        // Held to the range, so a wreck bombed again and again cannot overflow.
        const int64_t life = int64_t(object->life) - amount;
        object->life = int32_t(std::clamp<int64_t>(life, INT32_MIN, INT32_MAX));
        if (wasAlive && object->life <= 0) object->lastHitBy = player == 1 || player == 2 ? player : 0;
    }
}

void clearObjectLists() {
    for (GameObject* head : {backEffectList, frontEffectList, enemyList, upperEnemyList, spareList, enemyShotList,
                             itemList, playerList, playerShotList, overlayList})
        clearList(head);
}

int32_t directionTo(float x1, float y1, float x2, float y2) {
    // Screen y grows downward, so the y difference is reversed.
    double a = std::atan2(double(y1) - double(y2), double(x2) - double(x1));
    // A position that is not a number has no direction; 0 like the same point.
    if (!std::isfinite(a)) return 0;
    // The full turn is taken as 6.283184, so straight down gives 47.
    if (a < 0) a += 6.283184;
    // Truncated, not rounded: 100 right and 100 up is 0.7854, times 10.1859 is just over 8, so
    // index 8. Slightly below right gives 63.
    int32_t d = int32_t(a * 10.185918477001469);
    // A tiny negative angle plus the full turn can round up to 64, which is direction 0 again.
    if (d > 63) d -= 64;
    return d;
}
