// The ends of the player-side objects through the real dispatcher: lost
// ships, continues and game over for one and two players, the bomb, the
// shots' and missiles' hits, the item carrier's drop, and F5's banner.
#include <gtest/gtest.h>

#include "behaviours/Banner.h"
#include "behaviours/BehaviourFixtures.h"
#include "behaviours/DestructionPlayer.h"
#include "behaviours/Effect.h"
#include "behaviours/PowerUpItem.h"
#include "display/Surfaces.h"
#include "objects/Enemies.h"
#include "objects/Particles.h"
#include "shell/FrameTick.h"
#include "shell/SceneFlow.h"
#include "stage/ObjectPasses.h"

namespace behaviours_test {
namespace {

// Kills player-side objects and reads what is left behind from the shared object lists, the player
// records and the fake sound buffers' play counts. A ship dies through the update pass, which
// shootDown starts; other objects are handed to dispatchEvent with StateDying, and banners are
// stepped by updating overlayList. Lists, records, play counts and the random sequence carry over
// between the cases of one test, so the table-driven tests clear the lists themselves and compare
// play counts against a value taken beforehand.
class PlayerSideDestruction : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        // Entries the base fixture does not store. Entry 7 needs its ten frames because the
        // carrier's heavy wreck piece shows frame 9, the last one.
        for (const auto& [n, count] : {std::pair{7, 10}, {9, 12}, {10, 12}, {16, 4}, {19, 16}})
            storeSequence(n, sequence(n, count));
        game.scene = Scene::Stage;
        // Both counters start away from the values a scene change leaves (-1 and 0), so the
        // game-over test can tell a reset from an untouched counter.
        game.sceneFrame = 500;
        game.drawFrame = 400;
    }
    // The game state is global and outlives the fixture, so a scene, pause, flash or banner flag
    // left by one test would reach the next.
    void TearDown() override {
        game.scene = Scene::Title;
        game.sceneFrame = 0;
        game.drawFrame = 0;
        game.flashFrames = 0;
        game.paused = 0;
        game.debugBannerShown = 0;
        raiseDebugBanner = nullptr;
        BehaviourTest::TearDown();
    }
    // The ship's life runs out: its update enters StateDying and the
    // dispatcher runs the handler.
    static void shootDown(GameObject& s) {
        // A launched ship starts with entry grace, which is cleared along with the life so that
        // one update pass is enough to lose it.
        s.grace = 0;
        s.life = 0;
        updateList(playerList);
    }
    // The kind is matched before the cast, so callers must pass a kind that belongs to Banner
    // objects.
    static std::vector<Banner*> banners(uint16_t kind) {
        std::vector<Banner*> out;
        for (GameObject* o : objects(overlayList))
            if (o->kind == kind) out.push_back(static_cast<Banner*>(o));
        return out;
    }
    // Counts living objects in playerList. The lost ship may still be linked while it dies, but
    // its life of 0 keeps it out of the count, so a result of 1 means a replacement arrived.
    static int ships() {
        int n = 0;
        for (GameObject* o : objects(playerList))
            if (o->state != StateRemove && o->life > 0) ++n;
        return n;
    }
};

// Losing a ship takes one life and lowers power and option power by 2 each, stopping at 0: the
// first row goes from lives 2, power 3, options 4 to 1, 1 and 2. With no life left the record goes
// to -1, and the continues decide between a count-down, game over, or nothing while the other
// player can still continue.
TEST_F(PlayerSideDestruction, ShipLossAndContinueRules) {
    struct Case {
        const char* name;
        int32_t players;
        int32_t owner;  // of the ship that is lost
        int32_t lives, continues, power, optionPower;
        bool otherPlayer;  // a second record, for player 2
        // Used when otherPlayer is set; it decides whether a spent player 1 ends the game.
        int32_t otherContinues;
        // The loser's record afterwards and what appears.
        int32_t livesAfter, powerAfter, optionPowerAfter;
        int newShips, continueBanners, gameOverBanners;
    };
    const Case cases[] = {
        {"a life left: a new ship", 1, 1, 2, 4, 3, 4, false, 0, 1, 1, 2, 1, 0, 0},
        {"power 1 becomes 0, not -1", 1, 1, 1, 4, 1, 0, false, 0, 0, 0, 0, 1, 0, 0},
        {"lives 0 with continues 2: the count-down", 1, 1, 0, 2, 0, 0, false, 0, -1, 0, 0, 0, 1, 0},
        {"one player, no continues: game over", 1, 1, 0, 0, 0, 0, false, 0, -1, 0, 0, 0, 0, 1},
        {"one player: slot 1 even for owner 2", 1, 2, 0, 2, 2, 2, true, 0, -1, 0, 0, 0, 1, 0},
        {"two players, the other has no continues", 2, 1, 0, 0, 0, 0, true, 0, -1, 0, 0, 0, 0, 1},
        {"two players, the other can continue", 2, 1, 0, 0, 0, 0, true, 3, -1, 0, 0, 0, 0, 0},
        {"two players, player 2 alone in the game", 2, 2, 0, 0, 0, 0, false, 0, -1, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each row has to start from empty lists and no
        // records.
        clearObjectLists();
        deletePlayerProfiles();
        game.playerCount = c.players;
        // The loser flies ship 'owner' on the record of its slot; in the
        // one-player case that is always slot 1.
        const int32_t slot = c.players == 1 ? 1 : c.owner;
        createPlayerProfile(slot, 0);
        PlayerProfile& p = *playerProfile[slot - 1];
        p.lives = c.lives, p.continues = c.continues, p.power = c.power, p.optionPower = c.optionPower;
        // Each value differs from what the loss should leave (gauge 100, maximum 100, bombs 3,
        // mark 0), so the checks below cannot pass on untouched fields.
        p.gauge = 20, p.gaugeMax = 175, p.bombs = 0, p.lossMark = 7;
        if (c.otherPlayer) {
            // With slots 1 and 2, 3 - slot is the other player's number and 2 - slot its index:
            // slot 1 gives player 2 at index 1.
            createPlayerProfile(3 - slot, 1);
            playerProfile[2 - slot]->continues = c.otherContinues;
        }
        auto* s = static_cast<PlayerShip*>(launchPlayerShip(&p, playerList));
        // Set after the launch because the one-player row with owner 2 needs a ship whose owner
        // disagrees with the record it flies on.
        s->owner = c.owner;
        const int before = plays(4);

        shootDown(*s);

        EXPECT_EQ(p.lives, c.livesAfter);
        EXPECT_EQ(p.power, c.powerAfter);
        EXPECT_EQ(p.optionPower, c.optionPowerAfter);
        EXPECT_EQ(p.bombs, 3);
        EXPECT_EQ(p.gauge, 100);
        EXPECT_EQ(p.gaugeMax, 100);
        EXPECT_EQ(p.lossMark, 0);
        EXPECT_EQ(ships(), c.newShips);
        EXPECT_EQ(banners(KindBannerContinue).size(), size_t(c.continueBanners));
        EXPECT_EQ(banners(KindBannerGameOver).size(), size_t(c.gameOverBanners));
        if (c.continueBanners) {
            // The banner belongs to the record's player, not to the ship's owner: in the row with
            // owner 2 on slot 1 these differ.
            EXPECT_EQ(banners(KindBannerContinue)[0]->owner, p.playerNumber);
        }
        if (c.otherPlayer) {
            // 2 is the number of lives a new record starts with; the row never sets it.
            EXPECT_EQ(playerProfile[2 - slot]->lives, 2) << "the other record is left alone";
        }
        EXPECT_EQ(plays(4), before + 1);
        EXPECT_EQ(count(frontEffectList), 1) << "the blast-off";
        EXPECT_EQ(count(backEffectList), 10) << "the fragments";
    }
}

// Character 1 is used so that a replacement built with character 0's kind or pictures would show.
TEST_F(PlayerSideDestruction, NewShipMatchesTheCharacter) {
    createPlayerProfile(1, 1);
    GameObject* s = launchPlayerShip(playerProfile[0].get(), playerList);
    shootDown(*s);
    ASSERT_EQ(ships(), 1);
    // The list is circular around its head, so prev is the last object linked. The lost ship may
    // still stand before it.
    GameObject* fresh = playerList->prev;
    EXPECT_EQ(fresh->kind, KindPlayerShip2);
    EXPECT_EQ(fresh->frames, entry(1));
    EXPECT_EQ(static_cast<PlayerShip*>(fresh)->auraFrames, entry(3));
    EXPECT_EQ(fresh->mode, ShipEntering);
}

TEST_F(PlayerSideDestruction, FireOnTheCountDownContinues) {
    createPlayerProfile(1, 0);
    PlayerProfile& p = *playerProfile[0];
    // The state after the last life is lost. The gauge values differ from the 100 a ship loss
    // would write, which shows that continuing restores lives, bombs and power but does not refill
    // the gauge.
    p.lives = -1, p.continues = 3, p.power = 3, p.optionPower = 1, p.bombs = 0, p.gauge = 40, p.gaugeMax = 150;
    auto* b = new Banner(p, entry(127), overlayList);
    // Set directly to skip the banner's earlier steps; fire is tested in this mode.
    b->mode = BannerCountDown;
    // A press begun in the count-down: fire up for a step, then down.
    updateList(overlayList);
    HeadlessGame::hold(FireKey);
    updateList(overlayList);
    EXPECT_EQ(p.continues, 2);
    EXPECT_EQ(p.lives, 2);
    EXPECT_EQ(p.power, 1);
    EXPECT_EQ(p.optionPower, 0);
    EXPECT_EQ(p.bombs, 3);
    EXPECT_EQ(p.gauge, 40) << "the gauge stays";
    EXPECT_EQ(p.gaugeMax, 150);
    ASSERT_EQ(count(playerList), 1);
    // The new ship flies on the same record, so what that record holds carries on.
    EXPECT_EQ(static_cast<PlayerShip*>(playerList->next)->profile, &p);
}

TEST_F(PlayerSideDestruction, GameOverBannerEndsTheGameThroughTheNameEntry) {
    createPlayerProfile(1, 0);
    PlayerProfile& p = *playerProfile[0];
    p.lives = 0, p.continues = 0;
    shootDown(*launchPlayerShip(&p, playerList));
    ASSERT_EQ(banners(KindBannerGameOver).size(), 1u);
    // The banner holds to step 96, then its end sends the game back.
    for (int i = 0; i < 95; ++i) updateList(overlayList);
    EXPECT_EQ(game.scene, Scene::Stage);
    // The 96th update ends the banner. The new scene is read after carryOutSceneRequest, which
    // carries out the change the banner asked for.
    updateList(overlayList);
    carryOutSceneRequest();
    EXPECT_EQ(game.scene, Scene::NameEntry) << "which goes on to the title";
    EXPECT_EQ(game.sceneFrame, -1) << "the name entry starts afresh on the next step";
    EXPECT_EQ(game.drawFrame, 0);
}

TEST_F(PlayerSideDestruction, GameOverKeepsThePictureOnTheScreenForTheTitle) {
    // A game with a display this time, for the surfaces.
    headless_.reset();
    // The base fixture's headless game has no display. It is released before this one is built,
    // because assigning to the pointer alone would construct the second while the first still
    // existed.
    HeadlessSetup setup;
    setup.display = HeadlessSetup::Display::Plain;
    headless_ = std::make_unique<HeadlessGame>(setup);
    ASSERT_TRUE(headless_->ok()) << headless_->error();
    game.scene = Scene::Stage;
    SurfacePtr screen = createWorkSurface(8, 8), work = createWorkSurface(8, 8);
    ASSERT_TRUE(screen && work);
    // Different colours on the two surfaces show which picture the work surface holds afterwards.
    screen->colorFill(nullptr, 0x1111);
    work->colorFill(nullptr, 0);
    // The game gets plain pointers while the local SurfacePtr objects keep ownership. They are set
    // back to null before the next assertion, which could leave the test early and destroy the
    // surfaces with the game still pointing at them.
    game.primary = screen.get();
    game.workSurface = work.get();
    auto* b = new Banner(KindBannerGameOver, nullptr, overlayList);
    b->mode = BannerHold;
    // One step short of the banner's end at 96, so a single update finishes it.
    b->age = 95;
    updateList(overlayList);
    carryOutSceneRequest();
    game.primary = game.workSurface = nullptr;
    EXPECT_EQ(game.scene, Scene::NameEntry);
    platform::LockedRect locked;
    ASSERT_EQ(work->lock(locked), platform::SurfaceOk);
    // The last pixel of the 8 x 8 surface, so a copy that stopped short of the far corner would
    // fail. It is read into a local because the row may be used only while the surface is locked.
    const uint16_t corner = locked.row(7)[7];
    work->unlock();
    EXPECT_EQ(corner, 0x1111) << "the title fades out from the last picture";
}

// The game could stall with no ship and no banner: player 1 lost the last
// life without continues and kept a record with negative lives, so when
// player 2's count-down ran out a profile was still there.
TEST_F(PlayerSideDestruction, TwoPlayersLastCountDownRunningOutEndsTheGame) {
    game.playerCount = 2;
    createPlayerProfile(1, 0);
    createPlayerProfile(2, 1);
    playerProfile[0]->lives = 0, playerProfile[0]->continues = 0;
    playerProfile[1]->lives = 0, playerProfile[1]->continues = 1;
    shootDown(*launchPlayerShip(playerProfile[0].get(), playerList));
    // Player 1 has neither lives nor continues, but player 2's one continue holds the game over
    // back.
    EXPECT_TRUE(banners(KindBannerGameOver).empty()) << "player 2 may still continue";
    shootDown(*launchPlayerShip(playerProfile[1].get(), playerList));
    ASSERT_EQ(banners(KindBannerContinue).size(), 1u);
    Banner* b = banners(KindBannerContinue)[0];
    b->mode = BannerCountDown;
    b->frame = 0;
    // Places the count-down at its very end, so the next update lets it run out.
    b->age = 91;
    updateList(overlayList);
    // Running out deletes player 2's record, while player 1's remains. Game over therefore cannot
    // wait for both slots to be empty.
    EXPECT_FALSE(playerProfile[1]);
    ASSERT_TRUE(playerProfile[0]) << "player 1's spent record stays";
    EXPECT_EQ(banners(KindBannerGameOver).size(), 1u);
}

// Enemies, upper enemies and spares lose 50 (60 to 10), while enemy shots lose 100 (150 to 50).
// The starting lives are above the damage, so the targets survive and the exact loss can be read.
TEST_F(PlayerSideDestruction, TheBombHurtsEveryListAndFlashes) {
    auto& enemy = *new Probe(enemyList, "enemy", nullptr, 256);
    auto& upper = *new Probe(upperEnemyList, "upper", nullptr, 280);
    auto& spare = *new Probe(spareList, "spare", nullptr, 300);
    auto& shot = *new Probe(enemyShotList, "shot", nullptr, 266);
    enemy.life = upper.life = spare.life = 60;
    shot.life = 150;
    auto& bomb = *new Probe(frontEffectList, "bomb", nullptr, 33);
    bomb.x = 200, bomb.y = 150;
    dispatchEvent(bomb, StateDying);
    EXPECT_EQ(enemy.life, 10);
    EXPECT_EQ(upper.life, 10);
    EXPECT_EQ(spare.life, 10);
    EXPECT_EQ(shot.life, 50);
    EXPECT_EQ(game.flashFrames, 10);
    EXPECT_EQ(plays(2), 1);
    ASSERT_EQ(count(playerShotList), 1);
    EXPECT_EQ(playerShotList->next->kind, KindBlast);
    EXPECT_EQ(playerShotList->next->x, 200);
    // Dispatching the event does not unlink the bomb, so it is counted with what it made.
    EXPECT_EQ(count(frontEffectList), 3) << "the bomb and its two explosions";
}

// Each source stands at (100, 50) and moves at (8, -4). The laser's mark appears 30 further on, at
// x 130; the spread flash leaves at (-2, -1), thrown back at a quarter of the speed; kinds 24 and
// 25 give their explosion (2, -2).
TEST_F(PlayerSideDestruction, ShotsAndMissilesLeaveTheirMarks) {
    struct Case {
        uint16_t kind;
        int sound;  // -1: none
        uint16_t made;
        float madeX;
        int front, back;
    };
    const Case cases[] = {
        {34, 15, EffectKindBurstImpact, 100, 1, 0}, {46, 15, EffectKindLaserImpact, 130, 1, 0},
        {50, 14, EffectKindSpreadFlash, 100, 1, 0}, {24, 7, KindExplosion, 100, 1, 10},
        {52, 7, KindExplosion, 100, 1, 10},         {25, 7, KindExplosionDerived, 100, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        clearObjectLists();
        auto& source = *new Probe(playerShotList, "shot", nullptr, c.kind);
        source.x = 100, source.y = 50, source.vx = 8, source.vy = -4;
        const int before = plays(c.sound);
        dispatchEvent(source, StateDying);
        EXPECT_EQ(plays(c.sound), before + 1);
        // Must stop the test on a mismatch: in an empty list next is the head itself, which is no
        // effect to inspect.
        ASSERT_EQ(count(frontEffectList), c.front);
        EXPECT_EQ(count(backEffectList), c.back);
        GameObject* made = frontEffectList->next;
        EXPECT_EQ(made->kind, c.made);
        if (c.kind == 50) {
            EXPECT_FLOAT_EQ(made->vx, -2);
            EXPECT_FLOAT_EQ(made->vy, -1);
        }
        if (c.kind == 24 || c.kind == 25) {
            EXPECT_FLOAT_EQ(made->vx, 2);
            EXPECT_FLOAT_EQ(made->vy, -2);
        } else {
            EXPECT_EQ(made->x, c.madeX);
        }
    }
}

TEST_F(PlayerSideDestruction, RapidShotSparksEveryTimeSoundsOnAFifth) {
    int sparks = 0, sounds = 0;
    Lcg lcg;
    for (int i = 0; i < 50; ++i) {
        auto& shot = *new Probe(playerShotList, "shot", nullptr, 16);
        const int before = plays(13);
        // The test's own generator follows the game's draw by draw. Each death takes three
        // numbers: the first decides the sound, and the other two must be skipped here or the next
        // prediction would be out of step.
        const bool due = lcg.next() % 5 == 0;
        lcg.next(), lcg.next();  // the spark's speed
        dispatchEvent(shot, StateDying);
        EXPECT_EQ(plays(13) - before, due ? 1 : 0);
        sounds += plays(13) - before;
        // Assigned, not added, because the list is never cleared and already holds the sparks of
        // earlier shots.
        sparks = count(frontEffectList);
    }
    EXPECT_EQ(sparks, 50);
    // Loose bounds that make sure both outcomes occurred, since the loop's comparison would also
    // hold if no sound were ever due.
    EXPECT_GT(sounds, 0);
    EXPECT_LT(sounds, 25);
}

TEST_F(PlayerSideDestruction, ItemCarrierDropsItsItem) {
    for (int32_t dropKind : {57, 62}) {
        clearObjectLists();
        // The first argument is the height, which the item takes over as y 120; x is set
        // separately below.
        auto* carrier = new ItemCarrier(120, dropKind, entry(7), enemyList, 2);
        carrier->x = 300;
        dispatchEvent(*carrier, StateDying);
        // Not an exact count, because the play counter is not reset between the two drop kinds.
        EXPECT_EQ(plays(1) > 0, true);
        EXPECT_EQ(count(frontEffectList), 1);
        // This total holds whatever the random draw, since the wreck is either two sparks and a
        // heavy piece or three sparks.
        EXPECT_EQ(count(backEffectList), 13) << "ten fragments and three wreck pieces";
        ASSERT_EQ(count(itemList), 1);
        auto* item = dynamic_cast<PowerUpItem*>(itemList->next);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->kind, dropKind);
        EXPECT_EQ(item->x, 300);
        EXPECT_EQ(item->y, 120);
        EXPECT_EQ(item->frames, entry(19));
    }
}

// The carrier's wreck set is chosen by the draw after its 30 fragment
// draws (vy, vx and the picture of each of ten).
TEST_F(PlayerSideDestruction, CarrierWreckSetByItsDraw) {
    struct Case {
        int32_t r;
        int sparks;
        float debrisVx, debrisVy;  // of the heavy piece, when there is one
        std::vector<int32_t> sparkFrames;
    };
    const Case cases[] = {
        {1, 2, -2, 0, {6, 8}},
        {2, 2, 1, -5, {6, 8}},
        {7, 3, 0, 0, {6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        clearObjectLists();
        // Burn numbers until the set's draw gives r.
        int burn = 0;
        // Finds how many numbers to discard so that the draw after the 30 fragment draws has
        // remainder r modulo 10. Each attempt restarts the sequence: with burn 4 it skips 34
        // numbers and tests the 35th.
        for (;; ++burn) {
            Lcg lcg;
            for (int i = 0; i < burn + 30; ++i) lcg.next();
            if (lcg.next() % 10 == c.r) break;
        }
        auto* carrier = new ItemCarrier(120, 53, entry(7), enemyList, 2);
        carrier->x = 300;
        // Done after the carrier is built and just before the event, so nothing drawn earlier can
        // shift the position worked out above.
        varnak::resetRand();
        for (int i = 0; i < burn; ++i) varnak::rand();
        dispatchEvent(*carrier, StateDying);
        std::vector<int32_t> sparkFrames;
        std::vector<Debris*> debris;
        for (GameObject* o : objects(backEffectList)) {
            if (o->kind == KindSpark) {
                sparkFrames.push_back(o->frame);
                EXPECT_EQ(o->frames, entry(7));
                EXPECT_FLOAT_EQ(static_cast<Spark*>(o)->gravity, 0.1f);
            }
            if (o->kind == KindDebris) debris.push_back(static_cast<Debris*>(o));
        }
        EXPECT_EQ(sparkFrames, c.sparkFrames);
        // The heavy piece comes with the two-spark sets; the three-spark set has none.
        ASSERT_EQ(debris.size(), c.sparks == 2 ? 1u : 0u);
        if (!debris.empty()) {
            EXPECT_EQ(debris[0]->frame, 9);
            EXPECT_EQ(debris[0]->vx, c.debrisVx);
            EXPECT_EQ(debris[0]->vy, c.debrisVy);
            EXPECT_FLOAT_EQ(debris[0]->gravity, 0.5f);
        }
        if (c.r == 1) {
            // The pop-up pieces fly up: vy from -10 to -8.
            for (GameObject* o : objects(backEffectList)) {
                if (o->kind == KindSpark) {
                    EXPECT_LE(o->vy, -8);
                }
            }
        }
    }
}

// A drop kind of 0 stands for no fixed choice. The draw is not steered here, so the check covers
// the range 53 to 62, both ends included.
TEST_F(PlayerSideDestruction, CarrierWithoutAKindDropsARandomOne) {
    auto* carrier = new ItemCarrier(120, 0, entry(7), enemyList, 2);
    dispatchEvent(*carrier, StateDying);
    ASSERT_EQ(count(itemList), 1);
    EXPECT_GE(itemList->next->kind, 53);
    EXPECT_LE(itemList->next->kind, 62);
}

TEST_F(PlayerSideDestruction, F5RaisesTheGameOverBannerOncePerGame) {
    // Paused, so the tick runs no stage step around the key.
    game.paused = 1;
    game.sceneFrame = 0;
    HeadlessGame::hold(platform::DikF5);
    frameTick();
    // A second tick with the key still held must not add another banner.
    frameTick();
    EXPECT_EQ(banners(KindBannerGameOver).size(), 1u);
    EXPECT_EQ(game.debugBannerShown, 1);
    EXPECT_EQ(banners(KindBannerGameOver)[0]->frames, entry(127));
}

TEST_F(PlayerSideDestruction, KindsWithoutABranchDoNothing) {
    auto& other = *new Probe(enemyList, "other", nullptr, 60);
    destroyPlayerSide(other, 60);
    // The kind is passed apart from the object, so a number other than the probe's own 60 can be
    // tried on the same probe.
    destroyPlayerSide(other, 71);
    EXPECT_EQ(totalPlays(), 0);
    // The probe itself accounts for the single object in enemyList; the other lists must stay
    // empty.
    for (GameObject* list : objectLists) EXPECT_EQ(count(list), list == enemyList ? 1 : 0);
}

}  // namespace
}  // namespace behaviours_test
