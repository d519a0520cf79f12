// Frame events: an object's update writes an event code into its state word
// instead of creating objects or playing sounds itself, and the update pass
// hands it here right after the update. Each code creates shots, missiles
// and effects with their random spreads, plays a sound, or calls a weapon or
// destruction routine.
#pragma once

#include <cstdint>

#include "objects/Enemies.h"
#include "objects/GameObject.h"

// Carries out the event code. Codes 2 to 41 are events, StateDying runs the
// destruction handler and StateWreck raises a wreck's smoke; every other
// value does nothing. Never deletes the source or changes its state.
void dispatchEvent(GameObject& source, uint16_t code);

// What the events create and call, one entry per constructor, routine or
// class value. The classes and the weapon and destruction code fill their
// own entries; an empty maker creates nothing and an empty routine does
// nothing, so the events of a class that is not there yet only draw their
// random numbers and play their sounds. A maker answers the new object, or
// null when it made none. frames is the sequence the object draws from, list
// the head of the list it joins.
struct EventHooks {
    // Main weapon, sub-weapon and charged burst of a player ship.
    void (*mainWeapon)(GameObject& ship) = nullptr;
    void (*subWeapon)(GameObject& ship) = nullptr;
    void (*chargedBurst)(GameObject& ship) = nullptr;
    // The destruction handler of an object whose life ran out.
    void (*destroy)(GameObject& object, uint16_t kind) = nullptr;

    GameObject* (*flare)(GameObject& owner, const SpriteFrame* frames, GameObject* list) = nullptr;
    GameObject* (*explosion)(float x, float y, float vx, float vy, uint16_t kind, const SpriteFrame* frames,
                             GameObject* list) = nullptr;
    GameObject* (*smoke)(float x, float y, float vx, float vy, uint16_t kind, const SpriteFrame* frames,
                         GameObject* list) = nullptr;
    GameObject* (*spark)(float x, float y, float vx, float vy, float gravity, int32_t frame, const SpriteFrame* frames,
                         GameObject* list) = nullptr;
    GameObject* (*exhaust)(GameObject& source, uint16_t kind, const SpriteFrame* frames, GameObject* list) = nullptr;
    GameObject* (*afterimage)(GameObject& source, uint16_t kind, const SpriteFrame* frames, GameObject* list) = nullptr;
    GameObject* (*aimedBullet)(float x, float y, uint16_t kind, GameObject* targetList, int32_t selector,
                               const SpriteFrame* frames, GameObject* list, int32_t speedIndex) = nullptr;
    GameObject* (*directionBullet)(float x, float y, uint16_t kind, int32_t direction, const SpriteFrame* frames,
                                   GameObject* list, int32_t speedIndex) = nullptr;
    GameObject* (*enemyMissile)(float x, float y, uint16_t kind, int32_t direction, const SpriteFrame* frames,
                                GameObject* targetList, int32_t selector, GameObject* list, int32_t aimPeriod,
                                int32_t turnPeriod, int32_t speedIndex) = nullptr;
    GameObject* (*dropper)(float x, float y, float vx, const SpriteFrame* frames, GameObject* list) = nullptr;
    GameObject* (*effect)(float x, float y, uint16_t kind, const SpriteFrame* frames, GameObject* list) = nullptr;
    GameObject* (*banner)(uint16_t kind, const SpriteFrame* frames, GameObject* list) = nullptr;
    // The bomb: a homing missile launched with a velocity.
    GameObject* (*homingMissile)(GameObject& source, float vx, float vy, uint16_t kind, const SpriteFrame* frames,
                                 GameObject* targetList, int32_t targetChoice, GameObject* list, int32_t aimPeriod,
                                 int32_t turnPeriod, int32_t speedIndex) = nullptr;

    // Values that belong to the source's class: the Sniper's muzzle, the
    // Carrier's gun direction and a boss part's target selector.
    Muzzle (*muzzle)(const GameObject& sniper) = nullptr;
    int32_t (*gunDirection)(const GameObject& carrier) = nullptr;
    int32_t (*selector)(const GameObject& bossPart) = nullptr;
};

extern EventHooks eventHooks;
// The hooks of the game: every maker and routine of the behaviour classes
// built so far. eventHooks starts with them, and the game's reset puts them
// back.
EventHooks gameEventHooks();
