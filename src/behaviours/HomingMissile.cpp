/*
 * Flies the player's missiles and bomb and finds their targets. A constructor fills the shared
 * fields through start, sets life, velocity and mode by kind, and links the object into its list.
 * From then on update runs a plan timed by age: launch, pick a target, chase it by small turns,
 * then fly straight out. Each step leaves at most one event in state, for smoke, exhaust or trail.
 * A bomb skips the plan and brakes until its life ends, and burstBomb is what the destruction
 * branch for its kind calls.
 */
#include "behaviours/HomingMissile.h"

#include "audio_input/Sound.h"
#include "objects/EnemyShots.h"
#include "objects/ObjectHelpers.h"
#include "objects/Particles.h"
#include "sprites/DrawSprite.h"
#include "state/GameState.h"

namespace {

// Modes of the flight plan.
enum : int32_t {
    // A missile given a velocity goes Launch, Pause, Chase; one given a direction goes
    // DirectionLaunch, SecondLaunch, Chase. Trail missiles use their own pair from either
    // constructor.
    ModeLaunch = 0,
    ModePause = 1,
    ModeChase = 2,
    ModeDirectionLaunch = 3,
    ModeSecondLaunch = 4,
    ModeTrailLaunch = 5,
    ModeTrailChase = 6,
};

// From this age on a missile stops chasing and flies straight out.
constexpr int32_t ChaseEnd = 150;
// The bomb's start speed, braking one pixel a step.
constexpr float BombSpeed = 20;

constexpr int32_t BombFlashFrames = 10;

// A period of 0 is never due, so no caller's value can divide by zero.
bool due(int32_t age, int32_t period) { return period != 0 && age % period == 0; }

// Out of life, dying or being removed: no longer worth chasing.
bool spent(const GameObject& o) { return o.life <= 0 || o.state == StateDying || o.state == StateRemove; }

// One step of the shorter turn from heading toward desired on a compass of
// `points` directions; false when it was already there.
bool turnStepToward(int32_t& heading, int32_t& turnStep, int32_t desired, int32_t points) {
    if (heading == desired) return false;
    const int32_t half = points / 2;
    // The difference shows whether the short way crosses zero. With 64 points, heading 60 and
    // desired 2 differ by 58, at least 32, so the step is +1 and the heading runs 61, 62, 63, 0,
    // 1, 2. An exact half turn also goes through zero.
    if (heading < desired) turnStep = desired - heading < half ? 1 : -1;
    else turnStep = heading - desired >= half ? 1 : -1;
    heading += turnStep;
    if (heading < 0) heading = points - 1;
    if (heading > points - 1) heading = 0;
    if (heading == desired) turnStep = 0;
    return true;
}

}  // namespace

GameObject* pickMissileTarget(GameObject* targetList, int32_t targetChoice) {
    if (!targetList) return nullptr;
    GameObject* o = targetList;
    // The list is a ring, so a choice past its end comes round again: with three objects, choice 5
    // passes the head and lands on the first. The different choices spread missiles over different
    // targets.
    for (int32_t i = 0; i < targetChoice; ++i) o = o->next;
    // The first one from there that can still be hurt, once round the list.
    GameObject* const first = o;
    do {
        if (o != targetList && o->kind != KindListHead && !spent(*o)) return o;
        o = o->next;
    } while (o != first);
    return nullptr;
}

HomingMissile::HomingMissile(const GameObject& source, float vx, float vy, uint16_t kind, const SpriteFrame* frames,
                             GameObject* targetList, int32_t targetChoice, GameObject* list, int32_t aimPeriod,
                             int32_t turnPeriod, int32_t speedIndex) {
    start(source, kind, frames, targetList, targetChoice, aimPeriod, turnPeriod, speedIndex);
    this->vx = vx;
    this->vy = vy;
    switch (kind) {
    case KindTurningMissile: life = 2, mode = ModeLaunch, frame = 0, desiredHeading = 0; break;
    case KindStraightMissile: life = 6, mode = ModeLaunch, frame = 0; break;
    case KindTrailMissile: life = 8, mode = ModeTrailLaunch, frame = 0; break;
    case KindBomb: life = 1, this->vx = BombSpeed, this->vy = 0; break;
    default: break;
    }
    // Linked before the list's head, which in a ring is its tail.
    linkBefore(list);
}

HomingMissile::HomingMissile(const GameObject& source, int32_t direction, uint16_t kind, const SpriteFrame* frames,
                             GameObject* targetList, int32_t targetChoice, GameObject* list, int32_t aimPeriod,
                             int32_t turnPeriod, int32_t speedIndex) {
    start(source, kind, frames, targetList, targetChoice, aimPeriod, turnPeriod, speedIndex);
    // Held to the compass, so no caller's value reads outside the tables.
    direction &= 63;
    vx = directionVx[direction][4];
    vy = directionVy[direction][4];
    switch (kind) {
    // There are 64 directions but 32 frames, so direction 48 gives frame 24. Setting the desired
    // heading to match keeps the missile straight until its first aim.
    case KindTurningMissile: life = 2, mode = ModeDirectionLaunch, frame = desiredHeading = direction / 2; break;
    case KindStraightMissile: life = 6, mode = ModeDirectionLaunch, frame = desiredHeading = direction / 2; break;
    case KindTrailMissile: life = 8, mode = ModeTrailLaunch, heading = desiredHeading = direction, frame = 0; break;
    case KindBomb: life = 1, vx = BombSpeed, vy = 0; break;
    default: break;
    }
    linkBefore(list);
}

void HomingMissile::start(const GameObject& source, uint16_t kind, const SpriteFrame* frames, GameObject* targetList,
                          int32_t targetChoice, int32_t aimPeriod, int32_t turnPeriod, int32_t speedIndex) {
    x = source.x;
    y = source.y;
    owner = source.owner;
    target.reset();
    grace = 0;
    state = StateNone;
    this->kind = kind;
    this->frames = frames;
    this->targetList = targetList;
    this->targetChoice = targetChoice;
    this->aimPeriod = aimPeriod;
    this->turnPeriod = turnPeriod;
    this->speedIndex = speedIndex;
}

void HomingMissile::pickTarget() { target = pickMissileTarget(targetList, targetChoice); }

void HomingMissile::keepTarget() {
    // A new search starts from the same targetChoice. If it finds nothing, target stays empty and
    // the missile goes on turning to the last desired heading.
    if (!target || spent(*target)) pickTarget();
}

void HomingMissile::turn64(int32_t a) {
    if (due(a, aimPeriod) && target) desiredHeading = directionTo(x, y, target->x, target->y);
    if (!due(a, turnPeriod)) return;
    // Velocity is rewritten only when the heading changes, so a missile already on course keeps
    // the speed it had from launch.
    if (!turnStepToward(heading, turnStep, desiredHeading, 64)) return;
    tableVelocity(heading * 10 + speedIndex, vx, vy);
}

void HomingMissile::turn32(int32_t a) {
    if (due(a, aimPeriod) && target) desiredHeading = directionTo(x, y, target->x, target->y) / 2;
    if (!due(a, turnPeriod)) return;
    if (!turnStepToward(frame, turnStep, desiredHeading, 32)) return;
    // The velocity table has ten speeds for each of 64 directions, and a frame counts for two of
    // them: frame 5 at speedIndex 4 reads entry 104.
    tableVelocity(2 * frame * 10 + speedIndex, vx, vy);
}

void HomingMissile::boundsTest() {
    if (x > 800 || y > 500 || x < -200 || y < -200) state = StateRemove;
}

void HomingMissile::exhaust(int32_t a) {
    if (state == StateNone && a % 2 != 0) state = EventMissileExhaust;
}

void HomingMissile::update() {
    const int32_t a = ++age;
    // Events last one step, but a dying missile must stay dying, and exhaust and the trail leave
    // its state alone.
    if (state != StateDying) state = StateNone;
    if (kind == KindBomb) {
        // Only forward; it bursts once it has braked to a stop.
        x += vx;
        frame = 0;
        // Starting at 20, the bomb moves 20, 19 and so on down to 0, which is 210 pixels in 21
        // steps. On the last one vx becomes -1 and life ends.
        vx -= 1;
        if (life > 0) state = EventBombSmoke;
        if (vx < 0) life = 0;
        removalRule();
        return;
    }
    switch (mode) {
    case ModeLaunch:
        move();
        if (a == 15) mode = ModePause;
        break;
    case ModePause:
        // For steps 16 to 25 the missile creeps one pixel a step, while vx already holds the speed
        // it will start the chase with.
        x += 1;
        vy = 0;
        vx = float(speedIndex);
        exhaust(a);
        if (a == 25) {
            pickTarget();
            mode = ModeChase;
        }
        break;
    case ModeChase:
        if (kind == KindTurningMissile) {
            exhaust(a);
            // The bounds are tested only once the chase is over, so a turning missile may swing
            // wide of the screen and come back to its target.
            if (a < ChaseEnd) {
                keepTarget();
                turn32(a);
            } else {
                boundsTest();
            }
            move();
        } else if (kind == KindStraightMissile) {
            // A straight missile never turns: it keeps the velocity it entered this mode with
            // until it leaves the bounds.
            exhaust(a);
            boundsTest();
            move();
        }
        break;
    case ModeDirectionLaunch:
        move();
        if (a == 5) mode = ModeSecondLaunch;
        break;
    case ModeSecondLaunch:
        move();
        exhaust(a);
        if (a == 8) {
            pickTarget();
            mode = ModeChase;
        }
        break;
    case ModeTrailLaunch:
        move();
        if (state == StateNone) state = EventMissileTrail;
        if (a == 5) {
            pickTarget();
            mode = ModeTrailChase;
        }
        break;
    case ModeTrailChase:
        if (state == StateNone) state = EventMissileTrail;
        if (a >= ChaseEnd) {
            boundsTest();
        } else {
            keepTarget();
            turn64(a);
        }
        move();
        break;
    default: break;
    }
    removalRule();
}

void HomingMissile::draw(uint16_t* pixels, int32_t pitch) {
    ++drawCount;
    int32_t f = frame;
    // Headings half a turn apart share a picture, so 64 headings need 32 frames: heading 40 shows
    // frame 8.
    if (kind == KindTrailMissile) f = heading <= 31 ? heading : heading - 32;
    drawSprite(x, y, frames ? &frames[f] : nullptr, pixels, pitch, DrawCentred, drawCount, 0, 0, 0);
}

void burstBomb(const GameObject& bomb) {
    playSound(soundTable[SoundExplosionLarge]);
    auto* blast = new Blast(bomb.x, bomb.y, 0, 0, entry(SequenceBlast), playerShotList);
    // The blast hurts what it touches for the player who dropped the bomb.
    blast->owner = bomb.owner;
    new Explosion(bomb.x, bomb.y, 0, 0, KindExplosion, entry(SequenceMissileExplosion), frontEffectList);
    new Explosion(bomb.x, bomb.y, 0, 0, KindExplosionLarge, entry(SequenceMissileExplosion), frontEffectList);
    game.flashFrames = BombFlashFrames;
    // What the burst destroys is scored for the bomb's player.
    damageListBy(enemyList, 50, bomb.owner);
    damageListBy(upperEnemyList, 50, bomb.owner);
    damageListBy(spareList, 50, bomb.owner);
    damageListBy(enemyShotList, 100, bomb.owner);
}
