/*
 * Sets up, moves, animates and draws the short-lived effect objects. A constructor fills the
 * shared fields through setUp, sets life and joins the given list last. From then on update counts
 * age, steps the frame at ages that depend on class and kind, and asks for removal by setting
 * state to StateRemove; nothing here deletes an object. State also carries the events of Debris
 * and Explosion, so the order of writes to it matters. Flare follows its owner through a
 * reference, while Exhaust and Afterimage copy what they need from the source once.
 */
#include "objects/Particles.h"

#include "objects/Random.h"
#include "sprites/DrawSprite.h"
#include "state/GameState.h"

namespace {

void setUp(GameObject& o, float x, float y, float vx, float vy, uint16_t kind, const SpriteFrame* frames) {
    o.x = x;
    o.y = y;
    o.vx = vx;
    o.vy = vy;
    o.kind = kind;
    o.frames = frames;
}

void move(GameObject& o) {
    o.x += o.vx;
    o.y += o.vy;
}

// frames[frame] or, with derived set, its recoloured variant.
const SpriteFrame* pictureOf(const GameObject& o, bool derived) {
    // Null when the current frame has no recoloured variant, as well as when there is no current
    // frame.
    const SpriteFrame* f = o.currentFrame();
    return f && derived ? f->derived.get() : f;
}

void drawAt(GameObject& o, const SpriteFrame* f, uint16_t* pixels, int32_t pitch, uint32_t flags, int32_t param = 0) {
    ++o.drawCount;
    drawSprite(o.x, o.y, f, pixels, pitch, flags, o.drawCount, param, 0, 0);
}

constexpr uint32_t DrawCentredHalf = DrawCentred | EffectHalf;
constexpr uint32_t DrawCentredAlpha = DrawCentred | EffectAlpha;
// x is the right edge, y the centre.
constexpr uint32_t DrawRightCentred = AnchorRight | AnchorCenterY;

}  // namespace

Blast::Blast(float x, float y, float vx, float vy, const SpriteFrame* frames, GameObject* list) {
    setUp(*this, x, y, vx, vy, KindBlast, frames);
    life = 5;
    grace = 0;
    linkBefore(list);
}

void Blast::update() {
    ++age;
    move(*this);
    // Back to full every frame, so collisions never end it.
    life = 5;
    // Counted from frame 0: ages 2, 4 and 6 open it to frame 3, ages 8 to 20 flicker between 4 and
    // 3 and end on 4, then it closes one frame every two updates and passes below 0 at age 30.
    if (age % 2 == 0) {
        if (age <= 6) ++frame;
        else if (age <= 20) frame = frame == 3 ? 4 : 3;
        else --frame;
    }
    if (frame < 0) state = StateRemove;
}

Flare::Flare(GameObject& owner, const SpriteFrame* frames, GameObject* list) {
    // At the owner from the start: a flare in the back list is drawn before
    // its first update.
    setUp(*this, owner.x, owner.y, 0, 0, KindFlare, frames);
    target = &owner;
    // A start on 0 or 1 varies the lifetime: frame 7 is reached at age 21 or 18.
    frame = varnak::rand() % 2;
    life = 5;
    linkBefore(list);
}

void Flare::update() {
    ++age;
    // An owner deleted first leaves the flare where it was.
    if (target) {
        x = target->x;
        y = target->y;
    }
    if (age % 3 == 0) ++frame;
    if (frame > 6) state = StateRemove;
}

void Flare::draw(uint16_t* pixels, int32_t pitch) { drawAt(*this, currentFrame(), pixels, pitch, DrawRightCentred); }

Debris::Debris(float x, float y, float vx, float vy, float gravity, int32_t frame, const SpriteFrame* frames,
               GameObject* list)
    : Debris(x, y, vx, vy, gravity, frame, KindDebris, frames, list) {}

Debris::Debris(float x, float y, float vx, float vy, float gravity, int32_t frame, uint16_t kind,
               const SpriteFrame* frames, GameObject* list)
    : gravity(gravity) {
    setUp(*this, x, y, vx, vy, kind, frames);
    this->frame = frame;
    life = 1;
    linkBefore(list);
}

void Debris::update() {
    ++age;
    move(*this);
    vy += gravity;
    if (kind != KindDebris && kind != KindDebrisLarge) return;
    const uint16_t trail = kind == KindDebris ? EventDebrisSmoke : EventWreckCloud;
    const uint16_t landing = kind == KindDebris ? EventDebrisLanding : EventExplosionBurst;
    if (state != landing) state = age % 2 ? uint16_t(StateNone) : trail;
    if (life <= 0) state = StateRemove;
    // Landing comes last so that its event replaces the trail of the same update. Life 0 then
    // makes the next update ask for removal, and the StateRemove test keeps a wreck that is still
    // below 340 from landing again.
    if (y > 340 && state != StateRemove) {
        vy = -4;
        life = 0;
        state = landing;
        if (kind == KindDebrisLarge) game.flashFrames = 10;
    }
}

Explosion::Explosion(float x, float y, float vx, float vy, uint16_t kind, const SpriteFrame* frames, GameObject* list) {
    setUp(*this, x, y, vx, vy, kind, frames);
    life = 1;
    // Starts at frame 7 to 11; with a step every five updates and removal past 11, it lasts
    // between 25 and 5 updates.
    if (kind == KindExplosionLong || kind == KindExplosionLongDerived) frame = varnak::rand() % 5 + 7;
    linkBefore(list);
}

void Explosion::update() {
    // t is the age before this update and age is already one higher, so case 2 runs in the third
    // update.
    const int32_t t = age++;
    // The burst events are raised in one update only; without this the
    // event would stay in state and be carried out again every frame.
    state = StateNone;
    move(*this);
    switch (kind) {
    case KindExplosion:
    case KindExplosionDerived:
        switch (t) {
        case 2: frame = 1; break;
        case 7: frame = 2; break;
        case 17: frame = 3; break;
        case 23: frame = 4; break;
        case 29: frame = 5; break;
        case 35: frame = 6; break;
        case 41: state = StateRemove; break;
        default: break;
        }
        return;
    case KindExplosionLong:
    case KindExplosionLongDerived:
        if (age % 5 == 0) ++frame;
        if (frame > 11) state = StateRemove;
        return;
    case KindExplosionBurst:
        if (t == 1) state = EventExplosionBurst, frame = 1;
        if (t == 7) frame = 2;
        if (t == 11) state = StateRemove;
        return;
    case KindExplosionSmall:
        if (t == 1) state = EventExplosionBurstSmall;
        if (t == 3) frame = 2;
        if (t == 5) state = StateRemove;
        return;
    case KindExplosionLarge:
        if (t == 1) state = EventExplosionBurstLarge;
        if (t == 3) frame = 2;
        if (t == 7) state = StateRemove;
        return;
    default: return;
    }
}

void Explosion::draw(uint16_t* pixels, int32_t pitch) {
    switch (kind) {
    case KindExplosion:
    case KindExplosionDerived:
        drawAt(*this, pictureOf(*this, kind == KindExplosionDerived), pixels, pitch,
               age < 15 ? DrawCentred : DrawCentredHalf);
        return;
    case KindExplosionLong:
    case KindExplosionLongDerived:
        // One that started at frame 10 or 11 is drawn with EffectHalf from its first picture.
        drawAt(*this, pictureOf(*this, kind == KindExplosionLongDerived), pixels, pitch,
               frame < 10 ? DrawCentred : DrawCentredHalf);
        return;
    case KindExplosionBurst:
        drawAt(*this, currentFrame(), pixels, pitch, age < 11 ? DrawCentred : DrawCentredHalf);
        return;
    default:
        // 28 and 29 only raise their events.
        ++drawCount;
        return;
    }
}

Smoke::Smoke(float x, float y, float vx, float vy, const SpriteFrame* frames, GameObject* list)
    : Smoke(x, y, vx, vy, KindSmoke, frames, list) {}

Smoke::Smoke(float x, float y, float vx, float vy, uint16_t kind, const SpriteFrame* frames, GameObject* list) {
    setUp(*this, x, y, vx, vy, kind, frames);
    life = 10;
    frame = kind == KindSmokeLarge ? 6 : 0;
    linkBefore(list);
}

void Smoke::update() {
    ++age;
    move(*this);
    if (age % 3 == 0) ++frame;
    // Eight steps for the large kind and six otherwise, so 24 or 18 updates.
    if (frame >= (kind == KindSmokeLarge ? 14 : 6)) state = StateRemove;
}

Spark::Spark(float x, float y, float vx, float vy, float gravity, int32_t frame, const SpriteFrame* frames,
             GameObject* list)
    : gravity(gravity) {
    setUp(*this, x, y, vx, vy, KindSpark, frames);
    this->frame = frame;
    // The lifetime in logic steps.
    life = varnak::rand() % 20 + 10;
    linkBefore(list);
}

void Spark::update() {
    ++age;
    move(*this);
    vy += gravity;
    if (age > life) state = StateRemove;
}

void Spark::draw(uint16_t* pixels, int32_t pitch) {
    // With life 10, ages up to 5 are drawn in full and ages 6 to 10 with EffectHalf.
    drawAt(*this, currentFrame(), pixels, pitch, life - 5 >= age ? DrawCentred : DrawCentredHalf);
}

Exhaust::Exhaust(const GameObject& source, uint16_t kind, const SpriteFrame* frames, GameObject* list) {
    // Both factors are negative, so the puff moves against the source's motion: vx 6 gives -12 for
    // a missile and about -2 otherwise.
    const float factor = kind == KindMissileExhaust ? -2.0f : -0.33333334f;
    setUp(*this, source.x, source.y, source.vx * factor, source.vy * factor, kind, frames);
    // Folds frames 16 to 31 onto 0 to 15, the range that the steps in update build on.
    frame = source.frame >= 16 ? source.frame - 16 : source.frame;
    life = 1;
    age = 0;
    linkBefore(list);
}

void Exhaust::update() {
    const int32_t t = age++;
    move(*this);
    // Source frame 21 is folded to 5, then becomes 21, 34, 40 and 41: sixteen pictures narrow to
    // eight, then to one.
    switch (t) {
    case 2: frame += 16; break;
    case 5: frame = ((frame - 16) >> 1) + 32; break;
    case 8: frame = 40; break;
    case 11: frame = 41; break;
    case 14: state = StateRemove; break;
    default: break;
    }
}

void Exhaust::draw(uint16_t* pixels, int32_t pitch) {
    drawAt(*this, pictureOf(*this, kind == KindMissileExhaust), pixels, pitch, DrawCentred);
}

Afterimage::Afterimage(const GameObject& source, int32_t heading, uint16_t kind, const SpriteFrame* frames,
                       GameObject* list) {
    setUp(*this, source.x, source.y, 0, 0, kind, frames);
    // The mask wraps the heading into 0 to 63, even a negative one: -1 becomes 63. Headings 32
    // apart then share a picture, so 40 shows frame 8.
    heading &= 63;
    frame = heading >= 32 ? heading - 32 : heading;
    life = 1;
    age = 0;
    linkBefore(list);
}

void Afterimage::update() {
    if (age++ == 15) state = StateRemove;
}

void Afterimage::draw(uint16_t* pixels, int32_t pitch) {
    // Fades out over its sixteen frames.
    drawAt(*this, pictureOf(*this, kind == KindMissileAfterimage), pixels, pitch, DrawCentredAlpha, 32 - 2 * age);
}
