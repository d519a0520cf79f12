// A stage without a screen for the enemy and script tests: the direction
// tables built, the game's own hooks with the destruction handler, the
// explosions and the item carriers counted, the lists empty before and
// after.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "stage/EventDispatch.h"
#include "objects/GameObject.h"
#include "stage/ObjectPasses.h"
#include "objects/PlayerProfile.h"
#include "objects/PlayerShip.h"
#include "objects/Random.h"
#include "state/GameState.h"

struct Made {
    float x, y, vx, vy;
    uint16_t kind;
    GameObject* list;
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
        eventHooks = gameEventHooks();
        eventHooks.destroy = [](GameObject& o, uint16_t) { destroyed().push_back(&o); };
        eventHooks.explosion = [](float x, float y, float vx, float vy, uint16_t kind, const SpriteFrame*,
                                  GameObject* list) -> GameObject* {
            explosions().push_back({x, y, vx, vy, kind, list});
            return nullptr;
        };
        destroyed().clear();
        explosions().clear();
    }
    static std::vector<GameObject*>& destroyed() {
        static std::vector<GameObject*> v;
        return v;
    }
    static std::vector<Made>& explosions() {
        static std::vector<Made> v;
        return v;
    }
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
