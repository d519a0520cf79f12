#include "behaviours/PlayerShots.h"

#include <algorithm>

#include "objects/PlayerShip.h"
#include "objects/Random.h"
#include "sprites/DrawSprite.h"
#include "state/GameState.h"

namespace {

// What every player shot shares: its sequence and list, hitting from its
// first frame, and the firing ship's player.
void startShot(GameObject& shot, uint16_t kind, int32_t life, const PlayerShip& ship, const SpriteFrame* frames) {
    shot.kind = kind;
    shot.life = life;
    shot.grace = 0;
    shot.owner = ship.owner;
    shot.frames = frames;
}

// The flicker of the rapid and spread shots: the derived frame on every
// fourth draw.
void drawFlickering(GameObject& shot, uint16_t* pixels, int32_t pitch) {
    ++shot.drawCount;
    const SpriteFrame* f = shot.currentFrame();
    if (f && shot.drawCount % 4 == 0) f = f->derived.get();
    drawSprite(shot.x, shot.y, f, pixels, pitch, DrawCentred, shot.drawCount, 0, 0, 0);
}

// Life and speed of a laser by its level; a level the weapons never fire
// keeps the object defaults.
constexpr int32_t laserLife[5] = {15, 20, 25, 30, 30};
constexpr float laserSpeed[5] = {8, 10, 10, 10, 16};

}  // namespace

RapidShot::RapidShot(float x, float y, const PlayerShip& ship, const SpriteFrame* frames, GameObject* list) {
    launch(x, y, ship);
    this->frames = frames;
    linkBefore(list);
}

RapidShot::RapidShot(const PlayerShip& ship, const SpriteFrame* frames, GameObject* list) {
    launch(ship.x + 60, ship.y, ship);
    this->frames = frames;
    linkBefore(list);
}

void RapidShot::launch(float x, float y, const PlayerShip& ship) {
    startShot(*this, KindRapidShot, 1, ship, nullptr);
    this->x = x;
    this->y = y;
    vx = float(varnak::rand() % 9 + 15);
    // A direction from 59 - L to 67 (around 0): the fan opens downwards with
    // the power level. The level is held to the ship's range so the draw
    // can never divide by zero.
    const int32_t level = std::clamp(ship.power, 0, 4);
    const int32_t d = (varnak::rand() % (level + 9) - level + 59) % 64;
    vy = directionVy[d][1];
    frame = varnak::rand() % 2;
}

void RapidShot::update() {
    ++age;
    if (age % 2 == 0) frame ^= 1;
    x += vx;
    y += vy;
    if (x > 700) state = StateRemove;
    removalRule();
}

void RapidShot::draw(uint16_t* pixels, int32_t pitch) { drawFlickering(*this, pixels, pitch); }

SpreadShot::SpreadShot(float x, float y, int32_t direction, int32_t speedIndex, const PlayerShip& ship,
                       const SpriteFrame* frames, GameObject* list) {
    launch(x, y, direction, speedIndex, ship);
    this->frames = frames;
    linkBefore(list);
}

SpreadShot::SpreadShot(int32_t direction, int32_t speedIndex, const PlayerShip& ship, const SpriteFrame* frames,
                       GameObject* list) {
    launch(ship.x + 40, ship.y, direction, speedIndex, ship);
    this->frames = frames;
    linkBefore(list);
}

void SpreadShot::launch(float x, float y, int32_t direction, int32_t speedIndex, const PlayerShip& ship) {
    startShot(*this, KindSpreadShot, 2, ship, nullptr);
    this->x = x;
    this->y = y;
    // Held to the tables, which the fire routine's fixed fans never leave.
    direction &= 63;
    speedIndex = std::clamp(speedIndex, 0, 9);
    vx = directionVx[direction][speedIndex];
    vy = directionVy[direction][speedIndex];
    frame = varnak::rand() % 2;
}

void SpreadShot::update() {
    ++age;
    if (age % 3 == 0 && ++frame > 1) frame = 0;
    x += vx;
    y += vy;
    removalRule();
    if (x <= -128 || x > 720 || y < -64 || y > 512) state = StateRemove;
}

void SpreadShot::draw(uint16_t* pixels, int32_t pitch) { drawFlickering(*this, pixels, pitch); }

LaserShot::LaserShot(float x, float y, int32_t level, const PlayerShip& ship, const SpriteFrame* frames,
                     GameObject* list) {
    launch(x, y, level, ship);
    this->frames = frames;
    linkBefore(list);
}

LaserShot::LaserShot(int32_t level, const PlayerShip& ship, const SpriteFrame* frames, GameObject* list) {
    launch(ship.x + 40, ship.y, level, ship);
    this->frames = frames;
    linkBefore(list);
}

void LaserShot::launch(float x, float y, int32_t level, const PlayerShip& ship) {
    // A level the weapons never fire keeps the default life.
    startShot(*this, KindLaserShot, life, ship, nullptr);
    this->level = level;
    this->x = x;
    this->y = y + float(varnak::rand() % 10 - 5);
    if (level >= 0 && level <= 4) {
        life = laserLife[level];
        vx = laserSpeed[level];
    }
    vy = 0;
    frame = varnak::rand() % 2;
}

void LaserShot::update() {
    if (state != StateDying) state = StateNone;
    ++age;
    if (age % 2 == 0) frame ^= 1;
    x += vx;
    y += vy;
    if (state == StateNone && (level == 4 || (level == 3 && age % 2 == 0))) state = EventLaserSpark;
    if (x > 720) state = StateRemove;
    removalRule();
}

void LaserShot::draw(uint16_t* pixels, int32_t pitch) {
    ++drawCount;
    if (level < 2 || level > 4) {
        drawSprite(x, y, currentFrame(), pixels, pitch, DrawCentred, drawCount, 0, 0, 0);
        return;
    }
    const SpriteFrame* head = frames ? &frames[3] : nullptr;
    const SpriteFrame* core = frames ? &frames[4] : nullptr;
    drawSprite(x + 60, y, head, pixels, pitch, DrawCentred | EffectHalf, drawCount, 0, 0, 0);
    drawSprite(x, y, currentFrame(), pixels, pitch, DrawCentred, drawCount, 0, 0, 0);
    if (drawCount % 2 == 0) drawSprite(x + 60, y, core, pixels, pitch, DrawCentred, drawCount, 0, 0, 0);
}

BurstShot::BurstShot(const PlayerShip& ship, const SpriteFrame* frames, GameObject* list) {
    startShot(*this, KindBurstShot, 5, ship, frames);
    x = ship.x + 40;
    y = ship.y + float(varnak::rand() % 20 - 10);
    vx = 40;
    vy = 0;
    frame = varnak::rand() % 2;
    linkBefore(list);
}

void BurstShot::update() {
    x += vx;
    ++age;
    // Never set back: from the second frame on the spark comes every frame.
    if (state != StateDying && age % 2 == 0) state = EventBurstSpark;
    if (age % 3 == 0) frame ^= 1;
    if (x > 700 || state == StateDying) state = StateRemove;
    if (life <= 0 && state != StateRemove) {
        // Through what it hit, at half the speed.
        life = 5;
        vx /= 2;
        if (vx < 4) state = StateDying;
    }
    if (x > 700) state = StateRemove;
}
