#include "behaviours/PowerUpItem.h"

#include <cmath>

#include "objects/Random.h"
#include "sprites/DrawSprite.h"
#include "state/GameState.h"

namespace {

struct ItemLook {
    int32_t icon, halo;
};
// By kind, from 53.
constexpr ItemLook itemLooks[10] = {{5, 6},   {3, 4},  {1, 2}, {10, 13}, {11, 13},
                                    {12, 13}, {9, 13}, {7, 8}, {14, 13}, {15, 13}};

// The bounce area and the bounds the item leaves by.
constexpr float BounceLeft = -10, BounceRight = 650, BounceTop = -10, BounceBottom = 330;
constexpr float GoneLeft = -80, GoneRight = 720, GoneTop = -80, GoneBottom = 560;

}  // namespace

PowerUpItem::PowerUpItem(float x, float y, int32_t itemKind, const SpriteFrame* frames, GameObject* list) {
    this->x = x;
    this->y = y;
    this->frames = frames;
    const int32_t d = varnak::rand() % 64;
    vx = directionVx[d][1];
    vy = directionVy[d][1];
    frame = 0;
    kind = uint16_t(itemKind == 0 ? varnak::rand() % 10 + KindItemRapid : itemKind);
    life = 10;
    grace = 0;
    // A kind without a look of its own shows the bare capsule.
    if (kind >= KindItemRapid && kind <= KindItemLife) {
        iconFrame = itemLooks[kind - KindItemRapid].icon;
        haloFrame = itemLooks[kind - KindItemRapid].halo;
    }
    linkBefore(list);
}

void PowerUpItem::update() {
    x += vx;
    ++age;
    y += vy;
    hitFlash = age % 64 == 32 ? 1 : 0;
    if (age <= ItemBounceAge) {
        // Turned back only while heading out, so an item that starts beyond
        // an edge comes in instead of flipping on the spot every step.
        if (x < BounceLeft) vx = std::fabs(vx);
        else if (x > BounceRight) vx = -std::fabs(vx);
        if (y < BounceTop) vy = std::fabs(vy);
        else if (y > BounceBottom) vy = -std::fabs(vy);
    } else if (x < GoneLeft || x > GoneRight || y < GoneTop || y > GoneBottom) {
        state = StateRemove;
    }
    removalRule();
}

void PowerUpItem::draw(uint16_t* pixels, int32_t pitch) {
    ++drawCount;
    const int32_t t = age % 64;
    auto look = [&](int32_t n) -> const SpriteFrame* {
        if (!frames) return nullptr;
        const SpriteFrame* f = &frames[n];
        return hitFlash == 1 ? f->derived.get() : f;
    };
    drawSprite(x, y, look(haloFrame), pixels, pitch, DrawCentred | EffectAlpha, drawCount, t < 32 ? t + 4 : 68 - t, 0,
               0);
    drawSprite(x, y, look(frame), pixels, pitch, DrawCentred, drawCount, 0, 0, 0);
    drawSprite(x, y, look(iconFrame), pixels, pitch, DrawCentred | EffectAlpha, drawCount, t < 32 ? 40 - t : t - 24, 0,
               0);
}
