/*
 * Plays short frame animations whose whole course follows from the kind. The constructor sets the
 * first frame and speed, update steps the frame by age and marks the effect for removal once it
 * passes the kind's last frame or age, and draw picks the blending and sometimes the derived
 * picture. The three switches depend on each other: a start frame changed in the constructor also
 * changes how long update lets the effect live.
 */
#include "behaviours/Effect.h"

#include "objects/Random.h"
#include "sprites/DrawSprite.h"

// Drawn with its right edge at x and centred on y.
constexpr uint32_t DrawRightEdge = 0x900;

Effect::Effect(float x, float y, uint16_t effectKind, const SpriteFrame* frames, GameObject* list) {
    kind = effectKind;
    this->frames = frames;
    this->x = x;
    this->y = y;
    // Velocity is read afresh in each update, so a creator may overwrite it after construction, as
    // the spread shot's hit does.
    vx = vy = 0;
    life = 1;
    switch (effectKind) {
    // Starting at 2 the flash ends at age 6, starting at 3 at age 4.
    case EffectKindRapidFlash: frame = varnak::rand() % 2 + 2; break;
    case EffectKindHitSpark:
        vx = float(varnak::rand() % 11 - 5);
        vy = float(varnak::rand() % 11 - 5);
        frame = 4;
        break;
    case EffectKindBurstImpact:
        frame = 6;
        // Gives a leftward speed of 4 to 8.
        vx = float(varnak::rand() % 5 - 8);
        break;
    case EffectKindBurstMuzzle:
        frame = 9;
        vx = -10;
        // With vx at -10 the right edge is at +20, +10 and 0 from the given x in the first three
        // steps, then at -110 after the jump in update.
        this->x = x + 30;
        break;
    case EffectKindLaserSpark:
        vx = -3;
        frame = 2;
        life = 4;
        break;
    case EffectKindLaserFlash:
        vx = -2;
        frame = 5;
        break;
    case EffectKindLaserImpact:
        vx = 4;
        frame = 9;
        break;
    // Picks one of two runs of four pictures, 2 to 5 or 6 to 9. Update steps by age and not by
    // frame number, so both last 12 steps.
    case EffectKindSpreadFlash: frame = varnak::rand() % 2 == 0 ? 2 : 6; break;
    case EffectKindEnemyFlash: frame = 5; break;
    case EffectKindEnemyFlashMid: frame = 20; break;
    case EffectKindEnemyFlashBig: frame = 12; break;
    default: break;
    }
    linkBefore(list);
}

void Effect::update() {
    const int32_t a = ++age;
    switch (kind) {
    case EffectKindRapidFlash:
        if (a % 2 == 0) ++frame;
        if (frame > 4) state = StateRemove;
        break;
    case EffectKindHitSpark:
        // Frames 5 to 8 show for one step each, and the spark ends at age 5.
        if (++frame > 8) state = StateRemove;
        break;
    case EffectKindBurstImpact:
        // Four pictures of five steps each: frame 10 is reached at age 20.
        if (a % 5 == 0) ++frame;
        if (frame > 9) state = StateRemove;
        break;
    case EffectKindBurstMuzzle:
        // The flash snaps back onto the ship for its last frame.
        if (++frame == 13) x -= 100;
        if (frame > 13) state = StateRemove;
        break;
    case EffectKindLaserSpark:
        if (a > 16) state = StateRemove;
        break;
    case EffectKindLaserFlash:
    case EffectKindEnemyFlash:
        if (a % 3 == 0) ++frame;
        if (frame > 8) state = StateRemove;
        break;
    case EffectKindLaserImpact:
        // Shows 9, 10, 11 and 9 again, three steps each.
        if (a == 3) frame = 10;
        else if (a == 6) frame = 11;
        else if (a == 9) frame = 9;
        else if (a == 12) state = StateRemove;
        break;
    case EffectKindSpreadFlash:
        if (a == 3 || a == 6 || a == 9) ++frame;
        else if (a == 12) state = StateRemove;
        break;
    case EffectKindEnemyFlashMid:
        if (a % 2 == 0) ++frame;
        if (frame > 23) state = StateRemove;
        break;
    case EffectKindEnemyFlashBig:
        if (a % 3 == 0) ++frame;
        if (frame > 15) state = StateRemove;
        break;
    default: break;
    }
    x += vx;
    y += vy;
}

void Effect::draw(uint16_t* pixels, int32_t pitch) {
    ++drawCount;
    const SpriteFrame* f = currentFrame();
    // Gives null when there is no current frame, so the lookup never goes through a null pointer.
    auto derived = [f] { return f ? f->derived.get() : nullptr; };
    uint32_t flags = DrawCentred;
    int32_t level = 0;
    switch (kind) {
    case EffectKindRapidFlash:
        flags = DrawCentred | EffectHalf;
        // The choice is made anew on each draw, which makes the flash flicker; it takes a number
        // from varnak::rand each time.
        if (varnak::rand() % 2 == 1) f = derived();
        break;
    case EffectKindHitSpark:
        if (varnak::rand() % 2 == 1) {
            f = derived();
            flags = DrawCentred | EffectHalf;
        }
        break;
    case EffectKindBurstImpact:
        if (frame >= 8) flags = DrawCentred | EffectHalf;
        break;
    case EffectKindBurstMuzzle: flags = DrawRightEdge; break;
    case EffectKindLaserSpark:
        flags = DrawCentred | EffectAlpha;
        // Fades from 38 at age 1 to 8 at age 16, the last step before removal.
        level = 40 - 2 * age;
        break;
    case EffectKindSpreadFlash:
        // Alternates the two pictures on successive draws, so this flicker is regular where the
        // others are random.
        if (drawCount % 2 == 0) f = derived();
        if (age > 7) flags = DrawCentred | EffectHalf;
        break;
    default: break;
    }
    drawSprite(x, y, f, pixels, pitch, flags, drawCount, level, 0, 0);
}

GameObject* makeEffect(float x, float y, uint16_t effectKind, const SpriteFrame* frames, GameObject* list) {
    return new Effect(x, y, effectKind, frames, list);
}
