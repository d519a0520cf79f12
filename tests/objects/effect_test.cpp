// The effect classes end themselves on time, and the events they raise or
// that make them do what the dispatcher's table says, with the real classes.
#include <functional>

#include "ObjectFixtures.h"
#include "objects/EnemyShots.h"
#include "objects/Particles.h"
#include "state/GameState.h"

namespace {

// Runs the effect classes with the game's own makers in place, so that an event raised by one
// object really creates the next. Objects are made directly, by a probe that writes an event code
// into its state, or by calling dispatchEvent; the tests then update the lists and count what is
// in them by kind. References that empty themselves on deletion tell when an effect has gone. The
// lists and game.flashFrames are shared between tests, so both are cleared before and after each
// one.
class Effects : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        buildDirectionTables();
        // Null selects the game's own makers. It has to come after ObjectTest::SetUp, which puts
        // in makers that make nothing.
        useEventMakers(nullptr);
        game.flashFrames = 0;
    }
    void TearDown() override {
        game.flashFrames = 0;
        ObjectTest::TearDown();
    }
    // Runs the effect lists as the object step does until the object is
    // gone; answers the number of updates it took.
    static int lifetime(GameObject* object) {
        // The reference empties when the object is deleted, so the loop can ask after it without
        // touching freed memory. The update that removes the object is counted too; the bound of
        // 1000 ends the loop if it never goes.
        ObjectRef ref(object);
        int updates = 0;
        while (ref && updates < 1000) {
            updateList(backEffectList);
            updateList(playerShotList);
            updateList(frontEffectList);
            ++updates;
        }
        return updates;
    }
    static int countKind(uint16_t kind) {
        int n = 0;
        for (GameObject* head : {backEffectList, frontEffectList})
            for (GameObject* o = head->next; o != head; o = o->next) n += o->kind == kind;
        return n;
    }
    // A source that writes code in its first update only.
    static Probe* source(GameObject* list, uint16_t kind, uint16_t code) {
        // The probe runs this step before its base update, while its age is still 0 the first
        // time. Later updates write StateNone, so the code is not raised again. The code is
        // captured by value because the probe outlives this call.
        return new Probe(list, "source", nullptr, kind,
                         [code](Probe& p) { p.state = p.age == 0 ? code : uint16_t(StateNone); });
    }
};

TEST_F(Effects, EachEndsItselfOnTime) {
    GameObject owner;
    owner.kind = KindPlayerShip1;
    struct Case {
        const char* name;
        std::function<GameObject*()> make;
        std::function<int(const GameObject&)> updates;  // from the values it was made with
    };
    const auto fixed = [](int n) { return [n](const GameObject&) { return n; }; };
    // Kinds with a random start frame get their expected count from the object itself. An
    // explosion of kind 22 starting at frame 2 lasts 5 * (12 - 2) = 50 updates, and a flare
    // starting at frame 1 lasts 3 * (7 - 1) = 18.
    const Case cases[] = {
        {"smoke 30", [] { return new Smoke(0, 0, 1, 0, nullptr, backEffectList); }, fixed(18)},
        {"smoke 44", [] { return new Smoke(0, 0, 1, 0, KindSmokeLarge, nullptr, backEffectList); }, fixed(24)},
        {"explosion 21", [] { return new Explosion(0, 0, 0, 0, 21, nullptr, frontEffectList); }, fixed(42)},
        {"explosion 42", [] { return new Explosion(0, 0, 0, 0, 42, nullptr, frontEffectList); }, fixed(42)},
        {"explosion 23", [] { return new Explosion(0, 0, 0, 0, 23, nullptr, frontEffectList); }, fixed(12)},
        {"explosion 28", [] { return new Explosion(0, 0, 0, 0, 28, nullptr, frontEffectList); }, fixed(6)},
        {"explosion 29", [] { return new Explosion(0, 0, 0, 0, 29, nullptr, frontEffectList); }, fixed(8)},
        // A step every fifth frame from its random start frame past 11.
        {"explosion 22", [] { return new Explosion(0, 0, 0, 0, 22, nullptr, frontEffectList); },
         [](const GameObject& o) { return 5 * (12 - o.frame); }},
        {"explosion 43", [] { return new Explosion(0, 0, 0, 0, 43, nullptr, frontEffectList); },
         [](const GameObject& o) { return 5 * (12 - o.frame); }},
        {"exhaust", [&owner] { return new Exhaust(owner, KindMissileExhaust, nullptr, backEffectList); }, fixed(15)},
        {"afterimage", [&owner] { return new Afterimage(owner, 40, KindMissileAfterimage, nullptr, frontEffectList); },
         fixed(16)},
        {"blast", [] { return new Blast(0, 0, 0, 0, nullptr, playerShotList); }, fixed(30)},
        // Past frame 6, a step every third frame from frame 0 or 1.
        {"flare", [&owner] { return new Flare(owner, nullptr, backEffectList); },
         [](const GameObject& o) { return 3 * (7 - o.frame); }},
        {"spark", [] { return new Spark(0, 0, 1, -2, 0.1f, 3, nullptr, backEffectList); },
         [](const GameObject& o) { return o.life + 1; }},
        // Lands at y 342 in its sixth update and goes in the next.
        {"debris", [] { return new Debris(0, 330, 0, 2, 0, 1, nullptr, backEffectList); }, fixed(7)},
    };
    for (const Case& c : cases) {
        for (int draw = 0; draw < 2; ++draw) {  // two draws of the random start values
            GameObject* o = c.make();
            // Has to be worked out before lifetime runs, as the start frame changes with the
            // updates and the object is deleted at the end.
            const int expected = c.updates(*o);
            EXPECT_EQ(lifetime(o), expected) << c.name;
            // Some of the explosions leave others behind, which would otherwise be updated along
            // with the next case.
            clearObjectLists();
        }
    }
}

TEST_F(Effects, BurstExplosionsRaiseTheirEventOnce) {
    struct Case {
        uint16_t kind;
        const SpriteFrame* frames;  // of the explosions the burst makes
    };
    // Distinct stand-in sequences, so the entry each event uses shows.
    auto nine = std::make_unique<SpriteFrame[]>(12), ten = std::make_unique<SpriteFrame[]>(12);
    storeSequence(9, std::move(nine));
    storeSequence(10, std::move(ten));
    const Case cases[] = {{23, sequenceTable[9].get()}, {28, sequenceTable[9].get()}, {29, sequenceTable[10].get()}};
    for (const Case& c : cases) {
        // The exploding object itself is gone when lifetime returns, so the explosions counted
        // below are those its event made. Were the event raised twice, the counts would be 10 and
        // 2.
        lifetime(new Explosion(300, 200, 0, 0, c.kind, nullptr, frontEffectList));
        int behind = 0, inFront = 0;
        for (GameObject* o = backEffectList->next; o != backEffectList; o = o->next) {
            behind += o->kind == KindExplosion;
            // Comparing the pointers shows which table entry the event used: 9 for kinds 23 and
            // 28, 10 for kind 29.
            EXPECT_EQ(o->frames, c.frames);
        }
        for (GameObject* o = frontEffectList->next; o != frontEffectList; o = o->next)
            inFront += o->kind == KindExplosion;
        EXPECT_EQ(behind, 5) << "kind " << c.kind;
        EXPECT_EQ(inFront, 1) << "kind " << c.kind;
        clearObjectLists();
    }
    // The entries can be emptied here because the last clearObjectLists has removed the explosions
    // that pointed at their frames.
    storeSequence(9, nullptr);
    storeSequence(10, nullptr);
}

TEST_F(Effects, CarrierEvent29MakesSixExplosionsInAll) {
    source(enemyList, 262, 29)->x = 400;
    // Twelve frames are enough for the whole chain: the probe's event 29 makes the kind-28
    // explosion, which lasts six updates and raises event 10 on its way.
    for (int frame = 0; frame < 12; ++frame) {
        updateList(backEffectList);
        updateList(enemyList);
        updateList(frontEffectList);
    }
    // The kind-28 explosion has gone; its one event 10 made six.
    EXPECT_EQ(countKind(KindExplosionSmall), 0);
    EXPECT_EQ(countKind(KindExplosion), 6);
}

TEST_F(Effects, SmallDebrisTrailsSmokeAndExplodesOnTheGround) {
    // Lands in its fourth update (y 300, 320, 340, 360).
    ObjectRef wreck = new Debris(100, 280, -1, 20, 0, 2, nullptr, backEffectList);
    std::vector<int> smoke;
    // At y 340 the wreck is still falling and at 360 it has landed. Age 2 gives the one puff; age
    // 4 would give a second, but an object has one state code per update and the landing takes it.
    for (int i = 0; i < 4; ++i) {
        updateList(backEffectList);
        smoke.push_back(countKind(KindSmoke));
    }
    // Puffs on even ages; the landing frame raises the landing event instead.
    EXPECT_EQ(smoke, (std::vector<int>{0, 1, 1, 1}));
    ASSERT_TRUE(wreck);
    EXPECT_EQ(wreck->state, 13);
    EXPECT_FLOAT_EQ(wreck->vy, -4);
    ASSERT_EQ(countKind(KindExplosion), 1);
    const GameObject* blast = frontEffectList->next;
    EXPECT_FLOAT_EQ(blast->vx, -3);
    EXPECT_FLOAT_EQ(blast->vy, -4);
    EXPECT_EQ(game.flashFrames, 0);
    // The landing update still leaves the wreck in its list, with its event code readable; the
    // update after it removes it.
    updateList(backEffectList);
    EXPECT_FALSE(wreck);
}

TEST_F(Effects, LargeDebrisLandsWithABurstAndTheFlash) {
    ObjectRef wreck = new Debris(100, 330, -1, 0, 0.5f, 5, KindDebrisLarge, nullptr, backEffectList);
    int updates = 0;
    // Stops in the update that raises the landing event 7, since one more would delete the wreck
    // before it could be looked at.
    while (wreck && wreck->state != 7 && updates < 100) {
        updateList(backEffectList);
        ++updates;
    }
    ASSERT_TRUE(wreck);
    // The flash sets the two sizes apart: small debris leaves this at 0.
    EXPECT_EQ(game.flashFrames, 10);
    EXPECT_EQ(countKind(KindExplosion), 6);
    // Its clouds (event 31) came on the even ages before.
    EXPECT_GT(countKind(KindSmokeLarge), 0);
    updateList(backEffectList);
    EXPECT_FALSE(wreck);
}

TEST_F(Effects, DispatchedEventsMakeTheirEffects) {
    struct Case {
        uint16_t code;
        int32_t sourceFrame;
        uint16_t kind;
        GameObject* list;
    };
    const Case cases[] = {
        {6, 3, KindFlare, backEffectList},           {6, 4, KindFlare, frontEffectList},
        {8, 18, KindShipExhaust, backEffectList},    {9, 18, KindMissileExhaust, backEffectList},
        {12, 0, KindSmoke, backEffectList},          {18, 0, KindSpark, backEffectList},
        {20, 0, KindShipAfterimage, backEffectList},
    };
    for (const Case& c : cases) {
        GameObject s;
        s.kind = 5;
        s.x = 200, s.y = 100, s.vx = 3, s.vy = -6, s.frame = c.sourceFrame;
        // The source is in no list, so the event is dispatched by hand. It lives on the stack for
        // one round of the loop, and the clearObjectLists at the end removes the effect made from
        // it before it goes.
        dispatchEvent(s, c.code);
        ASSERT_EQ(count(c.list), 1) << "code " << c.code;
        const GameObject* e = c.list->next;
        EXPECT_EQ(e->kind, c.kind) << "code " << c.code;
        EXPECT_FLOAT_EQ(e->x, 200) << "code " << c.code;
        EXPECT_FLOAT_EQ(e->y, 100) << "code " << c.code;
        if (c.code == 8 || c.code == 9) {
            // Exhaust leaves against the flight: a speed of (3, -6) becomes (-6, 12) for code 9
            // and about (-1, 2) for code 8.
            const float factor = c.code == 9 ? -2.0f : -0.33333334f;
            EXPECT_FLOAT_EQ(e->vx, 3 * factor);
            EXPECT_FLOAT_EQ(e->vy, -6 * factor);
            EXPECT_EQ(e->frame, 2);
        }
        if (c.code == 12) {
            // The factor is -1/32, so the smoke drifts slowly backwards, here at (-0.09375,
            // 0.1875).
            EXPECT_FLOAT_EQ(e->vx, 3 * -0.03125f);
            EXPECT_FLOAT_EQ(e->vy, -6 * -0.03125f);
        }
        clearObjectLists();
    }
}

TEST_F(Effects, MissileAfterimageTakesTheMissilesHeading) {
    auto* m = new EnemyMissile(300, 200, KindFastMissile, 45, nullptr, playerList, 1, enemyShotList, 1, 1, 10);
    dispatchEvent(*m, 21);
    auto* a = dynamic_cast<Afterimage*>(frontEffectList->next);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->kind, KindMissileAfterimage);
    // Heading 45 lies 13 past 32, just as heading 40 gives frame 8 in the drawing test.
    EXPECT_EQ(a->frame, 13);
    EXPECT_FLOAT_EQ(a->x, 300);
    EXPECT_FLOAT_EQ(a->y, 200);
}

TEST_F(Effects, FlareFollowsItsOwnerAndStopsWhenItIsGone) {
    auto* owner = new Probe(playerList, "ship", nullptr, KindPlayerShip1);
    owner->x = 50, owner->y = 60;
    auto* flare = new Flare(*owner, nullptr, backEffectList);
    // At the owner before its first update: it is drawn before that.
    EXPECT_FLOAT_EQ(flare->x, 50);
    owner->x = 80, owner->y = 90;
    flare->update();
    EXPECT_FLOAT_EQ(flare->x, 80);
    EXPECT_FLOAT_EQ(flare->y, 90);
    owner->unlink();
    delete owner;
    // With the owner deleted the flare has nothing to follow and must keep its last place rather
    // than read the freed ship.
    flare->update();
    EXPECT_FLOAT_EQ(flare->x, 80);
    EXPECT_FLOAT_EQ(flare->y, 90);
}

TEST_F(Effects, BlastPulsesAndCannotBeWornDown) {
    auto* blast = new Blast(100, 100, -4, 0, nullptr, enemyShotList);
    EXPECT_EQ(blast->grace, 0);
    std::vector<int32_t> frames;
    for (int age = 1; age <= 29; ++age) {
        // Each update has to set the life back to 5, or the blast would be used up by what it hits
        // before its 30 updates are over.
        blast->life = -50;  // a collision's worth
        blast->update();
        EXPECT_EQ(blast->life, 5);
        if (age % 2 == 0) frames.push_back(blast->frame);
    }
    // Fourteen samples, at the even ages 2 to 28: the frame climbs to 4, swings between 3 and 4,
    // then falls back to 0.
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 3, 4, 3, 4, 3, 4, 3, 4, 3, 2, 1, 0}));
    EXPECT_NE(blast->state, StateRemove);
    // The thirtieth update marks the blast for removal. Because update is called directly and not
    // through updateList, the object is still there to be read: 100 - 4 * 30 puts it at x -20.
    blast->update();
    EXPECT_EQ(blast->state, StateRemove);
    EXPECT_FLOAT_EQ(blast->x, 100 - 4 * 30);
}

}  // namespace
