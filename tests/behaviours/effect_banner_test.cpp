/*
 * Checks how effects and banners change from one update pass to the next and what they draw. Each
 * test creates an object in one of the global object lists, advances that list or sets fields by
 * hand, then reads the object's frame, position, mode and state. Pictures are compared with
 * explicit drawSprite calls, and random choices with a separate Lcg stepped in the same order as
 * the game's own draws. The banner tests also feed keys before each pass and collect destroy
 * reports in a static vector, so keys, lists, player profiles and random numbers are all shared
 * state that the order of calls depends on.
 */
#include <string>

#include "BehaviourFixtures.h"
#include "behaviours/Banner.h"
#include "behaviours/Effect.h"
#include "behaviours/SubWeaponFire.h"
#include "stage/EventDispatch.h"

namespace behaviours_test {
namespace {

class Effects : public BehaviourTest {
protected:
    // Update passes until the effect has left its list; -1 if it is still
    // there after limit passes.
    static int lifetime(GameObject* e, GameObject* list, int limit = 1000) {
        // The pass runs before the search, so a result of 1 means the first update removed the
        // effect. The effect may no longer exist by then, so its pointer is compared but not
        // dereferenced. The list is circular and ends at its own head.
        for (int n = 1; n <= limit; ++n) {
            updateList(list);
            bool there = false;
            for (GameObject* o = list->next; o != list; o = o->next) there |= o == e;
            if (!there) return n;
        }
        return -1;
    }
};

TEST_F(Effects, EveryKindEndsItselfOnItsStep) {
    struct Case {
        uint16_t kind;
        int32_t startFrame;  // -1: the kind's own
        int updates;         // the pass that removes it; -1: never
    };
    // Kind 17 appears with start frames 2 and 3 because its length depends on the frame: 6 passes
    // against 4. Kind 51 takes 12 passes from either of its start frames. Kind 99 has no end, so
    // lifetime gives up after 1000 passes and returns -1.
    const Case cases[] = {
        {17, 2, 6},   {17, 3, 4},  {18, -1, 5}, {35, -1, 20},  {36, -1, 5},  {47, -1, 17},  {48, -1, 12},
        {49, -1, 12}, {51, 2, 12}, {51, 6, 12}, {272, -1, 12}, {273, -1, 8}, {277, -1, 12}, {99, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " from frame " << c.startFrame);
        auto* e = new Effect(300, 200, c.kind, entry(3), frontEffectList);
        // Kinds 17 and 51 start on a randomly drawn frame; overwriting it fixes the expected pass
        // count.
        if (c.startFrame >= 0) e->frame = c.startFrame;
        EXPECT_EQ(lifetime(e, frontEffectList), c.updates);
        // An effect of kind 99 is still listed at this point, so the lists are emptied rather than
        // relying on the effect to leave.
        clearObjectLists();
    }
}

TEST_F(Effects, StartValuesAndTheirRandomDraws) {
    // This generator has to stay in step with the game's, one next() for each number a constructor
    // draws. The order is one for kind 17, two for kind 18 (vx, then vy), one for kind 35 and one
    // for kind 51. Creating another drawing effect in between would shift every later expectation.
    Lcg lcg;
    auto* rapid = new Effect(10, 20, 17, entry(2), frontEffectList);
    EXPECT_EQ(rapid->frame, lcg.next() % 2 + 2);
    auto* hit = new Effect(10, 20, 18, entry(2), frontEffectList);
    // The remainder runs from 0 to 10, so the speed lies between -5 and 5; a remainder of 3 gives
    // -2.
    EXPECT_EQ(hit->vx, float(lcg.next() % 11 - 5));
    EXPECT_EQ(hit->vy, float(lcg.next() % 11 - 5));
    EXPECT_EQ(hit->frame, 4);
    auto* impact = new Effect(10, 20, 35, entry(3), frontEffectList);
    EXPECT_EQ(impact->frame, 6);
    // Here the range is -8 to -4, so the impact always starts out moving left.
    EXPECT_EQ(impact->vx, float(lcg.next() % 5 - 8));
    auto* spread = new Effect(10, 20, 51, entry(18), frontEffectList);
    EXPECT_EQ(spread->frame, lcg.next() % 2 == 0 ? 2 : 6);
    // Taken after the four drawing kinds, so the comparison below the loop covers just the kinds
    // with fixed start values.
    const uint32_t drawn = varnak::randCallCount();
    struct Fixed {
        uint16_t kind;
        float vx;
        int32_t frame, life;
    };
    for (const Fixed& f : {Fixed{47, -3, 2, 4},
                           {48, -2, 5, 1},
                           {49, 4, 9, 1},
                           {272, 0, 5, 1},
                           {273, 0, 20, 1},
                           {277, 0, 12, 1},
                           {99, 0, 0, 1}}) {
        auto* e = new Effect(10, 20, f.kind, entry(17), playerShotList);
        EXPECT_EQ(e->vx, f.vx) << f.kind;
        EXPECT_EQ(e->frame, f.frame) << f.kind;
        EXPECT_EQ(e->life, f.life) << f.kind;
        EXPECT_EQ(e->grace, 2) << f.kind;
        EXPECT_EQ(e->x, 10) << f.kind;
    }
    EXPECT_EQ(varnak::randCallCount(), drawn) << "the other kinds draw nothing";
}

TEST_F(Effects, BurstBlastMovesBackThenJumpsOntoTheShip) {
    auto* e = new Effect(100, 50, EffectKindBurstMuzzle, entry(3), frontEffectList);
    // The blast starts 30 to the right of the x it was given, then loses 10 on each of the first
    // three passes, which brings it back to 100. The fourth pass sets a new position instead of
    // subtracting, and the fifth removes it.
    EXPECT_EQ(e->x, 130);
    std::vector<float> xs;
    std::vector<int32_t> frames;
    for (int i = 0; i < 4; ++i) {
        updateList(frontEffectList);
        xs.push_back(e->x);
        frames.push_back(e->frame);
    }
    EXPECT_EQ(xs, (std::vector<float>{120, 110, 100, -10}));
    EXPECT_EQ(frames, (std::vector<int32_t>{10, 11, 12, 13}));
    updateList(frontEffectList);
    EXPECT_EQ(count(frontEffectList), 0);
}

TEST_F(Effects, LaserImpactShowsItsThreeFramesThenTheFirstAgain) {
    auto* e = new Effect(100, 50, EffectKindLaserImpact, entry(17), frontEffectList);
    std::vector<int32_t> frames;
    for (int i = 0; i < 11; ++i) {
        updateList(frontEffectList);
        frames.push_back(e->frame);
    }
    // The frame changes on passes 3, 6 and 9, and the third change wraps from 11 back to 9. The x
    // position grows by 4 on each pass throughout, giving 144 after eleven.
    EXPECT_EQ(frames, (std::vector<int32_t>{9, 9, 10, 10, 10, 11, 11, 11, 9, 9, 9}));
    EXPECT_EQ(e->x, 100 + 11 * 4);
}

// An effect's draw against explicit calls with the effect's incremented
// draw count.
class EffectDraw : public Effects {
protected:
    struct Call {
        const SpriteFrame* frame;
        uint32_t flags;
        int32_t level;
    };
    static ::testing::AssertionResult drawsAs(GameObject& o, const Call& c) {
        Screen got, want;
        // The object must draw first: draw() raises drawCount, and the reference call below has to
        // use the raised value to produce the same picture.
        o.draw(got.pixels.data(), 640);
        drawSprite(o.x, o.y, c.frame, want.pixels.data(), 640, c.flags, o.drawCount, c.level, 0, 0);
        // Two untouched screens would compare equal, so a reference sprite that leaves no pixels
        // is reported as a failure instead of passing unnoticed.
        if (want.pixels == Screen{}.pixels) return ::testing::AssertionFailure() << "the expected picture is empty";
        if (got.pixels != want.pixels) return ::testing::AssertionFailure() << "the pictures differ";
        return ::testing::AssertionSuccess();
    }
};

// Kinds 17 and 18 choose base or derived by a fresh number on every draw.
TEST_F(EffectDraw, FlashesPickTheirLookByAFreshNumber) {
    auto* rapid = new Effect(100, 100, 17, entry(2), frontEffectList);
    auto* hit = new Effect(200, 100, 18, entry(2), frontEffectList);
    Lcg lcg;
    for (int i = 0; i < 3; ++i) lcg.next();  // the three start values
    for (int n = 0; n < 6; ++n) {
        const SpriteFrame& r = rapid->frames[rapid->frame];
        // Odd numbers select the derived frame and even ones the base frame, with the same flags
        // either way. The two effects must be drawn alternately, rapid first, because both take
        // their numbers from one sequence.
        EXPECT_TRUE(drawsAs(*rapid, {lcg.next() % 2 ? r.derived.get() : &r, 0xC01, 0})) << n;
        const SpriteFrame& h = hit->frames[hit->frame];
        // Stored because a single number decides both the frame and the flags of kind 18; calling
        // next() twice would put the sequence out of step.
        const bool odd = lcg.next() % 2;
        EXPECT_TRUE(drawsAs(*hit, {odd ? h.derived.get() : &h, odd ? 0xC01u : 0xC00u, 0})) << n;
    }
}

TEST_F(EffectDraw, EachKindsLook) {
    auto* laserSpark = new Effect(100, 100, 47, entry(17), frontEffectList);
    const SpriteFrame* f17 = entry(17);
    // The level falls by 2 for each step of age: 38 at age 1, 32 at 4, 30 at 5 and 8 at 16. Ages 4
    // and 5 lie on either side of level 32.
    for (int32_t age : {1, 4, 5, 16}) {
        laserSpark->age = age;
        EXPECT_TRUE(drawsAs(*laserSpark, {&f17[2], 0xC20, 40 - 2 * age})) << age;
    }
    // Opaque up to age 4: level 32.
    laserSpark->age = 4;
    Screen s;
    laserSpark->draw(s.pixels.data(), 640);
    EXPECT_EQ(s.at(100, 100), frameColour(17, 2));

    auto* spread = new Effect(100, 100, 51, entry(18), frontEffectList);
    // Replaces the random start frame, so that the reference frame is known.
    spread->frame = 3;
    const SpriteFrame& f = entry(18)[3];
    // At age 7 the look alternates with the draw count, base on the first draw and derived on the
    // second. From 7 to 8 the flags change from 0xC00 to 0xC01, and the third draw shows the base
    // frame again.
    spread->age = 7;
    EXPECT_TRUE(drawsAs(*spread, {&f, 0xC00, 0}));               // draw 1
    EXPECT_TRUE(drawsAs(*spread, {f.derived.get(), 0xC00, 0}));  // draw 2
    spread->age = 8;
    EXPECT_TRUE(drawsAs(*spread, {&f, 0xC01, 0}));

    auto* impact = new Effect(100, 100, 35, entry(3), frontEffectList);
    // Frames 7 and 8 are the two sides of the flag change for this kind.
    impact->frame = 7;
    EXPECT_TRUE(drawsAs(*impact, {&entry(3)[7], 0xC00, 0}));
    impact->frame = 8;
    EXPECT_TRUE(drawsAs(*impact, {&entry(3)[8], 0xC01, 0}));

    auto* blast = new Effect(100, 100, 36, entry(3), frontEffectList);
    // No update has run, so this is the start frame, 9; the same holds for frame 20 of kind 273
    // below.
    EXPECT_TRUE(drawsAs(*blast, {&entry(3)[9], 0x900, 0}));
    auto* enemy = new Effect(100, 100, 273, entry(13), frontEffectList);
    EXPECT_TRUE(drawsAs(*enemy, {&entry(13)[20], 0xC00, 0}));
}

class Banners : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        destroyed.clear();
        // Overrides destroy alone, so that call is recorded here while the other makers keep their
        // inherited behaviour. A local struct has no fixture object to go through, which is why
        // the vector it fills is static.
        struct Makers : EventMakers {
            void destroy(GameObject& o, uint16_t kind) override { destroyed.push_back({&o, kind}); }
        };
        useTestMakers<Makers>();
    }
    static void step(uint8_t key1 = 0, uint8_t key2 = 0) {
        // Keys are released and set again before the update, so a key passed on consecutive steps
        // looks continuously held, and a step without arguments is a step with nothing pressed.
        HeadlessGame::releaseKeys();
        if (key1) HeadlessGame::hold(key1);
        if (key2) HeadlessGame::hold(key2);
        updateList(overlayList);
    }
    // Compares addresses only, so it can be asked about a banner that an update has already
    // removed. Loops that read the banner rely on this answer to stop in time.
    static bool alive(const GameObject* b) {
        for (GameObject* o = overlayList->next; o != overlayList; o = o->next)
            if (o == b) return true;
        return false;
    }
    // A player's profile and the continue banner made from it.
    Banner* continueBanner(int32_t player) {
        // The profile has to exist first, because the constructor is handed a reference to it.
        // Players count from 1 and the array from 0.
        createPlayerProfile(player, 0);
        return new Banner(*playerProfile[player - 1], entry(127), overlayList);
    }
    struct Destroyed {
        GameObject* object;
        uint16_t kind;
    };
    // Outlives each test, so SetUp clears it. The object pointers may be stale by the time they
    // are looked at; the tests use just the kinds and the number of entries.
    static inline std::vector<Destroyed> destroyed;
};

TEST_F(Banners, StageStartAndGameOverZoomHoldAndFade) {
    for (uint16_t kind : {KindBannerStageStart, KindBannerGameOver}) {
        SCOPED_TRACE(kind);
        destroyed.clear();
        auto* b = static_cast<Banner*>(makeBanner(kind, entry(127), overlayList));
        EXPECT_EQ(b->frame, kind == KindBannerGameOver ? 11 : 12);
        int dyingAt = 0;
        for (int n = 1; n <= 129; ++n) {
            step();
            if (n == 32) {
                // The width grows by 8 a step: 32 steps make 256, and the hold begins on step 33.
                EXPECT_EQ(b->zoomWidth, 256);
            }
            if (n == 33) {
                EXPECT_EQ(b->mode, BannerHold);
            }
            // Later steps overwrite the value, so this ends up as the last step on which the
            // banner was dying. The expected 96 therefore also shows that it had left that state
            // by step 97. Both kinds are removed on step 130.
            if (b->state == StateDying) dyingAt = n;
            ASSERT_TRUE(alive(b)) << n;
        }
        EXPECT_EQ(dyingAt, kind == KindBannerGameOver ? 96 : 0);
        EXPECT_EQ(destroyed.size(), kind == KindBannerGameOver ? 1u : 0u);
        EXPECT_EQ(b->mode, BannerFadeOut);
        step();
        EXPECT_FALSE(alive(b));
    }
}

TEST_F(Banners, ContinueBannerSitsOnItsPlayersSide) {
    Banner* one = continueBanner(1);
    Banner* two = continueBanner(2);
    EXPECT_EQ(one->kind, KindBannerContinue);
    EXPECT_EQ(one->x, 100);
    EXPECT_EQ(two->x, 420);
    EXPECT_EQ(one->y, 30);
    EXPECT_EQ(one->owner, 1);
    EXPECT_EQ(two->owner, 2);
    EXPECT_EQ(one->frame, 9);
    EXPECT_EQ(one->mode, BannerCountZoomIn);
}

// Left alone: 32 steps of zoom, then each digit for 60 steps, 9 first; the
// step after 0 raises event 33, which gives up the only player's profile
// and starts the game-over banner; 34 steps of fading follow.
TEST_F(Banners, LeftAloneItCountsNineToZeroThenGivesUp) {
    game.playerCount = 1;
    Banner* b = continueBanner(1);
    std::vector<std::pair<int, int32_t>> digits;  // the step each digit first shows
    int ranOut = 0, gone = 0;
    for (int n = 1; n <= 700; ++n) {
        const int32_t before = b->frame;
        step();
        // Tested before anything else is read from the banner, since the step may have removed it.
        if (!alive(b)) {
            gone = n;
            break;
        }
        if (n == 32) {
            EXPECT_FLOAT_EQ(b->zoomWidth, 115);
            EXPECT_FLOAT_EQ(b->zoomHeight, 25);
        }
        if (n == 33) {
            EXPECT_EQ(b->mode, BannerCountDown);
        }
        if (b->frame != before) digits.push_back({n, b->frame});
        if (b->state == EventContinueRanOut) {
            EXPECT_EQ(ranOut, 0) << "once";
            ranOut = n;
        }
    }
    EXPECT_EQ(gone, ranOut + 34);
    std::vector<std::pair<int, int32_t>> want;
    // Digit 8 first shows on step 92, 7 on step 152 and so on down to 0 on step 572. Another 60
    // steps give the run-out at 632, and the banner is gone at 666, inside the loop's 700.
    for (int32_t d = 8; d >= 0; --d) want.push_back({92 + (8 - d) * 60, d});
    EXPECT_EQ(digits, want);
    EXPECT_EQ(ranOut, 632);
    EXPECT_FALSE(playerProfile[0]);
    const auto overlay = objects(overlayList);
    ASSERT_EQ(overlay.size(), 1u);
    EXPECT_EQ(overlay[0]->kind, KindBannerGameOver);
    EXPECT_TRUE(destroyed.empty());
}

// With two players, a count-down that runs out gives up only its player.
TEST_F(Banners, RunningOutGivesUpOnlyItsOwnPlayer) {
    game.playerCount = 2;
    createPlayerProfile(1, 0);
    Banner* b = continueBanner(2);
    // Setting mode, frame and age by hand places the banner one step before digit 0 expires, which
    // saves running through the whole count.
    b->mode = BannerCountDown;
    b->frame = 0;
    b->age = 91;
    step();
    EXPECT_EQ(b->state, EventContinueRanOut);
    EXPECT_TRUE(playerProfile[0]);
    EXPECT_FALSE(playerProfile[1]);
    EXPECT_EQ(count(overlayList), 1) << "no game-over banner while player 1 plays";
}

// Fire held across the loss of the last life (from the banner's first step)
// takes no continue, however long it is held; a press begun during the
// count-down does, on the step it begins, and is answered once. A press
// begun during the zoom-in counts too once the digit shows.
TEST_F(Banners, FireHeldFromTheStartTakesNoContinueAFreshPressDoes) {
    const struct {
        const char* what;
        int releasedAt;  // the step fire is let go (0: never)
        int pressedAt;   // the step fire goes down again
        int continuesAt; // 0: no continue by step 600
    } cases[] = {
        {"held throughout", 0, 0, 0},
        {"let go in the count-down, pressed again", 40, 41, 41},
        {"let go and pressed again in the zoom-in", 10, 20, 34},
        {"pressed late", 100, 300, 300},
    };
    for (const auto& c : cases) {
        // Dash is held up to step 39 in the second round and must not change the outcome. In the
        // zoom-in case both keys are down on step 34, and fire still takes the continue.
        for (bool withDash : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (withDash ? ", with dash" : ""));
            destroyed.clear();
            game.playerCount = 1;
            Banner* b = continueBanner(1);
            int continuedAt = 0;
            for (int n = 1; n <= 600 && alive(b); ++n) {
                // A releasedAt of 0 keeps fire down throughout. With 40 and 41 it is down through
                // step 39, up on step 40 alone, and down again from 41.
                const bool fire = c.releasedAt == 0 || n < c.releasedAt || n >= c.pressedAt;
                // A held dash would run the count out before step 300.
                step(fire ? FireKey : 0, withDash && n < 40 ? DashKey : 0);
                if (b->state == StateDying && !continuedAt) continuedAt = n;
            }
            EXPECT_EQ(continuedAt, c.continuesAt);
            EXPECT_EQ(destroyed.size(), c.continuesAt ? 1u : 0u) << "fire is answered once";
            if (c.continuesAt) {
                EXPECT_EQ(destroyed[0].kind, KindBannerContinue);
            }
            // Banner and profile are discarded so that the next of the eight runs creates both
            // afresh.
            clearObjectLists();
            deletePlayerProfiles();
        }
    }
}

// A held dash steps the digit at once and then every 10 steps (the key
// delay of 10 runs out on the tenth step after the press).
TEST_F(Banners, HeldDashStepsTheDigitEveryTenSteps) {
    game.playerCount = 1;
    Banner* b = continueBanner(1);
    for (int n = 1; n <= 33; ++n) step();
    std::vector<int> stepsAt;
    int ranOut = 0;
    for (int n = 34; n <= 200 && !ranOut; ++n) {
        const int32_t before = b->frame;
        step(DashKey);
        if (b->frame != before) stepsAt.push_back(n);
        if (b->state == EventContinueRanOut) ranOut = n;
    }
    // Nine changes take the digit from 9 to 0; the next one, ten steps later at 124, runs the
    // count out. Left alone, the same count lasts until step 632.
    EXPECT_EQ(stepsAt, (std::vector<int>{34, 44, 54, 64, 74, 84, 94, 104, 114}));
    EXPECT_EQ(ranOut, 124);
}

TEST_F(Banners, LettingGoMakesTheNextPressCountAtOnce) {
    Banner* b = continueBanner(1);
    for (int n = 1; n <= 33; ++n) step();
    step(DashKey);
    EXPECT_EQ(b->frame, 8);
    // Some key is still down here, so the delay started by the dash carries on and the dash on the
    // next step is ignored. The empty step after that ends the delay, and the following dash takes
    // 8 to 7.
    step(BombKey);  // bomb alone keeps the delay running
    step(DashKey);
    EXPECT_EQ(b->frame, 8);
    step();
    step(DashKey);
    EXPECT_EQ(b->frame, 7);
    // Fire after a dash waits for the delay too, unless the keys were let go.
    step(FireKey);
    EXPECT_NE(b->state, StateDying);
    step();
    step(FireKey);
    EXPECT_EQ(b->state, StateDying);
}

TEST_F(Banners, CountDownShowsTheWordAndItsDigit) {
    Banner* b = continueBanner(2);
    const SpriteFrame* f = entry(127);
    for (int n = 1; n <= 16; ++n) step();
    Screen zoom, zoomWant;
    b->draw(zoom.pixels.data(), 640);
    // After 16 of 32 zoom steps the word is at half its final 115 by 25. The casts cut 57.5 and
    // 12.5 down to 57 and 12.
    drawSprite(420, 30, &f[10], zoomWant.pixels.data(), 640, 0xC10, b->drawCount, 0, int32_t(16 * 3.59375),
               int32_t(16 * 0.78125));
    EXPECT_NE(zoomWant.pixels, Screen{}.pixels);
    EXPECT_EQ(zoom.pixels, zoomWant.pixels);
    // By step 100 the digit has been 8 since step 92. The word sits at the banner's own x of 420
    // and the digit 100 to its right.
    for (int n = 17; n <= 100; ++n) step();
    ASSERT_EQ(b->frame, 8);
    Screen s;
    b->draw(s.pixels.data(), 640);
    EXPECT_EQ(s.at(420, 30), frameColour(127, 10));
    EXPECT_EQ(s.at(520, 30), frameColour(127, 8));
    // Fading: the word alone, at level 64 - age.
    b->mode = BannerCountFadeOut;
    // Gives level 64 - 40 = 24. The digit's place must show the background, as the digit is no
    // longer drawn.
    b->age = 40;
    Screen fade, fadeWant;
    b->draw(fade.pixels.data(), 640);
    drawSprite(420, 30, &f[10], fadeWant.pixels.data(), 640, 0xC20, b->drawCount, 24, 0, 0);
    EXPECT_EQ(fade.pixels, fadeWant.pixels);
    EXPECT_EQ(fade.at(520, 30), Background);
}

// The game's own makers create the classes themselves, and the stage's two
// banners come from them into the overlay list.
TEST_F(Banners, TheGamesMakersMakeEffectsAndBanners) {
    // Drops the recording makers installed by SetUp, so the calls below reach the game's own.
    useEventMakers(nullptr);
    auto* e = dynamic_cast<Effect*>(eventMakers().effect(10, 20, 47, entry(17), frontEffectList));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, 47);
    // The list is circular, so the last element's next is the list head.
    EXPECT_EQ(e->next, frontEffectList) << "at the tail of its list";
    raiseStageStartBanner();
    raiseGameOverBanner();
    std::vector<std::pair<uint16_t, const SpriteFrame*>> made;
    for (GameObject* o = overlayList->next; o != overlayList; o = o->next)
        if (dynamic_cast<Banner*>(o)) made.push_back({o->kind, o->frames});
    // Checks creation order as well as content: stage start first, then game over, both using the
    // frames of entry 127.
    EXPECT_EQ(made, (std::vector<std::pair<uint16_t, const SpriteFrame*>>{
                        {uint16_t(KindBannerStageStart), entry(127)}, {uint16_t(KindBannerGameOver), entry(127)}}));
}

}  // namespace
}  // namespace behaviours_test
