#include "objects/Mote.h"

#include "objects/Random.h"
#include "sprites/DrawSprite.h"
#include "state/GameState.h"

Mote::Mote(float x, float y, uint16_t kind, const SpriteFrame* frames, GameObject* list) {
    this->kind = kind;
    this->frames = frames;
    if (kind == KindMote) {
        this->x = x;
        this->y = y;
        vx = 0;
        vy = float(-0.2 * (varnak::rand() % 10 + 1));
        // The lifetime in logic steps.
        life = varnak::rand() % 120 + 30;
    }
    linkBefore(list);
}

void Mote::update() {
    ++age;
    if (kind == KindMote) {
        y += vy;
        // About 4 pixels a step to the left, wobbling by 3 either way.
        x -= directionVx[age & 63][2] + 4;
    }
    if (age > life) state = StateRemove;
}

void Mote::draw(uint16_t* pixels, int32_t pitch) {
    ++drawCount;
    if (kind != KindMote) return;
    const SpriteFrame* f = currentFrame();
    // A glint every fifth draw.
    if (f && drawCount % 5 == 0) f = f->derived.get();
    // Half blended over its last ten steps.
    const uint32_t flags = age < life - 10 ? DrawCentred : DrawCentred | EffectHalf;
    drawSprite(x, y, f, pixels, pitch, flags, drawCount, 0, 0, 0);
}
