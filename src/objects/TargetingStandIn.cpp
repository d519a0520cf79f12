// A plain chooseTarget for this branch until the enemy classes bring theirs.
#include "objects/Targeting.h"

namespace {

// A dying ship stays linked for one frame; aiming at it would waste the shot.
bool eligible(const GameObject& o) { return o.kind != KindListHead && o.state != StateDying && o.state != StateRemove; }

}  // namespace

GameObject* chooseTarget(GameObject* targetList, int32_t selector, const GameObject& from) {
    if (!targetList) return nullptr;
    if (selector < 0) {
        for (GameObject* o = targetList->prev; o != targetList; o = o->prev)
            if (eligible(*o)) return o;
        return nullptr;
    }
    GameObject* best = nullptr;
    double bestDistance = 0;
    for (GameObject* o = targetList->next; o != targetList; o = o->next) {
        if (!eligible(*o)) continue;
        if (selector > 0) return o;
        const double dx = double(o->x) - from.x, dy = double(o->y) - from.y;
        const double distance = dx * dx + dy * dy;
        // Strictly nearer only, so the earlier ship wins a tie.
        if (!best || distance < bestDistance) best = o, bestDistance = distance;
    }
    return best;
}
