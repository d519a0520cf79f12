/*
 * Moves the enemies and decides when each one fires, drops something or dies. Constructors set
 * place, life and frame, then link the object into a list. A typical update advances the age,
 * clears the last event, chooses speeds by age or mode, moves and raises an event when its moment
 * comes; most updates end in finish(). Shots are not created here: an event only marks the moment,
 * and aim details stay in fields that the functions at the end hand out. Directions count 64 to a
 * full turn, and the velocity tables hold ten speeds for each.
 */
#include "objects/Enemies.h"

#include "objects/Random.h"
#include "objects/Targeting.h"
#include "sprites/DrawSprite.h"

// Exactly 0 asks for a random height from 0 to 319, and only then is a number drawn from the
// generator.
float heightOrRandom(float y) { return y == 0.0f ? float(varnak::rand() % 320) : y; }

void Enemy::pickTarget() { target = chooseTarget(targetList, selector, *this); }

void Enemy::checkTarget() {
    // An empty target stays empty here; only one that was held and has gone is replaced.
    if (target && targetGone(*target)) pickTarget();
}

void Enemy::steer16() {
    // A period of 0 turns aiming or turning off and also keeps the modulo from dividing by zero.
    // The 64 directions are cut to 16 headings, so direction 37 becomes heading 9.
    if (aimPeriod != 0 && age % aimPeriod == 0 && target) desiredHeading = directionTo(x, y, target->x, target->y) >> 2;
    // From frame 2 to heading 14 the difference is 12, not below 8, so the turn runs down through
    // 0 and 15 to 14.
    if (turnPeriod != 0 && age % turnPeriod == 0 && frame != desiredHeading) {
        // The shorter way round; half a turn goes clockwise from below and
        // anticlockwise from above.
        if (frame < desiredHeading) turnStep = desiredHeading - frame < 8 ? 1 : -1;
        else turnStep = frame - desiredHeading >= 8 ? 1 : -1;
    }
    // Applied on every update, not only when turnPeriod comes round: a turn once begun advances
    // one frame per update until it meets the desired heading. The frame is both the picture and
    // the heading.
    frame += turnStep;
    if (frame < 0) frame = 15;
    if (frame > 15) frame = 0;
    if (frame == desiredHeading) turnStep = 0;
    // One of 16 headings spans four directions of ten speeds, hence 40: frame 9 at speed 3 reads
    // entry 363, which is direction 36.
    vx = tableVx(frame * 40 + speedIndex);
    vy = tableVy(frame * 40 + speedIndex);
}

// --- Fighter --------------------------------------------------------------

Fighter::Fighter(float x, float y, const SpriteFrame* frames, GameObject* targetList, int32_t selector,
                 GameObject* list, int32_t aimPeriod, int32_t turnPeriod, int32_t speed) {
    kind = KindFighter;
    life = 10;
    this->frames = frames;
    this->x = x;
    this->y = heightOrRandom(y);
    if (x >= 640) {
        vx = float(-speed);
        // Frame 8 is half of the 16-step turn, so a fighter entering on the right starts out
        // facing left.
        heading = frame = 8;
    } else {
        vx = float(speed);
        heading = 0;
    }
    vy = 0;
    speedIndex = speed;
    this->aimPeriod = aimPeriod;
    this->turnPeriod = turnPeriod;
    this->targetList = targetList;
    this->selector = selector;
    // chooseTarget is given this object as well as the list and selector, so position and both
    // fields are set first.
    pickTarget();
    linkBefore(list);
}

void Fighter::update() {
    ++age;
    clearEvent();
    // Read before checkTarget: if the target has just gone and no other is found, this update
    // still steers, finishing a turn without a new aim. A fighter that had no target flies
    // straight on.
    const bool aiming = bool(target);
    checkTarget();
    if (aiming && age > 45 && age < 400) steer16();
    x += vx;
    y += vy;
    if (age % 120 == 0) raise(EventFighterShot);
    // Leaving the screen does not count until age 600, so a fighter may swing outside and come
    // back.
    if (age > 600 && (x < -80 || x > 720 || y < -80 || y > 560)) state = StateRemove;
    finish();
}

// --- Dart -----------------------------------------------------------------

Dart::Dart(float y, const SpriteFrame* frames, GameObject* targetList, int32_t selector, GameObject* list,
           int32_t topSpeed)
    : topSpeed(topSpeed) {
    kind = KindDart;
    life = 15;
    this->frames = frames;
    x = 680;
    this->y = heightOrRandom(y);
    this->targetList = targetList;
    this->selector = selector;
    pickTarget();
    linkBefore(list);
}

void Dart::update() {
    const int32_t previous = age++;
    clearEvent();
    // A missing target counts as gone: the dart looks for one every update.
    if (!target || targetGone(*target)) pickTarget();
    // The dart creeps in at 2 pixels per update, then gains 0.2 per update up to topSpeed.
    if (previous >= 79) {
        vx -= 0.2f;
        if (vx < float(-topSpeed)) vx = float(-topSpeed);
    } else {
        vx = -2;
        vy = 0;
    }
    if (age % 3 == 0 && ++frame == 3) frame = 0;
    // The drift is chosen once, at the moment the dart speeds up. With a target at 200, a dart
    // between 180 and 220 flies level; outside that band it drifts half a pixel per update toward
    // the target.
    if (previous == 79) {
        pickTarget();
        if (!target || (target->y - 20 < y && y < target->y + 20)) vy = 0;
        else vy = target->y < y ? -0.5f : 0.5f;
    }
    x += vx;
    y += vy;
    if (x <= -50) state = StateRemove;
    finish();
}

// --- Gunboat --------------------------------------------------------------

Gunboat::Gunboat(float y, float vx, const SpriteFrame* frames, GameObject* targetList, int32_t selector,
                 GameObject* list) {
    kind = KindGunboat;
    life = 20;
    this->frames = frames;
    this->vx = vx;
    // The sign of vx decides the side of entry and the facing: frames from 4 up belong to the boat
    // that moves right.
    if (vx >= 0) {
        x = -60;
        frame = 4;
    } else {
        x = 700;
        frame = 0;
    }
    this->y = heightOrRandom(y);
    this->targetList = targetList;
    this->selector = selector;
    // No target is picked yet; checkTarget leaves it empty until age 120.
    linkBefore(list);
}

void Gunboat::update() {
    ++age;
    clearEvent();
    checkTarget();
    // The approach is one pixel per update whatever vx is; the given speed counts only from age
    // 120.
    if (age < 120) {
        if (frame == 0) x -= 1;
        if (frame == 4) x += 1;
    } else {
        // Slower while it turns its guns.
        x += frame == 1 || frame == 5 ? vx * 0.5f : vx;
    }
    if (age == 120) {
        ++frame;
        y -= 8;
        pickTarget();
        // Only the aim of its shots: the height stays.
        if (target) vy = target->y < y ? -1.0f : 1.0f;
        else vy = varnak::rand() % 2 ? 1.0f : -1.0f;
    }
    // Frame 1 becomes 2, or 5 becomes 6, which also ends the half speed of the turn.
    if (age == 135) ++frame;
    if (age % 30 == 0) raise(EventGunboatShot);
    if (x < -80 || x > 720) state = StateRemove;
    finish();
}

// --- Weaver ---------------------------------------------------------------

Weaver::Weaver(float y, const SpriteFrame* frames, GameObject* list, int32_t waveIndex) : waveIndex(waveIndex) {
    kind = KindWeaver;
    life = 10;
    this->frames = frames;
    x = 690;
    this->y = heightOrRandom(y);
    // A wave lasts 64 updates, so at this speed it is 320 pixels long. waveIndex selects the speed
    // column of the table and so sets how high the wave goes.
    vx = -5;
    linkBefore(list);
}

void Weaver::update() {
    ++age;
    clearEvent();
    if (age % 3 == 0 && ++frame == 5) frame = 0;
    // A sine wave: the vertical part of a full turn of directions.
    vy = tableVy((age % 64) * 10 + waveIndex);
    x += vx;
    y += vy;
    if (x <= -50) state = StateRemove;
    finish();
}

// --- Cruiser --------------------------------------------------------------

Cruiser::Cruiser(float y, const SpriteFrame* frames, GameObject* targetList, int32_t selector, GameObject* list) {
    kind = KindCruiser;
    life = 250;
    this->frames = frames;
    x = 790;
    this->y = heightOrRandom(y);
    this->targetList = targetList;
    this->selector = selector;
    pickTarget();
    waypointX = varnak::rand() % 250 + 300;
    // The first waypoint lies at the cruiser's own height, so it enters flying level.
    waypointY = wholePixels(this->y);
    heading = directionTo(x, this->y, float(waypointX), float(waypointY));
    speedIndex = 6;
    mode = 0;
    linkBefore(list);
}

void Cruiser::flyToWaypoint() {
    heading = directionTo(x, y, float(waypointX), float(waypointY));
    speedIndex = 4;
    // The tests go from the widest box to the narrowest and each overwrites the last, so the
    // cruiser brakes as it closes in. Reversing their order would leave the faster speed in force.
    if (isNear(*this, waypointX, waypointY, 100, 100)) speedIndex = 3;
    if (isNear(*this, waypointX, waypointY, 70, 70)) speedIndex = 2;
    if (isNear(*this, waypointX, waypointY, 50, 50)) speedIndex = 1;
    if (isNear(*this, waypointX, waypointY, 30, 30)) speedIndex = 0;
    if (isNear(*this, waypointX, waypointY, 20, 20)) {
        // The hold that follows lasts 90 updates, and the next mode is the action that belongs to
        // this stop.
        phaseEnd = age + 90;
        ++mode;
    }
    vx = tableVx(heading * 10 + speedIndex);
    vy = tableVy(heading * 10 + speedIndex);
}

void Cruiser::newWaypoint() {
    // Waypoints fall between 50 and 599 across and between -20 and 329 down.
    waypointX = varnak::rand() % 550 + 50;
    waypointY = varnak::rand() % 350 - 20;
    heading = directionTo(x, y, float(waypointX), float(waypointY));
}

void Cruiser::cannon() {
    // Counts down from 89: above 45 the charging frames 1 to 5 cycle, at 45 the beam fires, and
    // below 0 the cruiser leaves for a new waypoint.
    const int32_t d = phaseEnd - age;
    vy = 0;
    if (d == 45) {
        // Twice the first kick, because the else branch below halves it before update() adds it to
        // x.
        vx = 60;
        raise(EventCruiserBeam);
    }
    if (d > 45) {
        if (++frame == 6) frame = 1;
        vx = 0;
    } else {
        // The recoil: 30 and then 15 pixels to the right.
        vx *= 0.5f;
    }
    if (d == 45 || d == 44) frame = 0;
    if (d <= 43) {
        if (age % 5 == 0 && ++frame == 6) frame = 1;
        vx = 0;
    }
    if (age > phaseEnd) {
        newWaypoint();
        mode = 0;
    }
}

void Cruiser::update() {
    ++age;
    clearEvent();
    checkTarget();
    // Even modes fly to a waypoint and odd ones stop to attack: twin shots in 1, missiles in 3,
    // the beam in 5. Arrival raises the mode by one, and cannon() returns it to 0.
    switch (mode) {
    case 0:
    case 2:
    case 4: flyToWaypoint(); break;
    case 1:
        vx = vy = 0;
        // Matches with 85, 60, 35 and 10 updates left, so a stop fires four times.
        if ((phaseEnd - age) % 25 == 10) raise(EventCruiserTwinShot);
        if (age > phaseEnd) {
            newWaypoint();
            mode = 2;
        }
        break;
    case 3:
        vx = vy = 0;
        // Matches with 60 and 10 updates left, giving two launches per stop.
        if ((phaseEnd - age) % 50 == 10) raise(EventCruiserMissiles);
        if (age > phaseEnd) {
            // The beam is fired from the right-hand side, between 500 and 599.
            waypointX = varnak::rand() % 100 + 500;
            // The target, checked above, is never gone here: the height is
            // a random one, whether a ship is left or not.
            waypointY = varnak::rand() % 350 - 20;
            heading = directionTo(x, y, float(waypointX), float(waypointY));
            mode = 4;
        }
        break;
    case 5: cannon(); break;
    default: break;
    }
    x += vx;
    y += vy;
    // Mode 5 runs its own animation in cannon(). Elsewhere frame 5 is followed by 1, so frame 0
    // does not come back in the cycle.
    if (mode != 5 && age % 3 == 0 && ++frame == 6) frame = 1;
    if (x <= -150) state = StateRemove;
    finish();
}

// --- Sniper ---------------------------------------------------------------

Sniper::Sniper(float y, const SpriteFrame* frames, GameObject* list) {
    kind = KindSniper;
    life = 30;
    this->frames = frames;
    x = 704;
    this->y = heightOrRandom(y);
    vx = -6;
    mode = 1;
    linkBefore(list);
}

namespace {

struct MuzzlePoint {
    int32_t dx, dy, direction;
};
// By the Sniper's frame: where its gun ends and where it points.
constexpr MuzzlePoint sniperMuzzles[8] = {{-29, 0, 32},  {-27, -4, 30}, {-26, -7, 28}, {-24, -11, 26},
                                          {-22, 18, 40}, {-22, 18, 38}, {-22, 12, 36}, {-24, 7, 34}};

// The gun's sweep: the frame shown from each previous age.
int32_t sweepFrame(int32_t t, int32_t current) {
    // The frames go 3, 2, 1, 0, 7, 6, 5 and back again. Since 0 is followed by 7, the muzzle
    // direction passes evenly through 26, 28, 30, 32, 34, 36 and 38.
    switch (t) {
    case 9:
    case 129:
    case 139: return 3;
    case 19:
    case 119:
    case 149: return 2;
    case 29:
    case 109:
    case 159: return 1;
    case 39:
    case 99: return 0;
    case 49:
    case 89: return 7;
    case 59:
    case 79: return 6;
    case 69: return 5;
    default: return current;
    }
}

}  // namespace

void Sniper::update() {
    // Movement comes before the mode's work, so a speed set below first takes effect on the next
    // update.
    x += vx;
    y += vy;
    const int32_t t = age++;
    clearEvent();
    switch (mode) {
    case 1:
        if (t == 29) frame = 6, vx = -4;
        if (t == 39) frame = 7, vx = -2;
        if (t == 49) frame = 0, vx = 0;
        if (t == 59) frame = 1, vx = 1;
        if (t == 69) {
            frame = 2;
            vx = 0.5f;
            raise(EventSniperShot);
            mode = 2;
            // Each mode times itself from 0, so the age must be reset together with the mode
            // change.
            age = 0;
        }
        break;
    case 2:
        frame = sweepFrame(t, frame);
        if (t == 29 || t == 109 || t == 159) vx = 0.25f;
        // Tested on the advanced age: 2, 12 and so on to 162, which makes 17 shots in one sweep.
        if (age % 10 == 2) raise(EventSniperShot);
        if (t == 169) {
            frame = 0;
            age = 0;
            mode = 3;
        }
        break;
    case 3:
        // The departure: it gathers speed to the left while rising slowly, until one of the edge
        // tests below removes it.
        vx -= 0.1f;
        vy -= 0.01f;
        if (t == 19) frame = 7;
        if (t == 39) frame = 6;
        if (t == 59) frame = 5;
        if (t == 79) frame = 4;
        break;
    default: break;
    }
    // Runs after the mode's work, so the muzzle matches the frame of this very shot. The values
    // stay in place for sniperMuzzle() to read later.
    if (state == EventSniperShot && frame >= 0 && frame < 8) {
        muzzleDx = sniperMuzzles[frame].dx;
        muzzleDy = sniperMuzzles[frame].dy;
        muzzleDirection = sniperMuzzles[frame].direction;
    }
    hitFlash = 0;
    // Its own removal: leaving past the top or the left edge ends it too.
    if (life > 0) {
        if (state == StateDying || x < -64 || y < -64) state = StateRemove;
    } else {
        // A destroyed sniper spends one update in StateDying before it is removed.
        state = state == StateDying ? StateRemove : StateDying;
    }
}

// --- Carrier --------------------------------------------------------------

Carrier::Carrier(float x, float y, const SpriteFrame* frames, GameObject* targetList, int32_t selector,
                 GameObject* list) {
    kind = KindCarrier;
    life = 2000;
    this->frames = frames;
    this->x = x;
    // Its random height stops at 249, lower than the 319 of heightOrRandom.
    this->y = y == 0.0f ? float(varnak::rand() % 250) : y;
    vy = 0;
    this->targetList = targetList;
    this->selector = selector;
    pickTarget();
    damageMark = 1400;
    waypointX = 300;
    waypointY = 150;
    mode = 0;
    linkBefore(list);
}

void Carrier::update() {
    clearEvent();
    // The smoke of a damaged hull; the number is drawn only then.
    if (life < 1400 && varnak::rand() % 3 == 0) raise(EventCarrierSmoke);
    checkTarget();
    switch (mode) {
    // Modes 0 and 4 fly to the waypoint, 1 and 3 hold and fire the gun, and 2 follows the target's
    // height. After the first pass the cycle is 1, 2, 3, 4 and back to 1.
    case 0:
    case 4:
        heading = directionTo(x, y, float(waypointX), float(waypointY));
        speedIndex = 3;
        if (isNear(*this, waypointX, waypointY, 100, 100)) speedIndex = 2;
        if (isNear(*this, waypointX, waypointY, 70, 70)) speedIndex = 1;
        if (isNear(*this, waypointX, waypointY, 50, 50)) speedIndex = 0;
        if (isNear(*this, waypointX, waypointY, 20, 20)) {
            mode = 1;
            phaseEnd = age + 120;
        }
        vx = tableVx(heading * 10 + speedIndex);
        vy = tableVy(heading * 10 + speedIndex);
        break;
    case 1:
    case 3:
        vx = vy = 0;
        // The age advances at the end of update(), so the 120-update hold of mode 1 starts with
        // 119 left and fires at 108, 96 and so on to 0, ten shots. The 60 updates of mode 3 give
        // five.
        if ((phaseEnd - age) % 12 == 0) {
            pickTarget();
            if (target) {
                // The aim strays by up to 5 directions either way and wraps: 62 + 5 gives 3, while
                // 1 - 5 gives -4 and then 60.
                const int32_t d = (directionTo(x, y, target->x, target->y) + varnak::rand() % 11 - 5) % 64;
                gunDirection = d < 0 ? d + 64 : d;
            } else {
                // Without a target the gun fires within 5 directions of 32, which is straight
                // left.
                gunDirection = varnak::rand() % 11 + 27;
            }
            raise(EventCarrierGunShot);
        }
        if (age > phaseEnd) {
            // Mode 1 also comes through here, but its waypoint goes unused: mode 2 steers by
            // itself, and mode 3 picks again before the flight of mode 4.
            waypointX = varnak::rand() % 150 + 300;
            waypointY = varnak::rand() % 100 + 40;
            phaseEnd = age + 120;
            ++mode;
        }
        break;
    case 2:
        // Drifts one pixel per update toward x = 400 and hovers around it.
        if (x > 400) vx = -1;
        if (x < 400) vx = 1;
        pickTarget();
        // Without a ship it keeps its height.
        if (!target) vy = 0;
        else if (target->y > y) vy = 0.5f;
        else if (target->y < y) vy = -0.5f;
        if (age % 50 == 10) raise(EventCarrierBulletRing);
        if (age > phaseEnd) {
            mode = 3;
            phaseEnd = age + 60;
        }
        break;
    default: break;
    }
    x += vx;
    y += vy;
    ++age;
    // One damage mark per update: knocked back, the next damage frame.
    if (damageMark >= life) {
        raise(EventCarrierBlast);
        // The marks lie at 1400, 900 and 400. A drop from 1500 to 300 in one blow passes all
        // three, which are then worked off on three successive updates.
        damageMark -= 500;
        x += 30;
        ++frame;
    }
    if (age % 100 == 0) raise(EventCarrierDropper);
    finish();
}

void Carrier::draw(uint16_t* pixels, int32_t pitch) {
    ++drawCount;
    if (!frames) return;
    const SpriteFrame* hull = &frames[frame];
    // Damage changes only the hull's frame; the tail is always frame 4, drawn 192 pixels to the
    // right.
    const SpriteFrame* tail = &frames[4];
    if (hitFlash == 1) {
        hull = hull->derived.get();
        tail = tail->derived.get();
    }
    drawSprite(x, y, hull, pixels, pitch, DrawCentred, drawCount, 0, 0, 0);
    drawSprite(x + 192, y, tail, pixels, pitch, DrawCentred, drawCount, 0, 0, 0);
}

// --- Dropper --------------------------------------------------------------

Dropper::Dropper(float x, float y, float vx, const SpriteFrame* frames, GameObject* list) {
    kind = KindDropper;
    life = 50;
    this->frames = frames;
    this->x = x;
    this->y = y;
    this->vx = vx;
    vy = 0.1f;
    frame = 25;
    linkBefore(list);
}

void Dropper::update() {
    ++age;
    clearEvent();
    x += vx;
    // Moved before the speed grows, so the first step is 0.1 and ten updates fall 5.5 pixels.
    y += vy;
    vy += 0.1f;
    hitFlash = 0;
    if (state == StateDying) {
        state = StateRemove;
        // Without this return, the test below would still be true and set StateDying again, so the
        // object would never be removed.
        return;
    }
    // Shot down, or on the ground: it explodes either way.
    if (life <= 0 || y > 340) state = StateDying;
}

// --- ItemCarrier ----------------------------------------------------------

ItemCarrier::ItemCarrier(float y, int32_t dropKind, const SpriteFrame* frames, GameObject* list, int32_t speed)
    : dropKind(dropKind) {
    kind = KindItemCarrier;
    life = 10;
    this->frames = frames;
    x = 700;
    this->y = heightOrRandom(y);
    vx = float(-speed);
    linkBefore(list);
}

void ItemCarrier::update() {
    // Its state is not reset: it raises no events.
    x += vx;
    ++age;
    // Six frames of four updates each, so the animation repeats every 24 updates.
    if (age % 4 == 0 && ++frame == 6) frame = 0;
    // Out of reach until it is well on screen.
    if (x > 600) life = 10;
    if (x < -60) state = StateRemove;
    finish();
}

// --- What the dispatcher asks of these classes ------------------------------

Muzzle sniperMuzzle(const GameObject& object) {
    const auto* sniper = dynamic_cast<const Sniper*>(&object);
    // An object of another class gets a default Muzzle, so the caller need not check the kind
    // first.
    if (!sniper) return Muzzle{};
    return Muzzle{float(sniper->muzzleDx), float(sniper->muzzleDy), sniper->muzzleDirection};
}

int32_t carrierGunDirection(const GameObject& object) {
    const auto* carrier = dynamic_cast<const Carrier*>(&object);
    // The 0 given for other objects is also a valid direction, so it cannot be used to tell a
    // carrier from something else.
    return carrier ? carrier->gunDirection : 0;
}

GameObject* makeDropper(float x, float y, float vx, const SpriteFrame* frames, GameObject* list) {
    // The constructor has already linked the new object into the list; the returned pointer only
    // lets the caller reach it.
    return new Dropper(x, y, vx, frames, list);
}
