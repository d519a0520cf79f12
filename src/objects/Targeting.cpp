/*
 * Aiming helpers that keep no state of their own. chooseTarget walks a circular list until it is
 * back at targetList, passing over whatever targetGone rejects. isNear compares positions already
 * cut by wholePixels, and both table readers share wrapped.
 */
#include "objects/Targeting.h"

#include <cmath>

#include "state/GameState.h"

bool targetGone(const GameObject& target) {
    return target.state == StateDying || target.state == StateRemove || target.kind == KindListHead;
}

GameObject* chooseTarget(GameObject* targetList, int32_t selector, const GameObject& from) {
    if (!targetList) return nullptr;
    if (selector < 0) {
        for (GameObject* o = targetList->prev; o != targetList; o = o->prev)
            if (!targetGone(*o)) return o;
        return nullptr;
    }
    if (selector > 0) {
        for (GameObject* o = targetList->next; o != targetList; o = o->next)
            if (!targetGone(*o)) return o;
        return nullptr;
    }
    GameObject* nearest = nullptr;
    double best = 0;
    for (GameObject* o = targetList->next; o != targetList; o = o->next) {
        if (targetGone(*o)) continue;
        // Squared distances rank the same as real ones, so no root is taken: offsets 3 and 4 give
        // 25.
        const double dx = double(o->x) - double(from.x), dy = double(o->y) - double(from.y);
        const double d = dx * dx + dy * dy;
        // Strictly nearer only, so the earlier ship wins a tie.
        if (!nearest || d < best) {
            nearest = o;
            best = d;
        }
    }
    return nearest;
}

int32_t wholePixels(float value) {
    // Casting NaN or an out-of-range float is undefined, so those cases return first. INT32_MAX
    // has no exact float, hence the test against 2^31.
    if (std::isnan(value)) return 0;
    if (value <= -2147483648.0f) return INT32_MIN;
    if (value >= 2147483648.0f) return INT32_MAX;
    return int32_t(value);
}

bool isNear(const GameObject& object, int32_t px, int32_t py, int32_t dx, int32_t dy) {
    // Wide, so a reach near the integer limits cannot overflow.
    const int64_t ix = wholePixels(object.x), iy = wholePixels(object.y);
    // Both ends count: px 100 with dx 5 accepts 95 to 105, so x = 105.9 still passes.
    const bool nearX = dx < 0 || (int64_t(px) - dx <= ix && ix <= int64_t(px) + dx);
    const bool nearY = dy < 0 || (int64_t(py) - dy <= iy && iy <= int64_t(py) + dy);
    return nearX && nearY;
}

namespace {

constexpr int32_t TableSize = 64 * 10;

int32_t wrapped(int32_t flatIndex) {
    // The remainder keeps the dividend's sign: -1 stays -1 and becomes 639, while 640 gives 0.
    const int32_t i = flatIndex % TableSize;
    return i < 0 ? i + TableSize : i;
}

}  // namespace

float tableVx(int32_t flatIndex) { return (&directionVx[0][0])[wrapped(flatIndex)]; }
float tableVy(int32_t flatIndex) { return (&directionVy[0][0])[wrapped(flatIndex)]; }
