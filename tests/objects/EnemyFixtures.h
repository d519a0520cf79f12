// A stage without a screen for the enemy and script tests: the direction
// tables built, the game's own makers with the destruction handler and
// the explosions counted, the item carriers counted, the lists empty before and
// after.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "objects/GameObject.h"
#include "objects/PlayerProfile.h"
#include "objects/PlayerShip.h"
#include "objects/Random.h"
#include "stage/EventDispatch.h"
#include "stage/ObjectPasses.h"
#include "state/GameState.h"

struct Made {
    float x, y, vx, vy;
    uint16_t kind;
    GameObject* list;
};

inline std::vector<GameObject*>& destroyedObjects();
inline std::vector<Made>& madeExplosions();

// The game's own makers, but the destruction handler and the explosions
// are only counted.
class EnemyTestMakers : public EventMakers {
public:
    void destroy(GameObject& o, uint16_t) override { destroyedObjects().push_back(&o); }
    GameObject* explosion(float x, float y, float vx, float vy, uint16_t kind, const SpriteFrame*,
                          GameObject* list) override {
        madeExplosions().push_back({x, y, vx, vy, kind, list});
        return nullptr;
    }
};

class EnemyTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        if (game.scriptFile) std::fclose(game.scriptFile);
        if (game.logFile) std::fclose(game.logFile);
        resetGameState();
        clearObjectLists();
        deletePlayerProfiles();
        varnak::resetRand();
        buildDirectionTables();
        static EnemyTestMakers makers;
        useEventMakers(&makers);
        destroyed().clear();
        explosions().clear();
    }
    static std::vector<GameObject*>& destroyed() { return destroyedObjects(); }
    static std::vector<Made>& explosions() { return madeExplosions(); }
    template <class T>
    static std::vector<T*> all(GameObject* head = enemyList) {
        std::vector<T*> out;
        for (GameObject* o = head->next; o != head; o = o->next)
            if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
        return out;
    }
    static int count(GameObject* head) {
        int n = 0;
        for (GameObject* o = head->next; o != head; o = o->next) ++n;
        return n;
    }
};

// A plain object standing in for a ship in playerList.
class StandIn : public GameObject {
public:
    StandIn(float x, float y, GameObject* list = playerList) {
        kind = KindPlayerShip1;
        this->x = x;
        this->y = y;
        linkBefore(list);
    }
    void update() override {}
};

inline std::vector<GameObject*>& destroyedObjects() {
    static std::vector<GameObject*> v;
    return v;
}

inline std::vector<Made>& madeExplosions() {
    static std::vector<Made> v;
    return v;
}
