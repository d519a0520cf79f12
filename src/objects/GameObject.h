// The record of everything that moves or animates during a stage, its
// common behaviour, and the ten intrusive lists that own the objects.
#pragma once

#include <cstdint>

#include "objects/EventCodes.h"
#include "objects/ObjectKinds.h"
#include "objects/ObjectRef.h"
#include "sprites/SpriteFrame.h"

// Values of the state word: 1 is no event; 2 to 0x0FFF are frame events
// for the dispatcher (EventCodes.h); the rest mark the end of an object's
// life.
enum : uint16_t {
    StateNone = 1,
    StateEventFirst = 2,
    StateEventLast = 0x0FFF,
    StateDying = 0x1000,
    StateWreck = 0x1001,
    StateRemove = 0x8000,
};

// Effect and anchor flags of the usual draw: centred, plain copy.
constexpr uint32_t DrawCentred = 0xC00;

class GameObject {
public:
    // A list head, or the base of a concrete object before it sets its own
    // values and links itself into the list its creator chose.
    GameObject() = default;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // One logic frame: x += vx, y += vy, age + 1, then the removal rule.
    virtual void update();
    // pixels and pitch (in pixels): the locked target in the software
    // render path, null and 0 otherwise.
    virtual void draw(uint16_t* pixels, int32_t pitch);
    // Clears every reference to this object (see ObjectRef.h).
    virtual ~GameObject();

    // Inserts this object directly before other; before a list head, that
    // is at the tail of its list.
    void linkBefore(GameObject* other);
    // Takes the object out of its list; its own links stay as they were.
    void unlink();

    // The two steps that end an object: one frame in StateDying once life
    // has run out, then StateRemove.
    void removalRule();
    // frames[frame], or null for an object without a sequence.
    const SpriteFrame* currentFrame() const { return frames ? &frames[frame] : nullptr; }

    float x = 0;
    float y = 0;
    float vx = 0;
    float vy = 0;
    int32_t frame = 0;
    int32_t age = 0;
    uint16_t drawCount = 0;
    uint16_t state = StateNone;
    ObjectRef target;
    GameObject* targetList = nullptr;
    GameObject* prev = this;
    GameObject* next = this;
    const SpriteFrame* frames = nullptr;
    int32_t life = 99999;
    int32_t mode = 0;
    uint16_t kind = KindListHead;
    int32_t grace = 2;
    // The player (1 or 2) an object belongs to. Classes that use it set it;
    // 0 until then, so no object reads an unset value.
    int32_t owner = 0;
    int32_t hitFlash = 0;
    // The player (1 or 2) whose shot, missile, blast, bomb or ship took the
    // object's last life, so its destruction can score; 0 when no player
    // did (a fall, a clean-up, an enemy's own blast).
    int32_t lastHitBy = 0;

private:
    friend class ObjectRef;
    // First of the references that point at this object.
    ObjectRef* referrers_ = nullptr;
};

// Enemies, enemy shots, item carriers and enemy missiles: they take part in
// damaging collisions from their first frame and flash after a hit.
class CombatObject : public GameObject {
public:
    CombatObject() {
        grace = 0;
        hitFlash = 0;
    }
    // The derived frame while hitFlash is 1 (the draw after a hit), the
    // current frame otherwise.
    void draw(uint16_t* pixels, int32_t pitch) override;
};

// The ten list heads, in the order they are created.
constexpr int ObjectListCount = 10;
extern GameObject* const playerList;
extern GameObject* const playerShotList;
extern GameObject* const backEffectList;
extern GameObject* const frontEffectList;
extern GameObject* const enemyList;
extern GameObject* const upperEnemyList;
// Filled by nothing; kept as the seventh of the ten lists, which the bomb and the
// smart bomb damage with the others.
extern GameObject* const spareList;
extern GameObject* const overlayList;
extern GameObject* const itemList;
extern GameObject* const enemyShotList;
// All ten in creation order, with their names (for traces).
extern GameObject* const objectLists[ObjectListCount];
extern const char* const objectListNames[ObjectListCount];

// Unlinks and deletes every object of the list; the head stays.
void clearList(GameObject* head);
// Subtracts amount from the life of every object of the list.
void damageList(GameObject* head, int32_t amount);
// The same, crediting player (1 or 2) with every object whose last life it
// takes; any other player number makes those kills no one's.
void damageListBy(GameObject* head, int32_t amount, int32_t player);
// Empties all ten lists in the order the title scene uses, for the game's
// reset.
void clearObjectLists();

// The index (0 to 63, 0 right, 16 up, 32 left, 48 down) of the direction
// from (x1, y1) toward (x2, y2); 0 toward the same point.
int32_t directionTo(float x1, float y1, float x2, float y2);
