// The passes the stage runs over the object lists: the update pass that
// advances objects, hands their events to the dispatcher and deletes the
// finished ones; the draw pass; and the collision pass between two lists.
#pragma once

#include <cstdint>

#include "objects/GameObject.h"

namespace platform {
struct LockedRect;
}

// Updates every object of the list, dispatches its event and deletes it
// when its state is then StateRemove. An object appended during the pass is
// updated in the same pass unless the pass was at the last object.
void updateList(GameObject* head);
void drawList(GameObject* head, uint16_t* pixels, int32_t pitch);
// Tests every object of a against every object of b: a pickup in b is handed
// to the object of a; otherwise both lose the other's life, unless either is
// in its grace.
void collideLists(GameObject* a, GameObject* b);
// 1 when a box of a's current frame and one of b's overlap strictly, 0
// otherwise or when either has no life left. a's boxes end at its first
// empty slot; b's empty slots are skipped.
int boxesOverlap(const GameObject& a, const GameObject& b);

// Applies a collected item to the ship that touched it. The collision pass
// has already given the ship its grace and the item life 0. It starts as
// the ships' applyPickup (PlayerShip.h); a test may put another in and
// restores it by assigning applyPickup. collectItemOnly changes nothing
// beyond what the pass did.
using PickupHandler = void (*)(GameObject& ship, GameObject& item);
extern PickupHandler pickupHandler;
void collectItemOnly(GameObject& ship, GameObject& item);

// The update and collision passes of one logic frame, in their fixed order.
void objectStep();
// The draw passes of one drawn frame, back to front: pixels and pitch (in
// pixels) of the target the stage scene has locked in the software render
// path, null and 0 in the others.
void drawObjects(uint16_t* pixels, int32_t pitch);
// The same into a locked target, its byte pitch halved into pixels.
void drawObjectsInto(const platform::LockedRect& target);
