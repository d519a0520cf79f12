// The two player-controlled ships: the entry flight, steering, the weapon,
// dash and bomb events, the charged burst, their draw, and the handler that
// applies a collected power-up item to a ship and its player's profile.
#pragma once

#include <cstdint>

#include "objects/GameObject.h"
#include "objects/PlayerProfile.h"

// Values of a ship's mode.
enum : int32_t {
    ShipEntering = 1,
    ShipControlled = 2,
    ShipLeaving = 100,
};

// The controls a ship reads through inputBits.
enum : uint16_t {
    ShipUp = 0x01,
    ShipDown = 0x02,
    ShipLeft = 0x04,
    ShipRight = 0x08,
    ShipFire = 0x10,
    ShipDash = 0x20,
    ShipBomb = 0x40,
};

// Fire released this long charges the burst; the aura shows a little
// earlier and the rest tone plays on the way.
constexpr int32_t ShipChargeFull = 120;
constexpr int32_t ShipAuraFrom = 89;
constexpr int32_t ShipRestTone = 100;
// The gauge a dash needs, for both classes, whatever the class pays.
constexpr int32_t ShipDashNeeds = 60;

// What tells the two classes apart.
struct ShipClass {
    uint16_t kind;
    float startY;
    float climb;     // vy of the entry flight
    float straight;  // speed along one axis
    float diagonal;  // speed per axis on a diagonal
    int32_t dashCost;
};

class PlayerShip : public GameObject {
public:
    void update() override;
    void draw(uint16_t* pixels, int32_t pitch) override;

    const ShipClass& shipClass() const { return class_; }

    int32_t weapon = 0;
    int32_t power = 0;
    int32_t option = 0;
    int32_t optionPower = 0;
    int32_t tilt = 0;
    int32_t dashTimer = 0;
    int32_t dashing = 0;
    int32_t bursting = 0;
    PlayerProfile* profile = nullptr;
    int32_t subCooldown = 0;
    int32_t mainCooldown = 0;
    int32_t bombCooldown = 0;
    int32_t burstTimer = 0;
    int32_t restCounter = 0;
    const SpriteFrame* auraFrames = nullptr;

protected:
    // Joins list at its tail off-screen on the left, waiting to fly in. The
    // profile must outlive the ship (launchPlayerShip refuses none).
    PlayerShip(const ShipClass& shipClass, PlayerProfile* profile, const SpriteFrame* shipFrames,
               const SpriteFrame* auraFrames, GameObject* list);

private:
    void enter();
    void control();
    void steer(uint16_t bits);
    void bank();
    void fire(uint16_t bits);

    const ShipClass& class_;
};

class PlayerShip1 : public PlayerShip {
public:
    static constexpr ShipClass Class{KindPlayerShip1, 250.0f, -2.0f, 4.5f, 3.15f, 50};
    PlayerShip1(PlayerProfile* profile, const SpriteFrame* shipFrames, const SpriteFrame* auraFrames, GameObject* list)
        : PlayerShip(Class, profile, shipFrames, auraFrames, list) {}
};

class PlayerShip2 : public PlayerShip {
public:
    static constexpr ShipClass Class{KindPlayerShip2, 100.0f, 2.0f, 5.5f, 3.85f, 60};
    PlayerShip2(PlayerProfile* profile, const SpriteFrame* shipFrames, const SpriteFrame* auraFrames, GameObject* list)
        : PlayerShip(Class, profile, shipFrames, auraFrames, list) {}
};

// The ship of the profile's player, from the sequence table: PlayerShip1
// (entry 0) for character 0, PlayerShip2 (entry 1) otherwise, both with the
// aura of entry 3, into list. Null without a profile.
GameObject* launchPlayerShip(PlayerProfile* profile, GameObject* list);

// The pickup handler of the collision pass (the default of pickupHandler):
// the item's weapon, power, gauge, bomb or life goes to the ship and to the
// profile of the player in the game whose character flies that ship, with
// the pickup sound. Without such a profile, or for an object that is no
// ship, the item is just collected.
void applyPickup(GameObject& ship, GameObject& item);
