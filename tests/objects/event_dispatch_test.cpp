/*
 * Checks what dispatchEvent does with an event code: which makers it calls and with which
 * arguments, how many random numbers it draws and in which order, and which sound it plays.
 * Recorders replaces the game's makers and appends its calls to the global calls vector, which the
 * tests read back after sending a code through the fixture's dispatch. Expected random values come
 * from Lcg, which must be asked in exactly the order in which the dispatcher draws. Since calls
 * only grows, a test clears it before it looks at the next event.
 */
#include <map>

#include "FakeSound.h"
#include "ObjectFixtures.h"
#include "audio_input/Sound.h"
#include "objects/PlayerProfile.h"
#include "platform/sound.h"
#include "settings/Settings.h"
#include "state/GameState.h"

namespace {

// One call of a maker or routine, with the arguments it got.
struct Call {
    std::string what;
    // Arguments that a maker doesn't have stay at these defaults, so a zero can mean a zero
    // argument or none at all.
    float x = 0, y = 0, vx = 0, vy = 0;
    int32_t kind = 0;
    // Compared by address only, against entry(n); the frames behind it are not read.
    const SpriteFrame* frames = nullptr;
    GameObject* list = nullptr;
    GameObject* targetList = nullptr;
    std::vector<int32_t> ints;  // the maker's other integer arguments, in order
    // Null for makers that aren't handed the object itself.
    GameObject* source = nullptr;
    float gravity = 0;
};
std::vector<Call> calls;

// The generator's sequence worked out apart from the game's generator.
struct Lcg {
    // Unsigned, so the multiplication wraps modulo 2^32 as the sequence needs; signed overflow
    // would be undefined. The state 1 has to match the start of the game's generator, or every
    // expected value is off.
    uint32_t seed = 1;
    int32_t next() {
        seed = seed * 214013u + 2531011u;
        // Bits 16 to 30 are the answer, so it lies in 0 to 32767 and a modulus on it can't be
        // negative. From seed 1 the first state is 2745024, which gives 41; the second answer is
        // 18467.
        return int32_t((seed >> 16) & 0x7FFF);
    }
};

// Flattens the arguments of makers with different signatures into one Call: those with a field of
// their own go there, the other integers go into ints. The calls vector keeps the order in which
// the dispatcher made the calls, and the tests rely on it when they index calls.
void record(std::string what, GameObject* source, float x, float y, float vx, float vy, int32_t kind,
            const SpriteFrame* frames, GameObject* list, GameObject* targetList = nullptr,
            std::vector<int32_t> ints = {}, float gravity = 0) {
    Call c;
    c.what = std::move(what);
    c.source = source;
    c.x = x, c.y = y, c.vx = vx, c.vy = vy;
    c.kind = kind;
    c.frames = frames;
    c.list = list;
    c.targetList = targetList;
    c.ints = std::move(ints);
    c.gravity = gravity;
    calls.push_back(std::move(c));
}

// These routines get nothing but the object, so its address and the routine's name are all there
// is to check.
void routine(const char* what, GameObject& s) { record(what, &s, 0, 0, 0, 0, 0, nullptr, nullptr); }

// Makers that record every call; only the effects are made.
class Recorders : public EventMakers {
public:
    void mainWeapon(GameObject& s) override { routine("mainWeapon", s); }
    void subWeapon(GameObject& s) override { routine("subWeapon", s); }
    void chargedBurst(GameObject& s) override { routine("chargedBurst", s); }
    void destroy(GameObject& s, uint16_t kind) override {
        record("destroy", &s, 0, 0, 0, 0, kind, nullptr, nullptr);
    }
    GameObject* flare(GameObject& owner, const SpriteFrame* f, GameObject* list) override {
        record("flare", &owner, 0, 0, 0, 0, 0, f, list);
        // Null means that no object was made, so the dispatcher must finish the event without one.
        return nullptr;
    }
    GameObject* explosion(float x, float y, float vx, float vy, uint16_t kind, const SpriteFrame* f,
                              GameObject* list) override {
        record("explosion", nullptr, x, y, vx, vy, kind, f, list);
        return nullptr;
    }
    GameObject* smoke(float x, float y, float vx, float vy, uint16_t kind, const SpriteFrame* f,
                          GameObject* list) override {
        record("smoke", nullptr, x, y, vx, vy, kind, f, list);
        return nullptr;
    }
    GameObject* spark(float x, float y, float vx, float vy, float gravity, int32_t frame, const SpriteFrame* f,
                          GameObject* list) override {
        // A spark has no kind, so that field stays 0; its frame is the only entry of ints.
        record("spark", nullptr, x, y, vx, vy, 0, f, list, nullptr, {frame}, gravity);
        return nullptr;
    }
    GameObject* exhaust(GameObject& s, uint16_t kind, const SpriteFrame* f, GameObject* list) override {
        record("exhaust", &s, 0, 0, 0, 0, kind, f, list);
        return nullptr;
    }
    GameObject* afterimage(GameObject& s, uint16_t kind, const SpriteFrame* f, GameObject* list) override {
        record("afterimage", &s, 0, 0, 0, 0, kind, f, list);
        return nullptr;
    }
    GameObject* aimedBullet(float x, float y, uint16_t kind, GameObject* targets, int32_t selector,
                                const SpriteFrame* f, GameObject* list, int32_t speed) override {
        // Selector first, then speed: event 16 on a first draw of 41 gives {41 % 2 + 1, 2}, which
        // is {2, 2}.
        record("aimedBullet", nullptr, x, y, 0, 0, kind, f, list, targets, {selector, speed});
        return nullptr;
    }
    GameObject* directionBullet(float x, float y, uint16_t kind, int32_t direction, const SpriteFrame* f,
                                    GameObject* list, int32_t speed) override {
        // Direction first, then speed, so the first entry means something else than for an aimed
        // bullet.
        record("directionBullet", nullptr, x, y, 0, 0, kind, f, list, nullptr, {direction, speed});
        return nullptr;
    }
    GameObject* enemyMissile(float x, float y, uint16_t kind, int32_t direction, const SpriteFrame* f,
                                 GameObject* targets, int32_t selector, GameObject* list, int32_t aim, int32_t turn,
                                 int32_t speed) override {
        // Five integers in parameter order: {8, 1, 15, 2, 2} is direction 8, selector 1, aim 15,
        // turn 2 and speed 2.
        record("enemyMissile", nullptr, x, y, 0, 0, kind, f, list, targets, {direction, selector, aim, turn, speed});
        return nullptr;
    }
    GameObject* dropper(float x, float y, float vx, const SpriteFrame* f, GameObject* list) override {
        record("dropper", nullptr, x, y, vx, 0, 0, f, list);
        return nullptr;
    }
    // Effects are made for real, so event 32 has an object to give an owner.
    GameObject* effect(float x, float y, uint16_t kind, const SpriteFrame* f, GameObject* list) override {
        record("effect", nullptr, x, y, 0, 0, kind, f, list);
        // The list owns the object once it is linked, and clearList deletes it. A test that counts
        // a list's objects must not have effects of earlier events left in it.
        auto* e = new GameObject;
        e->kind = kind;
        e->linkBefore(list);
        return e;
    }
    GameObject* banner(uint16_t kind, const SpriteFrame* f, GameObject* list) override {
        record("banner", nullptr, 0, 0, 0, 0, kind, f, list);
        return nullptr;
    }
    GameObject* homingMissile(GameObject& s, float vx, float vy, uint16_t kind, const SpriteFrame* f,
                                  GameObject* targets, int32_t choice, GameObject* list, int32_t aim, int32_t turn,
                                  int32_t speed) override {
        // There is no position to record, as this maker gets the object instead; ints holds
        // choice, aim, turn and speed.
        record("homingMissile", &s, 0, 0, vx, vy, kind, f, list, targets, {choice, aim, turn, speed});
        return nullptr;
    }
    // Event 25 adds the first two numbers to the source's position and passes the third on as the
    // direction. With the source at y 150 the bullet starts at y 157 in direction 34.
    Muzzle muzzle(const GameObject&) override { return Muzzle{-24, 7, 34}; }
    // Event 27 hands this on unchanged as the direction of its bullet.
    int32_t gunDirection(const GameObject&) override { return int32_t(29); }
    // Negative, so it can't be mistaken for a drawn selector, which is 0, 1 or 2 in these tests.
    // An aimed shot with -1 shows that the dispatcher asked the class instead of drawing.
    int32_t selector(const GameObject&) override { return int32_t(-1); }
};

class EventDispatch : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        resetGameState();
        calls.clear();
        useTestMakers<Recorders>();
        // Each number gets an allocation of its own, so the address alone tells which sequence an
        // event picked.
        for (int32_t n : {3, 6, 8, 9, 10, 11, 12, 13, 14, 15, 17, 127})
            storeSequence(n, std::make_unique<SpriteFrame[]>(1));
        useCountingSound(settings_, device_, buffers_);
        // Kind 5 is neither the 32 that makes event 13 sound nor one of the wreck kinds 280 to
        // 285, so the kind-dependent branches stay quiet unless a test changes it.
        source_.kind = 5;
        // The fraction tells truncation from rounding: the sound must be panned for 200, not 201.
        source_.x = 200.9f;
        source_.y = 150;
        // Different sizes and signs, so a swapped or negated speed shows up in the recorded
        // arguments.
        source_.vx = 3;
        source_.vy = -2;
        source_.linkBefore(enemyList);
    }
    void TearDown() override {
        // The source is a member and wasn't made with new, so it has to leave enemyList before
        // anything clears that list, because clearing deletes the objects in it.
        source_.unlink();
        // Emptied here, while the fake device and buffers still exist; the members are destroyed
        // only after TearDown.
        for (auto& slot : soundTable) slot = nullptr;
        deletePlayerProfiles();
        clearSpriteTables();
        resetGameState();
        ObjectTest::TearDown();
    }
    // Dispatches code from the source and answers how many numbers it drew.
    uint32_t dispatch(uint16_t code) {
        // The counter is never reset here, only compared with itself. The unsigned difference
        // stays right even if the counter wraps in between.
        const uint32_t before = varnak::randCallCount();
        dispatchEvent(source_, code);
        return varnak::randCallCount() - before;
    }
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.what);
        return out;
    }
    // Borrowed pointer, valid until TearDown clears the sprite tables.
    static const SpriteFrame* entry(int32_t n) { return sequenceTable[n].get(); }
    // Sums over all buffers, so a total of 1 together with one play of the expected buffer rules
    // out any second sound.
    int totalPlays() const {
        int n = 0;
        for (const FakeBuffer& b : buffers_) n += b.plays;
        return n;
    }

    Settings settings_;
    FakeDevice device_;
    FakeBuffer buffers_[SoundEffectCount];
    GameObject source_;
};

// Parentheses pick the constructor that repeats a value; the cast keeps the count from being a
// signed conversion.
std::vector<std::string> times(int n, const std::string& what) { return std::vector<std::string>(size_t(n), what); }
// Takes the left side by value, so it can append in place and return it without touching the
// caller's vector.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Sends each code once and compares draws, maker names in call order, and sound. The arguments are
// left to the tests below, which look at the events one group at a time.
TEST_F(EventDispatch, EveryCodeOfTheTable) {
    struct Case {
        uint16_t code;
        int32_t sound;  // -1: none
        // Part of an event's contract: one draw more or less would shift every later random number
        // in the game.
        uint32_t draws;
        std::vector<std::string> made;
    };
    // The draws add up from the objects made: code 7 makes six explosions with two numbers each,
    // so 12. Code 31 spends 8 on four small puffs and 20 on five large ones, so 28. The codes at
    // the end of the table must do nothing at all.
    const Case cases[] = {
        {2, -1, 0, {"mainWeapon"}},
        {3, -1, 0, {"subWeapon"}},
        {4, -1, 0, {"mainWeapon", "subWeapon"}},
        {5, 8, 0, {"flare"}},
        {6, 8, 0, {"flare"}},
        {7, -1, 12, times(6, "explosion")},
        {8, -1, 0, {"exhaust"}},
        {9, -1, 0, {"exhaust"}},
        {10, -1, 12, times(6, "explosion")},
        {11, -1, 12, times(6, "explosion")},
        {12, -1, 0, {"smoke"}},
        {13, -1, 0, {"explosion"}},
        {14, -1, 0, {"exhaust"}},
        {15, -1, 1, {"homingMissile"}},
        {16, -1, 1, {"aimedBullet", "effect"}},
        {17, -1, 0, {"directionBullet"}},
        {18, -1, 2, {"spark"}},
        {19, -1, 0, {"chargedBurst"}},
        {20, -1, 0, {"afterimage"}},
        {21, -1, 0, {"afterimage"}},
        {22, -1, 2, {"aimedBullet", "aimedBullet", "effect", "effect"}},
        {23, -1, 0, times(4, "enemyMissile")},
        {24, -1, 0, {"directionBullet", "effect"}},
        {25, -1, 0, {"directionBullet", "effect"}},
        {26, 17, 0, {"dropper"}},
        {27, -1, 0, {"directionBullet", "effect"}},
        {28, -1, 0, times(16, "directionBullet") + std::vector<std::string>{"effect"}},
        {29, 2, 0, {"explosion"}},
        {30, -1, 0, {}},  // an undamaged source makes no smoke
        {31, -1, 28, times(9, "smoke")},
        {32, -1, 1, {"effect"}},
        {33, -1, 0, {"banner"}},
        {34, -1, 1, times(8, "directionBullet") + std::vector<std::string>{"effect"}},
        {35, -1, 0, {"aimedBullet", "effect"}},
        {36, -1, 0, {"aimedBullet", "effect"}},
        {37, -1, 1, times(8, "directionBullet") + std::vector<std::string>{"effect"}},
        {38, -1, 0, {"aimedBullet", "effect"}},
        {39, -1, 0, times(2, "enemyMissile")},
        {40, -1, 0, {"aimedBullet", "effect"}},
        {41, -1, 2, {"enemyMissile"}},
        {StateDying, -1, 0, {"destroy"}},
        {StateWreck, -1, 0, {}},  // kind 5 is no boss part
        {0, -1, 0, {}},
        {1, -1, 0, {}},
        {42, -1, 0, {}},
        {0x0FFF, -1, 0, {}},
        {0x1002, -1, 0, {}},
        {StateRemove, -1, 0, {}},
    };
    for (const Case& c : cases) {
        calls.clear();
        for (FakeBuffer& b : buffers_) b.plays = 0;
        // No case uses 77 as its code, so a write to the state by the dispatcher can't go
        // unnoticed.
        source_.state = 77;
        EXPECT_EQ(dispatch(c.code), c.draws) << "code " << c.code;
        EXPECT_EQ(names(), c.made) << "code " << c.code;
        EXPECT_EQ(totalPlays(), c.sound < 0 ? 0 : 1) << "code " << c.code;
        if (c.sound >= 0) {
            EXPECT_EQ(buffers_[c.sound].plays, 1) << "code " << c.code;
            // Panned by the source's x, truncated: 200.
            EXPECT_EQ(buffers_[c.sound].lastPan, panForX(200)) << "code " << c.code;
        }
        // A null source is accepted, as many makers take a position instead; any other object than
        // the source is an error.
        for (const Call& call : calls) EXPECT_TRUE(!call.source || call.source == &source_) << "code " << c.code;
        EXPECT_EQ(source_.state, 77) << "the dispatcher never changes the source's state, code " << c.code;
        // The recorded effects are real objects, linked into these two lists by the events of this
        // table, and would pile up from case to case.
        clearList(frontEffectList);
        clearList(playerShotList);
    }
}

// Draws and sounds belong to the dispatcher and not to the makers. The counts must equal those of
// the full table even when nothing is made, or the random sequence would depend on which makers
// exist.
TEST_F(EventDispatch, WithoutAnyClassEventsStillDrawAndPlay) {
    useTestMakers<NoEventMakers>();
    EXPECT_EQ(dispatch(7), 12u);
    EXPECT_EQ(dispatch(31), 28u);
    EXPECT_EQ(dispatch(32), 1u);
    EXPECT_EQ(dispatch(6), 0u);
    EXPECT_EQ(dispatch(25), 0u);
    EXPECT_EQ(dispatch(33), 0u);
    EXPECT_EQ(dispatch(StateDying), 0u);
    // Only code 6 of those above plays this buffer, so one play is expected.
    EXPECT_EQ(buffers_[8].plays, 1);
}

// Frames 0 to 3 put the flare into the back list, 4 to 11 into the front list. Frame 3 and frame 4
// are the two sides of the switch.
TEST_F(EventDispatch, FlareBehindTheBankedShipInFrontOfTheSpinningOne) {
    for (int32_t frame = 0; frame < 12; ++frame) {
        calls.clear();
        source_.frame = frame;
        dispatch(6);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].list, frame <= 3 ? backEffectList : frontEffectList) << frame;
        EXPECT_EQ(calls[0].frames, entry(8));
    }
}

TEST_F(EventDispatch, ExplosionBurstsDrawVyThenVx) {
    struct Case {
        uint16_t code;
        // Each speed is draw % modulus + offset: 31 and -15 give -15 to 15, 17 and -8 give -8 to
        // 8.
        int32_t modulus, offset, sequence;
    };
    for (const Case& c : {Case{7, 31, -15, 9}, Case{10, 17, -8, 9}, Case{11, 17, -8, 10}}) {
        // Puts the game's generator back to its start, which is where the new Lcg below begins.
        varnak::resetRand();
        calls.clear();
        dispatch(c.code);
        Lcg lcg;
        ASSERT_EQ(calls.size(), 6u);
        for (size_t i = 0; i < 6; ++i) {
            // Two statements, as the order matters and C++ doesn't fix the order in which function
            // arguments are evaluated. For code 7 the draws 41 and 18467 give vy = 10 - 15 = -5
            // and vx = 22 - 15 = 7.
            const float vy = float(lcg.next() % c.modulus + c.offset);
            const float vx = float(lcg.next() % c.modulus + c.offset);
            EXPECT_EQ(calls[i].vy, vy) << c.code << " " << i;
            EXPECT_EQ(calls[i].vx, vx) << c.code << " " << i;
            EXPECT_EQ(calls[i].kind, 21);
            EXPECT_EQ(calls[i].x, source_.x);
            EXPECT_EQ(calls[i].frames, entry(c.sequence));
            // Five explosions lie behind the objects, the sixth in front.
            EXPECT_EQ(calls[i].list, i < 5 ? backEffectList : frontEffectList);
        }
    }
}

// The explosion is the same for both kinds; only the sound depends on the source being of kind 32.
TEST_F(EventDispatch, LandingDebrisSoundsOnlyForKind32) {
    for (uint16_t kind : {32, 45}) {
        calls.clear();
        buffers_[1].plays = 0;
        source_.kind = kind;
        dispatch(13);
        EXPECT_EQ(buffers_[1].plays, kind == 32 ? 1 : 0);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].vx, 1.0f);
        EXPECT_EQ(calls[0].vy, -2.0f);
        EXPECT_EQ(calls[0].list, frontEffectList);
    }
}

TEST_F(EventDispatch, SparkDrawsItsFrameBeforeItsVerticalSpeed) {
    dispatch(18);
    Lcg lcg;
    // Draw 41 gives frame 1 + 2 = 3 and draw 18467 gives vy = 1 - 4 = -3. Drawn the other way
    // round, both values would change while the number of draws stayed the same.
    const int32_t frame = lcg.next() % 4 + 2;
    const float vy = float(lcg.next() % 7 - 4);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].ints, std::vector<int32_t>{frame});
    EXPECT_EQ(calls[0].vy, vy);
    // The source's speed of 3 turned round and cut to an eighth: -0.375. The factor is a power of
    // two, so the float is exact and can be compared with ==.
    EXPECT_EQ(calls[0].vx, 3 * -0.125f);
    EXPECT_EQ(calls[0].gravity, 0.0f);
    EXPECT_EQ(calls[0].list, backEffectList);
}

TEST_F(EventDispatch, CarrierSmokeGrowsWithDamage) {
    struct Case {
        int32_t life;
        size_t smokes;
    };
    // Both sides of each threshold. A puff is added at 1744, 720 and -304, which is every 1024
    // points of life, and the last one is reached only below zero.
    const Case cases[] = {{1745, 0}, {1744, 1}, {721, 1}, {720, 2}, {-303, 2}, {-304, 3}};
    for (const Case& c : cases) {
        calls.clear();
        source_.life = c.life;
        // Each puff costs four draws, and no puff costs none: life 720 gives two puffs and 8
        // draws.
        EXPECT_EQ(dispatch(30), 4 * c.smokes) << c.life;
        EXPECT_EQ(calls.size(), c.smokes) << c.life;
    }
    // One puff: list, vx, y, x in that order.
    varnak::resetRand();
    calls.clear();
    source_.life = 1000;
    dispatch(30);
    Lcg lcg;
    // With the first four answers 41, 18467, 6334 and 26500 the puff goes into the back list with
    // vx -7, y 34 below the source and x 120 to its left.
    GameObject* list = lcg.next() % 2 ? backEffectList : frontEffectList;
    const float vx = float(-(lcg.next() % 10));
    const float y = source_.y + float(lcg.next() % 120 - 60);
    const float x = source_.x + float(lcg.next() % 250 - 120);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].list, list);
    EXPECT_EQ(calls[0].vx, vx);
    EXPECT_EQ(calls[0].vy, 0.0f);
    EXPECT_EQ(calls[0].y, y);
    EXPECT_EQ(calls[0].x, x);
    EXPECT_EQ(calls[0].kind, 44);
    EXPECT_EQ(calls[0].frames, entry(11));
}

TEST_F(EventDispatch, WreckCloudFourSmallPuffsThenFiveLarge) {
    dispatch(31);
    Lcg lcg;
    ASSERT_EQ(calls.size(), 9u);
    // The small puffs alternate between behind and in front, without a draw for the list.
    GameObject* const lists[] = {backEffectList, frontEffectList, backEffectList, frontEffectList};
    for (size_t i = 0; i < 4; ++i) {
        // The y comes before the x, each from -64 to 63 around the source.
        const float y = source_.y + float(lcg.next() % 128 - 64);
        const float x = source_.x + float(lcg.next() % 128 - 64);
        EXPECT_EQ(calls[i].kind, 30);
        EXPECT_EQ(calls[i].list, lists[i]);
        EXPECT_EQ(calls[i].y, y);
        EXPECT_EQ(calls[i].x, x);
        // A thirty-second of the source's speed, turned round, so the puffs drift slowly against
        // its motion: -0.09375 across and 0.0625 down.
        EXPECT_EQ(calls[i].vx, 3 * -0.03125f);
        EXPECT_EQ(calls[i].vy, -2 * -0.03125f);
    }
    for (size_t i = 4; i < 9; ++i) EXPECT_EQ(calls[i].kind, 44);
}

TEST_F(EventDispatch, LaserFlashTakesTheOwnerWhenMade) {
    // Set before the dispatch, so the new object must take it over; a new object's owner is 0.
    source_.owner = 2;
    dispatch(32);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, 47);
    EXPECT_EQ(calls[0].list, playerShotList);
    EXPECT_EQ(calls[0].x, source_.x + 32);
    Lcg lcg;
    // The first draw, 41, gives 6 - 3 = 3, so the flash lies 3 below the source's y.
    EXPECT_EQ(calls[0].y, source_.y + float(lcg.next() % 7 - 3));
    ASSERT_EQ(count(playerShotList), 1);
    EXPECT_EQ(playerShotList->next->owner, 2);
}

// Owners count from 1 and profile slots from 0, so owner 2 gives up playerProfile[1]. The banner
// comes when no player is left; in a one-player game it comes regardless of what slot 2 holds.
TEST_F(EventDispatch, CountDownRunningOutGivesUpThePlayerAndEndsTheGameWhenNoneIsLeft) {
    struct Case {
        const char* name;
        int32_t players;
        bool profile1, profile2;
        int32_t owner;
        bool left1, left2, banner;
    };
    const Case cases[] = {
        {"one player gives up", 1, true, false, 1, false, false, true},
        {"player 2 of two", 2, true, true, 2, true, false, false},
        {"player 1 of two", 2, true, true, 1, false, true, false},
        {"the last of two", 2, false, true, 2, false, false, true},
        {"one-player game ignores slot 2", 1, true, true, 2, true, true, false},
    };
    for (const Case& c : cases) {
        calls.clear();
        game.playerCount = c.players;
        if (c.profile1) createPlayerProfile(1, 0);
        if (c.profile2) createPlayerProfile(2, 1);
        source_.owner = c.owner;
        dispatch(33);
        // The slots are checked before the banner, since giving up the profile decides whether the
        // banner is due.
        EXPECT_EQ(playerProfile[0] != nullptr, c.left1) << c.name;
        EXPECT_EQ(playerProfile[1] != nullptr, c.left2) << c.name;
        ASSERT_EQ(calls.size(), c.banner ? 1u : 0u) << c.name;
        if (c.banner) {
            EXPECT_EQ(calls[0].kind, 70);
            EXPECT_EQ(calls[0].frames, entry(127));
            EXPECT_EQ(calls[0].list, overlayList);
        }
        // Drops what this case left over, so the next one starts with both slots empty.
        deletePlayerProfiles();
    }
}

// One Lcg serves the whole test. Events 16 and 22 draw from it and those between and after them
// draw nothing, so moving or adding a drawing event changes the expected selectors of the later
// ones.
TEST_F(EventDispatch, ShotsOfTheEnemies) {
    // Event 16: aimed at the ships with selector 1 or 2, then the flash.
    dispatch(16);
    Lcg lcg;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].targetList, playerList);
    // Reads the first draw: 41 % 2 + 1 is selector 2.
    EXPECT_EQ(calls[0].ints, (std::vector<int32_t>{lcg.next() % 2 + 1, 2}));
    EXPECT_EQ(calls[0].kind, 266);
    EXPECT_EQ(calls[0].list, enemyShotList);
    EXPECT_EQ(calls[1].kind, 272);
    EXPECT_EQ(calls[1].list, frontEffectList);

    // Event 17 aims by the sign of vy.
    for (float vy : {-1.0f, 0.0f, 1.0f}) {
        calls.clear();
        source_.vy = vy;
        dispatch(17);
        // A vy of exactly 0 counts as moving down and gives 47; only a negative vy gives 15.
        EXPECT_EQ(calls[0].ints, (std::vector<int32_t>{vy < 0 ? 15 : 47, 1}));
    }

    // Event 22: two bullets with a selector each, then two flashes.
    calls.clear();
    dispatch(22);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].y, source_.y - 9);
    EXPECT_EQ(calls[1].y, source_.y + 9);
    EXPECT_EQ(calls[0].x, source_.x - 8);
    // The selectors are drawn in the order of the bullets: 18467 gives 2 for the upper one, 6334
    // gives 1 for the lower.
    EXPECT_EQ(calls[0].ints, (std::vector<int32_t>{lcg.next() % 2 + 1, 3}));
    EXPECT_EQ(calls[1].ints, (std::vector<int32_t>{lcg.next() % 2 + 1, 3}));
    EXPECT_EQ(calls[2].kind, 273);
    EXPECT_EQ(calls[3].y, source_.y + 9);

    // Event 23: four missiles into enemyList.
    calls.clear();
    dispatch(23);
    // Two mirrored pairs, as a full turn has 64 directions: 8 and 64 - 8 = 56, 12 and 64 - 12 =
    // 52.
    const int32_t directions[] = {8, 56, 12, 52};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[i].ints, (std::vector<int32_t>{directions[i], 1, 15, 2, 2}));
        EXPECT_EQ(calls[i].list, enemyList);
        EXPECT_EQ(calls[i].frames, entry(15));
    }

    // Events 24, 25, 27: fixed points and the class's own directions.
    calls.clear();
    dispatch(24);
    EXPECT_EQ(calls[0].kind, 271);
    // Events 24 and 27 start from fixed offsets, while event 25 takes its point from muzzle.
    EXPECT_EQ(calls[0].x, source_.x - 55);
    EXPECT_EQ(calls[0].ints, (std::vector<int32_t>{0, 10}));
    EXPECT_EQ(calls[1].kind, 277);
    calls.clear();
    dispatch(25);
    EXPECT_EQ(calls[0].x, source_.x - 24);
    EXPECT_EQ(calls[0].y, source_.y + 7);
    EXPECT_EQ(calls[0].ints, (std::vector<int32_t>{34, 4}));
    EXPECT_EQ(calls[1].x, source_.x - 24);
    calls.clear();
    dispatch(27);
    EXPECT_EQ(calls[0].x, source_.x + 60);
    EXPECT_EQ(calls[0].y, source_.y - 21);
    EXPECT_EQ(calls[0].ints, (std::vector<int32_t>{29, 3}));

    // Event 28: sixteen directions, 0 to 60.
    calls.clear();
    dispatch(28);
    // A step of 4 out of 64 closes the circle with 16 bullets: the last has direction 60, and 64
    // would be 0 again.
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(calls[size_t(i)].ints, (std::vector<int32_t>{4 * i, 2}));
    EXPECT_EQ(calls[16].x, source_.x + 97);
}

TEST_F(EventDispatch, BossShots) {
    // Shared by both codes of the loop and by event 41 at the end; the aimed shots and event 39 in
    // between must draw nothing for it to stay in step.
    Lcg lcg;
    for (uint16_t code : {34, 37}) {
        calls.clear();
        dispatch(code);
        const int32_t r = lcg.next() % 8;
        ASSERT_EQ(calls.size(), 9u);
        // One draw turns the whole ring of eight: 41 % 8 = 1 gives 1, 9 and so on to 57, and the
        // second ring starts at 18467 % 8 = 3.
        for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(calls[size_t(i)].ints, (std::vector<int32_t>{r + 8 * i, 2}));
        EXPECT_EQ(calls[0].x, code == 34 ? source_.x + 52 : source_.x - 48);
        EXPECT_EQ(calls[0].y, code == 34 ? source_.y - 6 : source_.y + 26);
        EXPECT_EQ(calls[8].kind, 272);
    }
    struct Aimed {
        uint16_t code;
        float dx, dy;
        int32_t kind, speed, flash;
    };
    for (const Aimed& a : {Aimed{35, 0, 0, 267, 3, 273}, Aimed{36, -16, -60, 267, 4, 273},
                           Aimed{38, -48, 26, 266, 7, 272}, Aimed{40, -48, 26, 266, 8, 272}}) {
        calls.clear();
        EXPECT_EQ(dispatch(a.code), 0u);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].x, source_.x + a.dx) << a.code;
        EXPECT_EQ(calls[0].y, source_.y + a.dy) << a.code;
        EXPECT_EQ(calls[0].kind, a.kind) << a.code;
        EXPECT_EQ(calls[0].ints, (std::vector<int32_t>{-1, a.speed})) << a.code;  // the part's selector
        EXPECT_EQ(calls[1].kind, a.flash) << a.code;
        // The flash must sit on the muzzle point of the bullet, not on the source.
        EXPECT_EQ(calls[1].x, calls[0].x) << a.code;
    }
    calls.clear();
    dispatch(39);
    EXPECT_EQ(calls[0].ints, (std::vector<int32_t>{34, 1, 15, 2, 2}));
    EXPECT_EQ(calls[1].ints, (std::vector<int32_t>{38, 2, 15, 2, 2}));
    EXPECT_EQ(calls[0].list, upperEnemyList);
    EXPECT_EQ(calls[1].x, source_.x + 1);
    calls.clear();
    dispatch(41);
    // Selector before direction. These are the third and fourth draws, 6334 and 26500, which give
    // selector 0 and direction 4.
    const int32_t selector = lcg.next() % 2;
    const int32_t direction = lcg.next() % 64;
    EXPECT_EQ(calls[0].ints, (std::vector<int32_t>{direction, selector, 1, 1, 10}));
    EXPECT_EQ(calls[0].kind, 40);
    EXPECT_EQ(calls[0].list, enemyShotList);
    EXPECT_EQ(calls[0].frames, entry(14));
}

TEST_F(EventDispatch, BombAndTrails) {
    dispatch(15);
    Lcg lcg;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].vx, 10.0f);
    EXPECT_EQ(calls[0].vy, -1.0f);
    EXPECT_EQ(calls[0].kind, 33);
    EXPECT_EQ(calls[0].targetList, enemyList);
    EXPECT_EQ(calls[0].list, frontEffectList);
    // The first entry is drawn from 0 to 14, here 41 % 15 = 11; aim, turn and speed are fixed.
    EXPECT_EQ(calls[0].ints, (std::vector<int32_t>{lcg.next() % 15, 1, 1, 5}));
    struct Trail {
        uint16_t code;
        const char* what;
        int32_t kind;
        GameObject* list;
    };
    for (const Trail& t : {Trail{8, "exhaust", 26, backEffectList}, Trail{14, "exhaust", 26, backEffectList},
                           Trail{9, "exhaust", 27, backEffectList}, Trail{20, "afterimage", 39, backEffectList},
                           Trail{21, "afterimage", 41, frontEffectList}}) {
        calls.clear();
        dispatch(t.code);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].what, t.what);
        EXPECT_EQ(calls[0].kind, t.kind) << t.code;
        EXPECT_EQ(calls[0].list, t.list) << t.code;
        // The trails use two sequences: 14 for the afterimages and 6 for the exhausts.
        EXPECT_EQ(calls[0].frames, entry(t.code == 20 || t.code == 21 ? 14 : 6));
    }
    calls.clear();
    dispatch(12);
    EXPECT_EQ(calls[0].kind, 30);
    EXPECT_EQ(calls[0].vx, 3 * -0.03125f);
    EXPECT_EQ(calls[0].list, backEffectList);
    calls.clear();
    dispatch(26);
    EXPECT_EQ(calls[0].x, source_.x + 30);
    EXPECT_EQ(calls[0].y, source_.y + 20);
    EXPECT_EQ(calls[0].vx, 3.0f);
    EXPECT_EQ(calls[0].list, enemyList);
    calls.clear();
    dispatch(29);
    EXPECT_EQ(calls[0].kind, 28);
    EXPECT_EQ(calls[0].vx, 1.0f);
}

// A wreck draws one number per event as a gate and goes on to draw for its puffs only when that
// number is divisible by 4. Kind 283 does nothing and must not even draw the gate.
TEST_F(EventDispatch, WreckSmokeOnlyOnOneDrawInFour) {
    struct Case {
        uint16_t kind;
        int32_t puffs;  // on a hit
        int32_t reachX, reachY;
    };
    for (const Case& c : {Case{280, 2, 250, 120}, Case{281, 1, 0, 0}, Case{282, 1, 0, 0}, Case{283, 0, 0, 0},
                          Case{284, 2, 144, 160}, Case{285, 2, 144, 160}}) {
        // Each kind starts from the same sequence. The gate fails on 41, 18467 and 6334 and opens
        // on 26500, so the first puffs come at step 3.
        varnak::resetRand();
        Lcg lcg;
        source_.kind = c.kind;
        for (int step = 0; step < 12; ++step) {
            calls.clear();
            const uint32_t drawn = dispatch(StateWreck);
            if (c.kind == 283) {
                EXPECT_EQ(drawn, 0u);
                EXPECT_TRUE(calls.empty());
                continue;
            }
            const bool hit = lcg.next() % 4 == 0;
            ASSERT_EQ(calls.size(), hit ? size_t(c.puffs) : 0u) << c.kind << " step " << step;
            for (size_t i = 0; i < calls.size(); ++i) {
                // Drawn for each puff separately; a single puff needs no other draw, since it sits
                // exactly on the source.
                const float vx = float(-(lcg.next() % 10));
                EXPECT_EQ(calls[i].vx, vx);
                EXPECT_EQ(calls[i].kind, 44);
                if (c.puffs == 1) {
                    EXPECT_EQ(calls[i].x, source_.x);
                    EXPECT_EQ(calls[i].list, frontEffectList);
                    continue;
                }
                // The offsets stay fixed while the range changes with the kind: a reach of 120
                // gives -60 to 59, one of 160 gives -60 to 99.
                const float y = source_.y + float(lcg.next() % c.reachY - 60);
                const float x = source_.x + float(lcg.next() % c.reachX - 120);
                EXPECT_EQ(calls[i].y, y);
                EXPECT_EQ(calls[i].x, x);
                EXPECT_EQ(calls[i].list, i == 0 ? backEffectList : frontEffectList);
            }
        }
    }
}

TEST_F(EventDispatch, AnEventWrittenEveryFrameActsEveryFrame) {
    // A wreck that writes 12 on every update gets a puff for each.
    class Smoker : public GameObject {
    public:
        explicit Smoker(GameObject* list) {
            kind = 32;
            life = 1;
            linkBefore(list);
        }
        // Replaces the base update altogether, so neither movement nor the removal rule runs and
        // the state 12 stands when updateList dispatches it.
        void update() override {
            ++age;
            state = 12;
        }
    };
    new Smoker(backEffectList);
    // The state is 12 before the second and third pass already. Three puffs show that an event is
    // dispatched for its value on each pass, not for a change of it.
    for (int i = 0; i < 3; ++i) updateList(backEffectList);
    EXPECT_EQ(names(), times(3, "smoke"));
}

}  // namespace
