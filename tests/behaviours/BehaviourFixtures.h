// The behaviour tests' world: the headless platform with input, the
// direction and screen tables, recording sound buffers, small sequences
// with distinct colours in every entry the behaviours draw from, the
// game's own event makers, and player ships to fire from.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "audio_input/Sound.h"
#include "display/ScreenTables.h"
#include "objects/FakeSound.h"
#include "objects/ObjectFixtures.h"
#include "objects/PlayerProfile.h"
#include "objects/PlayerShip.h"
#include "platform/scancodes.h"
#include "platform/sound.h"
#include "settings/Settings.h"
#include "shell/HeadlessGame.h"
#include "sprites/DrawSprite.h"
#include "stage/EventDispatch.h"
#include "state/GameState.h"

namespace behaviours_test {

// The generator's sequence worked out apart from the game's generator.
struct Lcg {
    uint32_t seed = 1;
    int32_t next() {
        seed = seed * 214013u + 2531011u;
        return int32_t((seed >> 16) & 0x7FFF);
    }
};

// Frame i of entry n: a 4 x 4 square of its own colour; its derived frame
// another colour.
inline uint16_t frameColour(int entry, int i) { return uint16_t(0x0841 * (i + 1) + entry * 0x20); }
inline uint16_t derivedColour(int entry, int i) { return uint16_t(0xF800 | (entry << 5) | i); }

inline SpriteSequence sequence(int entry, int count) {
    SpriteSequence s = std::make_unique<SpriteFrame[]>(size_t(count));
    s[0].count = uint16_t(count);
    for (int i = 0; i < count; ++i) {
        paint(s[i], frameColour(entry, i));
        s[i].derived = std::make_unique<SpriteFrame>();
        paint(*s[i].derived, derivedColour(entry, i));
    }
    return s;
}

constexpr uint16_t Background = 0x1234;

struct Screen {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(640 * 480, Background);
    uint16_t at(int x, int y) const { return pixels[size_t(y) * 640 + size_t(x)]; }
};

// Player 1's keys.
constexpr uint8_t FireKey = platform::DikV;
constexpr uint8_t DashKey = platform::DikB;
constexpr uint8_t BombKey = platform::DikN;

class BehaviourTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        HeadlessSetup setup;
        setup.display = HeadlessSetup::Display::None;
        setup.openInput = true;
        headless_ = std::make_unique<HeadlessGame>(setup);
        ASSERT_TRUE(headless_->ok()) << headless_->error();
        buildDirectionTables();
        buildScreenTables();
        useEventMakers(nullptr);
        settings_.flags = RenderSoftware | FxPlain;
        useCountingSound(settings_, device_, buffers_);
        for (const auto& [n, count] :
             {std::pair{0, 12}, {1, 12}, {2, 9}, {3, 20}, {11, 4}, {13, 24}, {17, 12}, {18, 10}, {127, 13}})
            storeSequence(n, sequence(n, count));
    }
    void TearDown() override {
        HeadlessGame::releaseKeys();
        clearObjectLists();
        for (auto& slot : soundTable) slot = nullptr;
        game.directSound = nullptr;
        game.soundAvailable = 0;
        game.settings = nullptr;
        game.playerCount = 0;
        clearSpriteTables();
        deletePlayerProfiles();
        headless_.reset();
        ObjectTest::TearDown();
    }

    // Player's ship of the character under control at (x, y) in frame 3,
    // past its entry grace, with the weapon and power given.
    PlayerShip* ship(int32_t character, int32_t weapon = 0, int32_t power = 0, int32_t player = 1, float x = 300,
                     float y = 200) {
        createPlayerProfile(player, character);
        auto* s = static_cast<PlayerShip*>(launchPlayerShip(playerProfile[player - 1].get(), playerList));
        s->mode = ShipControlled;
        s->x = x, s->y = y;
        s->grace = 0;
        s->frame = 3;
        s->age = 0;
        s->weapon = weapon;
        s->power = power;
        return s;
    }
    static std::vector<GameObject*> objects(GameObject* head) {
        std::vector<GameObject*> out;
        for (GameObject* o = head->next; o != head; o = o->next) out.push_back(o);
        return out;
    }
    static const SpriteFrame* entry(int n) { return sequenceTable[n].get(); }
    int plays(int effect) const { return buffers_[effect].plays; }
    int totalPlays() const {
        int n = 0;
        for (const FakeBuffer& b : buffers_) n += b.plays;
        return n;
    }
    int32_t pan(int effect) const { return buffers_[effect].lastPan; }

    std::unique_ptr<HeadlessGame> headless_;
    Settings settings_;
    FakeDevice device_;
    FakeBuffer buffers_[SoundEffectCount];
};

}  // namespace behaviours_test
