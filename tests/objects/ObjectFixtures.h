// Objects for the object-model tests: a probe that logs its updates and
// draws and runs a step of the test's choosing, frames with collision boxes,
// and a fixture that leaves every list, the event makers and the generator
// as it found them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objects/GameObject.h"
#include "objects/PlayerShip.h"
#include "objects/Random.h"
#include "stage/EventDispatch.h"
#include "stage/ObjectPasses.h"

// Makers that make nothing and routines that do nothing, so the events
// only draw their random numbers and play their sounds; the value members
// answer 0.
class NoEventMakers : public EventMakers {
public:
    void mainWeapon(GameObject&) override {}
    void subWeapon(GameObject&) override {}
    void chargedBurst(GameObject&) override {}
    void destroy(GameObject&, uint16_t) override {}
    GameObject* flare(GameObject&, const SpriteFrame*, GameObject*) override { return nullptr; }
    GameObject* explosion(float, float, float, float, uint16_t, const SpriteFrame*, GameObject*) override {
        return nullptr;
    }
    GameObject* smoke(float, float, float, float, uint16_t, const SpriteFrame*, GameObject*) override {
        return nullptr;
    }
    GameObject* spark(float, float, float, float, float, int32_t, const SpriteFrame*, GameObject*) override {
        return nullptr;
    }
    GameObject* exhaust(GameObject&, uint16_t, const SpriteFrame*, GameObject*) override { return nullptr; }
    GameObject* afterimage(GameObject&, uint16_t, const SpriteFrame*, GameObject*) override { return nullptr; }
    GameObject* aimedBullet(float, float, uint16_t, GameObject*, int32_t, const SpriteFrame*, GameObject*,
                            int32_t) override {
        return nullptr;
    }
    GameObject* directionBullet(float, float, uint16_t, int32_t, const SpriteFrame*, GameObject*, int32_t) override {
        return nullptr;
    }
    GameObject* enemyMissile(float, float, uint16_t, int32_t, const SpriteFrame*, GameObject*, int32_t, GameObject*,
                             int32_t, int32_t, int32_t) override {
        return nullptr;
    }
    GameObject* dropper(float, float, float, const SpriteFrame*, GameObject*) override { return nullptr; }
    GameObject* effect(float, float, uint16_t, const SpriteFrame*, GameObject*) override { return nullptr; }
    GameObject* banner(uint16_t, const SpriteFrame*, GameObject*) override { return nullptr; }
    GameObject* homingMissile(GameObject&, float, float, uint16_t, const SpriteFrame*, GameObject*, int32_t,
                              GameObject*, int32_t, int32_t, int32_t) override {
        return nullptr;
    }
    Muzzle muzzle(const GameObject&) override { return Muzzle{}; }
    int32_t gunDirection(const GameObject&) override { return 0; }
    int32_t selector(const GameObject&) override { return 0; }
};

// Puts makers in place for the test, as a static so they outlive it.
template <class Makers>
Makers& useTestMakers() {
    static Makers makers;
    useEventMakers(&makers);
    return makers;
}

struct ProbeLog {
    std::vector<std::string> events;  // "update NAME" / "draw NAME" / "delete NAME"
};

class Probe : public GameObject {
public:
    // Joins list at its tail with the given kind; step runs inside update,
    // before the base update.
    Probe(GameObject* list, std::string name, ProbeLog* log, uint16_t kind = 5, std::function<void(Probe&)> step = {})
        : name_(std::move(name)), log_(log), step_(std::move(step)) {
        this->kind = kind;
        linkBefore(list);
    }
    ~Probe() override {
        if (log_) log_->events.push_back("delete " + name_);
    }
    void update() override {
        if (log_) log_->events.push_back("update " + name_);
        if (step_) step_(*this);
        GameObject::update();
    }
    void draw(uint16_t* pixels, int32_t pitch) override {
        if (log_) log_->events.push_back("draw " + name_);
        GameObject::draw(pixels, pitch);
    }

private:
    std::string name_;
    ProbeLog* log_;
    std::function<void(Probe&)> step_;
};

// A frame whose four box slots hold the given boxes (null for an empty slot).
inline std::unique_ptr<SpriteFrame> boxedFrame(std::vector<std::shared_ptr<CollisionBox>> boxes) {
    auto f = std::make_unique<SpriteFrame>();
    for (size_t i = 0; i < boxes.size() && i < 4; ++i) f->boxes[i] = boxes[i];
    return f;
}

// A 4 x 4 square of one colour, with a box around it.
inline void paint(SpriteFrame& f, uint16_t colour) {
    f.width = f.height = 4;
    f.wordCount = 4 * 6;
    f.runs = std::make_unique<uint16_t[]>(f.wordCount);
    for (int row = 0; row < 4; ++row) {
        uint16_t* r = &f.runs[size_t(row) * 6];
        r[0] = 0, r[1] = 4;
        std::fill(r + 2, r + 6, colour);
    }
    f.boxes[0] = std::make_shared<CollisionBox>(CollisionBox{-2, -2, 2, 2});
}

inline std::shared_ptr<CollisionBox> box(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return std::make_shared<CollisionBox>(CollisionBox{left, top, right, bottom});
}

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        clearObjectLists();
        varnak::resetRand();
        useTestMakers<NoEventMakers>();
        pickupHandler = applyPickup;
    }
    static int count(GameObject* head) {
        int n = 0;
        for (GameObject* o = head->next; o != head; o = o->next) ++n;
        return n;
    }
    ProbeLog log_;
};
