#include "stage/ObjectPasses.h"

#include "objects/PlayerShip.h"
#include "platform/surface.h"
#include "stage/EventDispatch.h"

void updateList(GameObject* head) {
    GameObject* object = head;
    for (;;) {
        // Read before the update, which may delete the object.
        GameObject* following = object->next;
        if (object->kind != KindListHead) {
            object->update();
            dispatchEvent(*object, object->state);
            if (object->state == StateRemove) {
                object->unlink();
                delete object;
            }
        }
        if (following == head) return;
        object = following;
    }
}

void drawList(GameObject* head, uint16_t* pixels, int32_t pitch) {
    for (GameObject* object = head->next; object != head; object = object->next)
        if (object->kind != KindListHead) object->draw(pixels, pitch);
}

int boxesOverlap(const GameObject& a, const GameObject& b) {
    if (a.life <= 0 || b.life <= 0) return 0;
    const SpriteFrame* fa = a.currentFrame();
    const SpriteFrame* fb = b.currentFrame();
    if (!fa || !fb) return 0;
    for (const auto& boxA : fa->boxes) {
        if (!boxA) return 0;
        // In floating point, as the positions are.
        const float left = float(boxA->left) + a.x, right = float(boxA->right) + a.x;
        const float top = float(boxA->top) + a.y, bottom = float(boxA->bottom) + a.y;
        for (const auto& boxB : fb->boxes) {
            if (!boxB) continue;
            // Strict, so boxes that only share an edge do not touch.
            const bool across = float(boxB->right) + b.x > left && float(boxB->left) + b.x < right;
            const bool down = float(boxB->bottom) + b.y > top && float(boxB->top) + b.y < bottom;
            if (across && down) return 1;
        }
    }
    return 0;
}

void collectItemOnly(GameObject&, GameObject&) {}

// The ships' handler from the start, so no one has to install it.
PickupHandler pickupHandler = applyPickup;

namespace {

bool isPickup(uint16_t kind) { return kind >= KindPickupFirst && kind <= KindPickupLast; }

// A hit that took the victim's last life is the kill of the hitter's
// player (the owner of a ship, its shots, missiles and blasts), or of no one.
// Later kills replace earlier ones: an item carrier gets its life back while
// it comes in.
void creditKill(GameObject& victim, const GameObject& hitter) {
    if (victim.life <= 0) victim.lastHitBy = hitter.owner == 1 || hitter.owner == 2 ? hitter.owner : 0;
}

}  // namespace

void collideLists(GameObject* a, GameObject* b) {
    for (GameObject* p = a->next; p != a; p = p->next) {
        if (p->kind == KindListHead) continue;
        for (GameObject* q = b->next; q != b; q = q->next) {
            if (q->kind == KindListHead || !boxesOverlap(*p, *q)) continue;
            if (isPickup(q->kind)) {
                // Whatever the graces: an invulnerable ship still collects.
                p->grace = 20;
                q->life = 0;
                pickupHandler(*p, *q);
            } else if (p->grace <= 0 && q->grace <= 0) {
                // boxesOverlap let only living objects through, so both lives
                // are positive and the differences cannot overflow.
                const int32_t lifeP = p->life, lifeQ = q->life;
                p->life = lifeP - lifeQ;
                q->life = lifeQ - lifeP;
                p->hitFlash = 1;
                q->hitFlash = 1;
                creditKill(*p, *q);
                creditKill(*q, *p);
            }
        }
    }
}

void objectStep() {
    updateList(backEffectList);
    updateList(playerList);
    collideLists(playerList, upperEnemyList);
    collideLists(playerList, enemyList);
    collideLists(enemyShotList, playerList);
    updateList(enemyList);
    updateList(upperEnemyList);
    updateList(itemList);
    collideLists(upperEnemyList, playerShotList);
    collideLists(enemyList, playerShotList);
    collideLists(playerList, itemList);
    updateList(playerShotList);
    updateList(enemyShotList);
    updateList(frontEffectList);
    updateList(overlayList);
}

void drawObjects(uint16_t* pixels, int32_t pitch) {
    for (GameObject* head : {backEffectList, playerShotList, playerList, enemyList, upperEnemyList, itemList,
                             enemyShotList, frontEffectList, overlayList})
        drawList(head, pixels, pitch);
}

void drawObjectsInto(const platform::LockedRect& target) {
    // Arithmetic shift, as the blitters count the pitch in whole pixels.
    drawObjects(target.pixels, target.pitch >> 1);
}
