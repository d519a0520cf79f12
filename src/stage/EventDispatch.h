// Frame events: an object's update writes an event code into its state word
// instead of creating objects or playing sounds itself, and the update pass
// hands it here right after the update. Each code creates shots, missiles
// and effects with their random spreads, plays a sound, or calls a weapon or
// destruction routine.
#pragma once

#include <cstdint>

#include "objects/Enemies.h"
#include "objects/GameObject.h"

// Carries out the event code. The codes of EventCodes.h are events,
// StateDying runs the destruction handler and StateWreck raises a wreck's
// smoke; every other value does nothing. Never deletes the source or changes its state.
void dispatchEvent(GameObject& source, uint16_t code);

// What the events create and call, one member per constructor, routine or
// class value. This class is the game's own: each maker creates its class
// with new and answers it, each routine is the behaviours' own. A test that
// watches what the events make overrides the members it watches and puts
// its makers in place with useEventMakers. frames is the sequence the
// object draws from, list the head of the list it joins.
class EventMakers {
public:
    virtual ~EventMakers() = default;

    // Main weapon, sub-weapon and charged burst of a player ship.
    virtual void mainWeapon(GameObject& ship);
    virtual void subWeapon(GameObject& ship);
    virtual void chargedBurst(GameObject& ship);
    // The destruction handler of an object whose life ran out.
    virtual void destroy(GameObject& object, uint16_t kind);

    virtual GameObject* flare(GameObject& owner, const SpriteFrame* frames, GameObject* list);
    virtual GameObject* explosion(float x, float y, float vx, float vy, uint16_t kind, const SpriteFrame* frames,
                                  GameObject* list);
    virtual GameObject* smoke(float x, float y, float vx, float vy, uint16_t kind, const SpriteFrame* frames,
                              GameObject* list);
    virtual GameObject* spark(float x, float y, float vx, float vy, float gravity, int32_t frame,
                              const SpriteFrame* frames, GameObject* list);
    virtual GameObject* exhaust(GameObject& source, uint16_t kind, const SpriteFrame* frames, GameObject* list);
    virtual GameObject* afterimage(GameObject& source, uint16_t kind, const SpriteFrame* frames, GameObject* list);
    virtual GameObject* aimedBullet(float x, float y, uint16_t kind, GameObject* targetList, int32_t selector,
                                    const SpriteFrame* frames, GameObject* list, int32_t speedIndex);
    virtual GameObject* directionBullet(float x, float y, uint16_t kind, int32_t direction, const SpriteFrame* frames,
                                        GameObject* list, int32_t speedIndex);
    virtual GameObject* enemyMissile(float x, float y, uint16_t kind, int32_t direction, const SpriteFrame* frames,
                                     GameObject* targetList, int32_t selector, GameObject* list, int32_t aimPeriod,
                                     int32_t turnPeriod, int32_t speedIndex);
    virtual GameObject* dropper(float x, float y, float vx, const SpriteFrame* frames, GameObject* list);
    virtual GameObject* effect(float x, float y, uint16_t kind, const SpriteFrame* frames, GameObject* list);
    virtual GameObject* banner(uint16_t kind, const SpriteFrame* frames, GameObject* list);
    // The bomb: a homing missile launched with a velocity.
    virtual GameObject* homingMissile(GameObject& source, float vx, float vy, uint16_t kind, const SpriteFrame* frames,
                                      GameObject* targetList, int32_t targetChoice, GameObject* list,
                                      int32_t aimPeriod, int32_t turnPeriod, int32_t speedIndex);

    // Values that belong to the source's class: the Sniper's muzzle, the
    // Carrier's gun direction and a boss part's target selector.
    virtual Muzzle muzzle(const GameObject& sniper);
    virtual int32_t gunDirection(const GameObject& carrier);
    virtual int32_t selector(const GameObject& bossPart);
};

// The makers the events and the stage script use: the game's own, or those
// a test put in place. useEventMakers(nullptr), which the game's reset
// calls, puts the game's own back; a test's makers must outlive their use.
EventMakers& eventMakers();
void useEventMakers(EventMakers* makers);

// The game-over banner that ends a lost game, which F5 raises too, and the
// banner of the stage's title.
void raiseGameOverBanner();
void raiseStageStartBanner();
