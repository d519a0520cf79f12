// The stage scene on the generated content: the folded panoramas, the
// scroll offsets, the motes and their random draws, the status panel, the
// stage start on the second drawn frame, pausing, and a scripted run from
// the title into the stage.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "PngReader.h"
#include "ProgramRun.h"
#include "GameFixture.h"
#include "TempDir.h"
#include "audio_input/Input.h"
#include "audio_input/Sound.h"
#include "behaviours/Banner.h"
#include "objects/BossParts.h"
#include "objects/GameObject.h"
#include "objects/Mote.h"
#include "objects/PlayerProfile.h"
#include "objects/PlayerShip.h"
#include "objects/Random.h"
#include "platform/headless.h"
#include "platform/screenshot.h"
#include "shell/Entry.h"
#include "shell/FrameTick.h"
#include "shell/FrameTimer.h"
#include "shell/HeadlessGame.h"
#include "shell/SceneFlow.h"
#include "shell/ScriptedRun.h"
#include "shell/StageScene.h"
#include "sprites/DrawSprite.h"
#include "sprites/SequenceFile.h"
#include "sprites/SpriteFrame.h"
#include "stage/ObjectPasses.h"
#include "state/GameState.h"

namespace {

namespace fs = std::filesystem;
using platform::Surface;
using platform::headless::Frame;

// The DirectInput code of the Esc key, in the same numbering as platform::DikF12, which step()
// also takes.
enum : uint8_t { Escape = 0x01 };

// The lists are rings through a head object that is not a member itself, so the walk starts at
// head->next and ends on coming back to head. An empty list, whose head points to itself, gives 0.
int count(GameObject* head, uint16_t kind) {
    int n = 0;
    for (GameObject* o = head->next; o != head; o = o->next) n += o->kind == kind;
    return n;
}
int count(GameObject* head) {
    int n = 0;
    for (GameObject* o = head->next; o != head; o = o->next) ++n;
    return n;
}

// The row stride is fixed at 640 and nothing is bounds-checked, so this fits full 640 x 480 frames
// with x and y inside them.
uint16_t at(const Frame& f, int x, int y) { return f.pixels[size_t(y) * 640 + size_t(x)]; }

// The generated content folder, copied, as the working directory; the game
// started in it with the stage's sprites loaded.
class StageScene : public ::testing::Test {
protected:
    // The content check comes before the copy so that an unbuilt content folder is reported by its
    // path instead of failing later in the loading. The copy lets a test write its own settings
    // and scripts without touching the generated folder.
    void SetUp() override {
        const fs::path content = VARNAK_GAME_DIR;
        ASSERT_TRUE(fs::exists(content / "sprite" / "stage1c.txt")) << "the content target builds " << content;
        fs::copy(content, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        start();
    }
    void TearDown() override { stop(); }
    // The order matters: the headless platform has to exist before createGame builds on it, and
    // the sequence file needs the created game. The ASSERT macros return from this function alone,
    // so a caller goes on after a failure here.
    void start() {
        HeadlessSetup setup;
        setup.display = HeadlessSetup::Display::None;
        headless_ = std::make_unique<HeadlessGame>(setup);
        ASSERT_TRUE(headless_->ok()) << headless_->error();
        frameTimer = FrameTimer(60, 60, 0, 0, 1);
        std::string error;
        ASSERT_EQ(createGame(error), 0) << error;
        ASSERT_EQ(loadSequenceFile("sprite\\stage1c.txt"), 1);
        // The tests read pictures straight out of these four entries, entry 3 being the status
        // panel, so a missing one should fail here and not as a null access later.
        for (int i = 0; i < 4; ++i) ASSERT_NE(surfaceTable[i], nullptr) << i;
        platform::headless::keepFrames(true);
    }
    // Input and sound are closed while the headless game they were opened under still exists; it
    // goes last. restartWith() runs this too, so it must leave things ready for another start().
    void stop() {
        closeInput();
        closeSound();
        headless_.reset();
    }
    // The game again, with this settings file.
    void restartWith(const std::string& settings) {
        // The file goes in between the two calls: the old game has ended and the new one has not
        // yet started, so the new game comes up with these settings.
        stop();
        TempDir::write("rigset.cfg", settings);
        start();
    }

    // Holds exactly these keys and runs loop iterations until one more
    // logic step has run; answers the frames presented meanwhile.
    const std::vector<Frame>& step(std::initializer_list<uint8_t> keys = {}) {
        // stepHolding wants a running flag, which no test here looks at. The result is a
        // reference, so a test that needs the frames after further steps copies the vector, as the
        // fade tests do.
        bool running = true;
        return stepHolding(keys, iterationStart_, running);
    }
    // As the selection leaves it: the profiles made, the loading step due.
    // The ships read the controls every step, which leaves the key state
    // that the pause key is read from; this does it for a stage without them.
    static void readControls(uint8_t key) {
        // The return value is dropped on purpose: the call is made for the key state it leaves
        // behind, with the key already down when it reads.
        platform::headless::setKey(key, true);
        inputButton(0, 1);
    }
    // Player 1 gets character 1 and player 2 character 0. This only makes the loading step due; a
    // test still has to call step() once to get to Scene::Stage, and a second time for the banner
    // and the ships.
    void toLoading(int players) {
        game.playerCount = players;
        createPlayerProfile(1, 1);
        if (players == 2) createPlayerProfile(2, 0);
        enterScene(Scene::Loading, true);
    }

    // Declared first and so destroyed last: the folder is still there while the other members are
    // torn down.
    TempDir dir;
    std::unique_ptr<HeadlessGame> headless_;
    uint32_t iterationStart_ = 0;
};

// A picture whose every pixel tells its column and row apart, with some
// pixels the colour key.
std::unique_ptr<Surface> codedPicture() {
    auto s = std::make_unique<Surface>(640, 480, platform::PixelLayout::Rgb565, platform::SurfaceKind::SystemMemory);
    s->setColorKey(0x07E0);
    // The plain values run from 1 to 0xFFFF, so none equals the 0 that the strip test uses as its
    // background. They repeat after 65535 pixels, which is 102 rows and 255 columns further on, so
    // a wrong column or a wrong band still shows up as a wrong value. Where (x + y) is a multiple
    // of 13 the pixel is the colour key, which spreads holes over all columns.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            s->pixels()[y * 640 + x] = (x + y) % 13 == 0 ? 0x07E0 : uint16_t((y * 640 + x) % 0xFFFF + 1);
    return s;
}

}  // namespace

TEST(BandStrip, EachOffsetShowsItsColumnsOfTheRightBands) {
    const auto picture = codedPicture();
    constexpr uint16_t Under = 0;  // shows where the key lets it through
    // One run of target columns: width columns from dstX on come from column srcX of the given
    // band.
    struct Piece {
        int dstX, srcX, band, width;
    };
    // The pieces follow from the offset: the band is offset / 640 and the first column offset %
    // 640. Offset 700 is band 1, column 60, which leaves 580 columns, and the missing 60 come from
    // the start of band 2. Offset 1900 is band 2, column 620, so after 20 columns the strip of
    // three bands wraps to band 0 at 1920.
    struct Case {
        const char* what;
        int firstRow, bandHeight, bands, offset, y;
        bool keyed;
        std::vector<Piece> pieces;
    } cases[] = {
        {"near layer at 700", 0, 160, 3, 700, 180, true, {{0, 60, 1, 580}, {580, 0, 2, 60}}},
        {"near layer at 1900 wraps to band 0", 0, 160, 3, 1900, 180, true, {{0, 620, 2, 20}, {20, 0, 0, 620}}},
        {"foreground at 0", 0, 120, 4, 0, 280, true, {{0, 0, 0, 640}}},
        {"foreground at 640", 0, 120, 4, 640, 280, true, {{0, 0, 1, 640}}},
        {"foreground at 1280", 0, 120, 4, 1280, 280, true, {{0, 0, 2, 640}}},
        {"foreground at 1920", 0, 120, 4, 1920, 280, true, {{0, 0, 3, 640}}},
        {"foreground at 2550", 0, 120, 4, 2550, 280, true, {{0, 630, 3, 10}, {10, 0, 0, 630}}},
        {"middle layer at 100, one band from row 180",
         180,
         160,
         1,
         100,
         180,
         false,
         {{0, 100, 0, 540}, {540, 0, 0, 100}}},
    };
    for (const Case& c : cases) {
        Surface target(640, 480, platform::PixelLayout::Rgb565, platform::SurfaceKind::SystemMemory);
        // One background value serves two checks: it shows through the keyed holes, and it must
        // survive in the rows above and below the strip.
        target.colorFill(nullptr, Under);
        drawBandStrip(&target, picture.get(), c.firstRow, c.bandHeight, c.bands, c.offset, c.y, c.keyed);
        int wrong = 0, covered = 0;
        // Mismatches are counted and judged once per case, as an expectation for each of up to
        // 102400 pixels would bury the message.
        for (const Piece& p : c.pieces) {
            covered += p.width;
            for (int row = 0; row < c.bandHeight; ++row)
                for (int i = 0; i < p.width; ++i) {
                    const uint16_t source = picture->pixel(p.srcX + i, c.firstRow + p.band * c.bandHeight + row);
                    // Without keying the key colour is copied like any other pixel, so the middle
                    // layer is expected to show 0x07E0 itself.
                    const uint16_t expected = c.keyed && source == 0x07E0 ? Under : source;
                    wrong += target.pixel(p.dstX + i, c.y + row) != expected;
                }
        }
        // This checks the table and not the drawing: pieces that left a gap would leave columns
        // unchecked.
        EXPECT_EQ(covered, 640) << c.what;
        EXPECT_EQ(wrong, 0) << c.what;
        // Nothing outside the strip's rows.
        EXPECT_EQ(target.pixel(0, c.y - 1), Under) << c.what;
        // The guard keeps the read inside the surface for a strip that ends at the bottom edge.
        // The strips listed here end at row 340 or 400.
        if (c.y + c.bandHeight < 480) {
            EXPECT_EQ(target.pixel(639, c.y + c.bandHeight), Under) << c.what;
        }
    }
}

TEST(BandStrip, AMissingPictureShowsBlackNotTheFramesBefore) {
    Surface target(640, 480, platform::PixelLayout::Rgb565, platform::SurfaceKind::SystemMemory);
    // White, so that black rows can only come from the call. The strip covers rows 280 to 399 (280
    // + 120 - 1), and the rows on both sides of it must stay white, even though the call asks for
    // keyed drawing.
    target.colorFill(nullptr, 0xFFFF);
    drawBandStrip(&target, nullptr, 0, 120, 4, 700, 280, true);
    EXPECT_EQ(target.pixel(0, 279), 0xFFFF);
    EXPECT_EQ(target.pixel(0, 280), 0);
    EXPECT_EQ(target.pixel(639, 399), 0);
    EXPECT_EQ(target.pixel(639, 400), 0xFFFF);
}

TEST_F(StageScene, ScrollOffsetsCountUpAndWrapAndTheFirstStepResetsThem) {
    // Leftovers from an earlier stage, all different. The step at scene frame 0 has to drop them
    // and then advance from 0, so scrollFar is 1 after it and not 301.
    game.scrollFar = 300;
    game.scrollMid = 301;
    game.scrollNear = 302;
    game.scrollFront = 303;
    // 5120 steps take all four offsets past their wrap: the front one wraps after 256 steps, the
    // middle after 320, the near after 480, and the far one, which moves once in five steps, after
    // 3200.
    for (int f = 0; f < 2 * 2560; ++f) {
        // stageScene is called directly here, without the frame loop, so the test has to supply
        // the scene frame itself.
        game.sceneFrame = f;
        stageScene(0);
        const int n = f + 1;
        // The far layer moves on frames divisible by 5: it is 1 for frames 0 to 4 and becomes 2 at
        // frame 5.
        ASSERT_EQ(game.scrollFar, (f / 5 + 1) % 640) << f;
        ASSERT_EQ(game.scrollMid, 2 * n % 640) << f;
        ASSERT_EQ(game.scrollNear, 4 * n % 1920) << f;
        ASSERT_EQ(game.scrollFront, 10 * n % 2560) << f;
        ASSERT_EQ(game.stageTime, n) << f;
    }
    // 5120 steps of 10 are 51200 pixels, exactly 20 rounds of 2560.
    EXPECT_EQ(game.scrollFront, 0);
}

TEST_F(StageScene, TheClockStandsWhileTheScriptHoldsIt) {
    for (int hold : {1, -1, 0}) {
        // Any value but 0 holds the clock, negative ones too. The comparison below adds 1 to the
        // expected time for hold 0 alone.
        game.scriptHold = hold;
        const int32_t before = game.stageTime;
        // Not frame 0, so that the reset done by the first step of a stage plays no part in the
        // result.
        game.sceneFrame = 1;
        stageScene(0);
        EXPECT_EQ(game.stageTime, before + (hold == 0)) << hold;
    }
}

TEST_F(StageScene, EachStepMakesTwoMotesDrawingYThenXThenTheirDriftAndLifetime) {
    // The generator is reset, read eight times and reset again, so the stage step draws the very
    // numbers kept in r. The second reset also puts the call count back, which is why exactly 8 is
    // expected afterwards.
    varnak::resetRand();
    int32_t r[8];
    for (int32_t& v : r) v = varnak::rand();
    varnak::resetRand();
    game.sceneFrame = 0;
    stageScene(0);
    EXPECT_EQ(varnak::randCallCount(), 8u);
    ASSERT_EQ(count(frontEffectList), 2);
    const GameObject* mote = frontEffectList->next;
    for (int m = 0; m < 2; ++m, mote = mote->next) {
        // Four draws belong to one mote: d[0] gives y, d[1] x, d[2] the upward drift and d[3] the
        // lifetime. The second mote takes r[4] to r[7]. Swapping two draws in the code would
        // change the whole later random sequence, not just these motes.
        const int32_t* d = r + 4 * m;
        EXPECT_EQ(mote->kind, KindMote);
        EXPECT_EQ(mote->frames, sequenceTable[60].get());
        // The product is made in double and narrowed once, as the exact comparison needs. The
        // drift runs from -0.2 to -2.0: a draw ending in 4 gives -0.2 * 5 = -1.0.
        const float vy = float(-0.2 * (d[2] % 10 + 1));
        EXPECT_EQ(mote->vx, 0.0f);
        EXPECT_EQ(mote->vy, vy) << m;
        // The lifetime runs from 30 to 149 steps.
        EXPECT_EQ(mote->life, d[3] % 120 + 30) << m;
        // The object step of the same logic step moved it once.
        EXPECT_EQ(mote->age, 1);
        EXPECT_EQ(mote->y, float(300 + d[0] % 100) + vy) << m;
        // The start column lies in 0 to 959, so a mote may begin right of the 640 wide screen. The
        // leftward move is part of the update and does not show in vx, which stays 0.
        EXPECT_EQ(mote->x, float(d[1] % 960) - (directionVx[1][2] + 4)) << m;
    }
}

TEST_F(StageScene, AMoteLivesOneStepBeyondItsLifetime) {
    // Constructing the mote with a list head is what links it into that list; there is no separate
    // call to add it, and the test does not delete it.
    Mote* mote = new Mote(100, 300, KindMote, sequenceTable[60].get(), frontEffectList);
    mote->life = 12;
    for (int s = 1; s <= 12; ++s) {
        updateList(frontEffectList);
        ASSERT_EQ(count(frontEffectList), 1) << s;
    }
    // Twelve updates leave a mote of lifetime 12 in the list and the thirteenth takes it out. From
    // here on the test looks at the list and no longer at the mote.
    updateList(frontEffectList);
    EXPECT_EQ(count(frontEffectList), 0);
}

TEST_F(StageScene, AMoteGlintsEveryFifthDrawAndIsHalfBlendedOverItsLastTenSteps) {
    // The expected pictures below are made with the software drawSprite, so the comparison makes
    // sense only while the game draws that way too.
    ASSERT_EQ(game.softwareSprites, 1);
    const SpriteFrame* base = &sequenceTable[60][0];
    // The glint is not an entry of its own in the sequence: it hangs on the base frame as its
    // derived frame.
    const SpriteFrame* glint = base->derived.get();
    ASSERT_NE(glint, nullptr);
    // What a draw leaves on a grey picture.
    auto drawn = [](const std::function<void(uint16_t*, int32_t)>& draw) {
        Surface target(640, 480, platform::PixelLayout::Rgb565, platform::SurfaceKind::SystemMemory);
        // A middle grey, so that a half blend differs from a plain draw for bright ink as well as
        // for dark.
        target.colorFill(nullptr, 0x8410);
        platform::LockedRect locked;
        target.lock(locked);
        // The lock gives the pitch in bytes, while the draw calls count in 16-bit pixels, hence
        // the division by 2.
        draw(locked.pixels, locked.pitch / 2);
        target.unlock();
        return std::vector<uint16_t>(target.pixels(), target.pixels() + 640 * 480);
    };
    auto sprite = [&](const SpriteFrame* f, uint32_t flags) {
        return drawn([&](uint16_t* px, int32_t pitch) { drawSprite(100, 100, f, px, pitch, flags, 1, 0, 0, 0); });
    };
    // These two guards give the comparisons below their meaning: if the glint looked like the base
    // frame, or the blended draw like the plain one, a wrong choice of frame or flag would pass
    // unseen.
    ASSERT_NE(sprite(base, 0xC00), sprite(glint, 0xC00));
    ASSERT_NE(sprite(base, 0xC00), sprite(base, 0xC01));
    // With a lifetime of 40 the blend starts at age 30: age 29 is still plain, 30 and 39 are
    // blended. The draw that brings the count to a multiple of 5 shows the glint, so a count of 4
    // before the draw gives it and 5 does not. From 65535 the 16-bit count wraps to 0, which is a
    // multiple of 5; an unwrapped 65536 would not be.
    struct Case {
        int32_t age;
        uint16_t drawCount;  // before the draw
        const SpriteFrame* shown;
        uint32_t flags;
    } cases[] = {
        {0, 0, base, 0xC00},  {0, 4, glint, 0xC00}, {0, 5, base, 0xC00},    {29, 9, glint, 0xC00},
        {29, 0, base, 0xC00}, {30, 0, base, 0xC01}, {39, 14, glint, 0xC01}, {5, 65535, glint, 0xC00},
    };
    Mote* mote = new Mote(100, 100, KindMote, sequenceTable[60].get(), frontEffectList);
    mote->life = 40;
    for (const Case& c : cases) {
        // Both values are set afresh for each case, since drawing moves the draw count on.
        mote->age = c.age;
        mote->drawCount = c.drawCount;
        EXPECT_EQ(drawn([&](uint16_t* px, int32_t pitch) { mote->draw(px, pitch); }), sprite(c.shown, c.flags))
            << "age " << c.age << ", draw " << c.drawCount + 1;
    }
}

TEST_F(StageScene, TheStatusPanelShowsEachPlayersNumbersAndGauges) {
    Surface* panel = surfaceTable[3].get();
    Surface* glyphs = game.numberImage;
    const uint16_t key = glyphs->colorKey();
    Surface target(640, 480, platform::PixelLayout::Rgb565, platform::SurfaceKind::SystemMemory);
    // Each digit of text at (x + 14 i, y): the glyph's ink over the panel.
    auto shows = [&](int x, int y, const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) {
            const platform::Rect& g = game.digitRects[text[i] - '0'];
            int ink = 0;
            for (int row = 0; row < 26; ++row)
                for (int col = 0; col < 14; ++col) {
                    const uint16_t p = glyphs->pixel(g.left + col, row);
                    // Key pixels are skipped and not compared with the panel, so this proves the
                    // ink of the digit and says nothing of what lies between its strokes.
                    if (p == key) continue;
                    ++ink;
                    if (target.pixel(x + 14 * int(i) + col, y + row) != p) return false;
                }
            // A glyph without ink would match anything, so it counts as a failure.
            if (ink == 0) return false;
        }
        return true;
    };
    // width pixels of the bar in rows top.. of the number picture at (x, 443).
    auto bar = [&](int x, int top, int width) {
        for (int row = 0; row < 12; ++row)
            for (int col = 0; col < width; ++col)
                if (target.pixel(x + col, 443 + row) != glyphs->pixel(col, top + row)) return false;
        return true;
    };
    // The bare panel at column x of the bar rows.
    auto panelAt = [&](int x) {
        for (int row = 0; row < 12; ++row)
            if (target.pixel(x, 443 + row) != panel->pixel(x, 43 + row)) return false;
        return true;
    };
    auto untouched = [&](int fromX) {
        for (int y = 400; y < 480; ++y)
            for (int x = fromX; x < 640; ++x)
                if (target.pixel(x, y) != panel->pixel(x, y - 400)) return false;
        return true;
    };

    createPlayerProfile(1, 0);
    game.playerCount = 1;
    drawStatus(&target);
    // The positions hang on the right edge P of the player's half, 320 here and 640 for player 2:
    // score at P - 146, lives at P - 148, bombs at P - 48 and the gauge at P - 150.
    EXPECT_TRUE(shows(174, 400, "0000000000")) << "score 0: ten zeros at P - 146";
    EXPECT_TRUE(shows(172, 454, "02")) << "lives";
    EXPECT_TRUE(shows(272, 454, "003")) << "bombs";
    EXPECT_TRUE(bar(170, 38, 75)) << "a full gauge of 100 is 75 pixels in the ready colour";
    EXPECT_TRUE(panelAt(170 + 75));
    EXPECT_TRUE(untouched(320)) << "one player: player 2's half is the bare panel";

    // The bar is three quarters of the gauge, rounded down: 59 gives 44.25 and so 44 pixels, 55
    // gives 41, and 60 gives 45. From 60 on the ready bar at row 38 is used in place of the
    // charging bar at row 26. The row with gauge 0 has no bar to compare and relies on the limit
    // bar check.
    struct Gauge {
        int32_t character, gauge, gaugeMax;
        int top, width;  // of the gauge bar
    } gauges[] = {
        {0, 60, 100, 38, 45},  // ready at 60 for both ships
        {0, 59, 100, 26, 44}, {1, 60, 100, 38, 45}, {1, 55, 100, 26, 41}, {0, 0, 100, 26, 0},
    };
    for (const Gauge& g : gauges) {
        // A new profile for each row of the table, so nothing of the row before remains in it.
        createPlayerProfile(1, g.character);
        playerProfile[0]->gauge = g.gauge;
        playerProfile[0]->gaugeMax = g.gaugeMax;
        drawStatus(&target);
        EXPECT_TRUE(bar(170, g.top, g.width)) << g.character << " " << g.gauge;
        // The limit bar shows right of the gauge up to 75.
        for (int row = 0; row < 12; ++row)
            EXPECT_EQ(target.pixel(170 + 74, 443 + row), glyphs->pixel(74, 50 + row)) << g.gauge;
    }

    createPlayerProfile(1, 0);
    createPlayerProfile(2, 1);
    game.playerCount = 2;
    // Values out of the usual range, all on player 2: a negative score, a bomb count too long for
    // its three digits, and a negative gauge below a limit of 40, whose bar is 40 * 75 / 100 = 30
    // pixels.
    playerProfile[1]->score = -7;
    playerProfile[1]->lives = 9;
    playerProfile[1]->bombs = 1234;
    playerProfile[1]->gauge = -20;
    playerProfile[1]->gaugeMax = 40;
    drawStatus(&target);
    EXPECT_TRUE(shows(494, 400, "0000000000")) << "P = 640; a negative score shows zeros";
    EXPECT_TRUE(shows(492, 454, "09"));
    EXPECT_TRUE(shows(592, 454, "123")) << "a longer value shows its first digits";
    EXPECT_TRUE(bar(490, 50, 30)) << "only the limit bar of 40: no gauge bar for a negative gauge";
    EXPECT_TRUE(panelAt(490 + 30));
}

TEST_F(StageScene, DrawNumberPadsWithZerosAndShowsLongValuesByTheirFirstDigits) {
    Surface target(640, 480, platform::PixelLayout::Rgb565, platform::SurfaceKind::SystemMemory);
    Surface* glyphs = game.numberImage;
    // The cases cover padding, a negative value shown as zeros, a value cut to its leading digits,
    // and the largest int32_t, which just fills ten places.
    struct Case {
        int32_t value, digits;
        const char* shown;
    } cases[] = {{0, 10, "0000000000"},          {-5, 3, "000"}, {42, 5, "00042"}, {123456, 3, "123"},
                 {2147483647, 10, "2147483647"}, {7, 1, "7"}};
    for (const Case& c : cases) {
        target.colorFill(nullptr, 0x1234);
        drawNumber(&target, 100, 200, c.value, c.digits);
        std::string seen;
        // The text is read back from the pixels by trying all ten glyphs at each place. Each match
        // adds a character, so a place that matches no glyph, or two of them, makes the string the
        // wrong length and the comparison fails.
        for (int i = 0; i < c.digits; ++i) {
            // The digit whose ink matches at this place.
            for (int d = 0; d < 10; ++d) {
                const platform::Rect& g = game.digitRects[d];
                bool match = true;
                for (int row = 0; row < 26 && match; ++row)
                    for (int col = 0; col < 14 && match; ++col) {
                        const uint16_t p = glyphs->pixel(g.left + col, row);
                        // Key pixels must show the background here, which makes the match strict:
                        // a glyph whose ink is merely part of another one's does not pass.
                        const uint16_t expected = p == glyphs->colorKey() ? 0x1234 : p;
                        // Columns 14 and 15 are the next digit's.
                        match = target.pixel(100 + 14 * i + col, 200 + row) == expected;
                    }
                if (match) seen += char('0' + d);
            }
        }
        EXPECT_EQ(seen, c.shown) << c.value;
        // Glyphs are wider than the 14 pixel step, so the last digit may still have ink in its
        // columns 14 and 15. Column 16, which is 2 past the last step, is the first that has to be
        // untouched.
        EXPECT_EQ(target.pixel(100 + 14 * c.digits + 2, 210), 0x1234) << "nothing right of the last digit";
    }
}

TEST_F(StageScene, TheSecondDrawnFrameFadesInAndStartsTheBannerAndTheShips) {
    // What the ship function makes for each player, counted on a list of
    // the test's own.
    int ships = 0;
    {
        toLoading(2);
        // A bare GameObject serves as the head of a private list, so the ships can be counted
        // without knowing how many objects make up one. The profiles must exist first, which is
        // why toLoading(2) comes before it.
        GameObject scratch;
        for (auto& p : playerProfile) launchPlayerShip(p.get(), &scratch);
        ships = count(&scratch);
        // The list is emptied while its head still exists, and the generator is then reset so that
        // these trial ships leave the random sequence of the real stage as it was.
        clearList(&scratch);
        varnak::resetRand();
    }
    const std::vector<Frame>& loading = step();
    ASSERT_EQ(game.scene, Scene::Stage);
    ASSERT_FALSE(loading.empty());
    EXPECT_EQ(game.drawFrame, 1) << "the loading step was the stage's first drawn frame";
    EXPECT_EQ(count(overlayList), 0);
    EXPECT_EQ(count(playerList), 0);

    // A copy, because start is still read after many checks and the vector behind step() belongs
    // to the frame keeping.
    const std::vector<Frame> start = step();
    EXPECT_EQ(game.paused, 0);
    EXPECT_EQ(game.pauseArmed, 1);
    // The 33 cross-fade frames from the loading screen, then the tick's own.
    ASSERT_EQ(start.size(), 33u + 1u);
    // The loading picture sits with its corner at screen (195, 90), so its pixel (100, 100) is
    // seen at (295, 190). The first fade frame must still show it unmixed.
    const uint16_t loadingPixel = game.loadingImage->pixel(100, 100);
    EXPECT_EQ(at(start[0], 295, 190), loadingPixel);
    EXPECT_EQ(at(start[0], 100, 440), 0) << "black around the loading picture";
    // The fade has to end on the picture that follows it, or the screen would jump. A grid of
    // every seventh row and fifth column is enough to see that.
    for (int y = 16; y < 480; y += 7)
        for (int x = 0; x < 640; x += 5) ASSERT_EQ(at(start[32], x, y), at(start[33], x, y)) << x << "," << y;
    EXPECT_EQ(at(start[33], 5, 420), surfaceTable[3]->pixel(5, 20)) << "the stage with its panel";
    // The stage-start banner, then the ships the function made.
    ASSERT_EQ(count(overlayList), 1);
    const GameObject* banner = overlayList->next;
    EXPECT_EQ(banner->kind, KindBannerStageStart);
    EXPECT_EQ(banner->frame, 12);
    EXPECT_EQ(banner->frames, sequenceTable[127].get());
    EXPECT_EQ(banner->x, 320.0f);
    EXPECT_EQ(banner->y, 160.0f);
    EXPECT_EQ(count(playerList), ships);

    // Later frames start nothing more.
    for (int s = 0; s < 40; ++s) step();
    EXPECT_EQ(count(overlayList), 1);
    EXPECT_EQ(count(playerList), ships);
}

namespace {

// The pictures in folder that are not in `known`, which then holds them all.
std::vector<std::string> newPictures(const fs::path& folder, std::vector<std::string>& known) {
    std::vector<std::string> fresh;
    // With the error code a folder that does not exist yet gives an empty walk instead of an
    // exception. That is the normal state until the first picture is saved.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string path = entry.path().string();
        if (std::find(known.begin(), known.end(), path) == known.end()) fresh.push_back(path);
    }
    // New names go to the end, so known keeps the pictures in the order in which they were found,
    // and the message check can rely on known[0] being the earlier one.
    known.insert(known.end(), fresh.begin(), fresh.end());
    return fresh;
}

// The number of pixels in which the PNG file differs from the frame; -1 when
// it cannot be read or has another size.
long pictureDiffers(const std::string& path, const Frame& frame) {
    RgbPicture picture;
    std::string error;
    if (!readPng(path, picture, error)) return -1;
    // The frame is turned into RGB from its own pixel layout before the comparison, as the PNG
    // holds RGB. Callers that expect a difference test for more than 0, so the -1 of an unreadable
    // file fails them as well.
    return differingPixels(picture, rgbOf(frame.pixels, frame.width, frame.height, frame.layout));
}

}  // namespace

TEST_F(StageScene, F12SavesTheFrameJustShownOncePerPressInAFadeAsInTheStage) {
    const fs::path pictures = dir.path() / "pictures" / "Varnak";
    platform::setScreenshotFolders({pictures.string()});
    std::vector<std::string> known;
    toLoading(1);
    step();
    // Capturing starts before the first press, so both messages are caught; they are read in one
    // go at the end.
    testing::internal::CaptureStderr();
    // The stage's second drawn frame fades in: many frames in one step.
    const std::vector<Frame> fade = step({platform::DikF12});
    ASSERT_GT(fade.size(), 2u);
    std::vector<std::string> saved = newPictures(pictures, known);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(pictureDiffers(saved[0], fade[0]), 0) << "the first frame shown after the press";
    EXPECT_GT(pictureDiffers(saved[0], fade.back()), 0);

    // step() holds exactly the keys it is given, so the key has stayed down since the step before
    // and this is no new press. The five empty steps further on release it.
    step({platform::DikF12});
    EXPECT_TRUE(newPictures(pictures, known).empty()) << "a held key is one press";
    for (int s = 0; s < 5; ++s) step();
    // The frame is copied, as the next step presents others. It shows that the picture saved is
    // the one shown after the press and not the one already on the screen.
    const Frame before = step().back();
    const std::vector<Frame> shown = step({platform::DikF12});
    ASSERT_EQ(shown.size(), 1u);
    saved = newPictures(pictures, known);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(pictureDiffers(saved[0], shown[0]), 0);
    EXPECT_GT(pictureDiffers(saved[0], before), 0) << "the stage moved on between the two";
    const std::vector<std::string> said = lines(testing::internal::GetCapturedStderr());
    EXPECT_EQ(said, (std::vector<std::string>{"varnak: screenshot saved to " + known[0],
                                              "varnak: screenshot saved to " + known[1]}));
    // The folder setting lies outside the fixture and would outlast this test, so it is cleared.
    platform::setScreenshotFolders({});
}

TEST_F(StageScene, TheScriptRunsOnTheStageClockFromTheFirstStepToTheEnding) {
    // The first number of a record is its stage time: the first one is due at time 1, which is the
    // first stage step, and the second at time 30.
    TempDir::write("stage1script.txt", "1 700 100 1\n30 902\n");
    toLoading(1);
    step();
    ASSERT_EQ(game.scene, Scene::Stage);
    step();
    EXPECT_EQ(game.stageTime, 1);
    EXPECT_EQ(count(enemyList, 256), 1) << "the first record runs at the first stage step";
    // Starts at 1 for the stage step already run above. The limit of 100 keeps a script that does
    // not end the stage from looping for ever.
    int steps = 1;
    while (game.scene == Scene::Stage && steps < 100) {
        step();
        ++steps;
    }
    EXPECT_EQ(game.scene, Scene::Ending);
    EXPECT_EQ(steps, 30) << "902 at stage time 30";
    EXPECT_EQ(game.stageTime, 30);
    step();
    EXPECT_EQ(game.scene, Scene::Ending) << "the ending scene took over";
}

// The boss on the real sprites: each part logs its frame 3 width, and the
// stage draws every part alive, dying and as a wreck, the open head too.
TEST_F(StageScene, TheBossComesWithTheScriptAndIsDrawnThroughItsWrecks) {
    TempDir::write("stage1script.txt", "100\n0 999 1\n");
    toLoading(1);
    step();
    ASSERT_EQ(game.scene, Scene::Stage);
    step();
    // One core and one arm, in two different lists. The other four parts are picked up by type
    // below.
    ASSERT_EQ(count(enemyList, KindBossCore) + count(upperEnemyList, KindBossArm), 2);
    std::string widths;
    for (int entry : {48, 49, 49, 50, 51, 52}) widths += std::to_string(sequenceTable[entry][3].width) + " ";
    // The log is written through a buffered stdio file, so without the flush the text may not be
    // in log.txt yet when it is read.
    std::fflush(game.logFile);
    EXPECT_NE(TempDir::read("log.txt").find(widths), std::string::npos) << widths;

    std::vector<BossPart*> parts;
    // The parts are spread over two lists that may hold other objects too; the cast keeps the boss
    // parts and passes over the rest.
    for (GameObject* head : {enemyList, upperEnemyList})
        for (GameObject* o = head->next; o != head; o = o->next)
            if (auto* p = dynamic_cast<BossPart*>(o)) parts.push_back(p);
    ASSERT_EQ(parts.size(), 6u);
    for (int s = 0; s < 200; ++s) step();
    BossPart* headPart = nullptr;
    for (BossPart* p : parts) {
        if (p->kind == KindBossHead) headPart = p;
        // The joints and the head are not destroyed here. The head is kept aside, because it opens
        // once the other parts are wrecks.
        if (p->kind == KindBossJoint || p->kind == KindBossHead) continue;
        // Life is set straight to 0 instead of being shot down. The part must reach its wreck
        // state within 40 steps, and each of these steps has to present a frame, so the dying
        // pictures are drawn on the way. The part stays in its list as a wreck, so p can still be
        // read.
        p->life = 0;
        for (int s = 0; s < 40; ++s) ASSERT_FALSE(step().empty());
        EXPECT_EQ(p->state, StateWreck) << p->kind;
    }
    ASSERT_NE(headPart, nullptr);
    EXPECT_EQ(headPart->grace, 0) << "the head opens";
    // A long run with the wrecks and the open head on the screen; the stage must not end by itself
    // while the boss is there.
    for (int s = 0; s < 600; ++s) ASSERT_FALSE(step().empty());
    EXPECT_EQ(game.scene, Scene::Stage) << "held by the boss";
}

TEST_F(StageScene, TheStageStartBannerZoomsHoldsOnScreenFadesAndEnds) {
    toLoading(1);
    step();
    step();
    ASSERT_EQ(count(overlayList, KindBannerStageStart), 1);
    Banner* banner = static_cast<Banner*>(overlayList->next);
    // Created at the drawing: updated from the next logic step on.
    std::vector<int> modes;
    // The banner is made during the drawing of the step before, so its age equals the number of
    // steps in this loop. The zoom grows by 8 x 1.5 a step to 256 x 48 at age 32, the hold lasts
    // from 33 to 95 and the fade from 96 to 129.
    for (int age = 1; age <= 130; ++age) {
        step();
        // At age 130 the banner has been removed, so the pointer must not be read again; the loop
        // leaves before the checks.
        if (age == 130) break;
        ASSERT_EQ(banner->age, age);
        // A mode is noted when it changes, so the list also shows that the banner does not return
        // to an earlier one.
        if (modes.empty() || modes.back() != banner->mode) modes.push_back(banner->mode);
        if (age <= 32) {
            EXPECT_EQ(banner->zoomWidth, float(age * 8)) << age;
            EXPECT_EQ(banner->zoomHeight, float(age * 1.5)) << age;
        }
        if (age == 32) {
            EXPECT_EQ(banner->mode, BannerZoomIn);
        } else if (age == 33) {
            EXPECT_EQ(banner->mode, BannerHold);
        } else if (age == 95) {
            EXPECT_EQ(banner->mode, BannerHold);
        } else if (age == 96) {
            EXPECT_EQ(banner->mode, BannerFadeOut);
        }
        EXPECT_NE(banner->state, StateDying) << "only the game-over banner ends the game";
    }
    EXPECT_EQ(modes, (std::vector<int>{BannerZoomIn, BannerHold, BannerFadeOut}));
    EXPECT_EQ(count(overlayList), 0) << "removed at age 130";
}

TEST_F(StageScene, TheHeldBannerIsOnScreenInEveryRenderPath) {
    struct Path {
        const char* what;
        const char* settings;
        int32_t composeInWorkSurface;
    } paths[] = {
        {"software, composed in the work surface", "4130 1 1 0 0 ", 1},
        {"software, straight into the back buffer (No FX)", "4114 1 1 0 0 ", 0},
        {"DirectDraw blits", "8210 1 1 0 0 ", 0},
        {"Direct3D", "32802 1 1 0 0 ", 0},
    };
    for (const Path& path : paths) {
        // The render path is chosen when the game starts, so each setting needs a restart. The
        // check that follows makes sure the setting took effect before the picture is judged by
        // it.
        restartWith(path.settings);
        ASSERT_EQ(game.composeInWorkSurface, path.composeInWorkSurface) << path.what;
        toLoading(1);
        std::vector<Frame> held;
        // One step for the loading, one that makes the banner, and 60 more bring it to age 60,
        // well inside its hold from 33 to 95, when it is drawn without zoom or blend.
        for (int s = 0; s < 2 + 60; ++s) {
            const std::vector<Frame>& frames = step();
            // A step may present nothing, so the last frames that did come are kept, as a copy
            // that outlives the next step.
            if (!frames.empty()) held = frames;
        }
        ASSERT_EQ(count(overlayList, KindBannerStageStart), 1) << path.what;
        ASSERT_EQ(overlayList->next->mode, BannerHold) << path.what;
        ASSERT_FALSE(held.empty()) << path.what;
        // The row through its centre, (320, 160), drawn plain.
        const SpriteFrame& f = sequenceTable[127][12];
        ASSERT_TRUE(f.surface && f.sourceRect) << path.what;
        // The sprite is centred on the banner's position, so its left edge lies half its width
        // before 320, and its middle row, sourceRect->top + height / 2, falls on screen row 160.
        const int left = 320 - f.width / 2, row = 160;
        int ink = 0, wrong = 0;
        for (int col = 0; col < f.width; ++col) {
            const uint16_t p = f.surface->pixel(f.sourceRect->left + col, f.sourceRect->top + f.height / 2);
            if (p == f.surface->colorKey()) continue;
            ++ink;
            wrong += at(held.back(), left + col, row) != p;
        }
        // Without a fair number of ink pixels the check for wrong ones would pass on an empty row.
        EXPECT_GT(ink, 50) << path.what;
        EXPECT_EQ(wrong, 0) << path.what;
        // The panel and the foreground strip still cover the objects.
        EXPECT_EQ(at(held.back(), 5, 420), surfaceTable[3]->pixel(5, 20)) << path.what;
    }
}

TEST_F(StageScene, PausingFreezesScrollsAndSpawns) {
    toLoading(1);
    for (int s = 0; s < 10; ++s) step();
    // The key has to be down in the state left by the controls before the step that looks for the
    // pause key, so this comes first and the step then keeps holding it.
    readControls(Escape);
    step({Escape});
    ASSERT_EQ(game.paused, 1);
    // The values are taken after the step that paused, so any later change would come from a
    // paused step.
    const int32_t far = game.scrollFar, mid = game.scrollMid, near = game.scrollNear, front = game.scrollFront;
    const uint32_t draws = varnak::randCallCount();
    const int motes = count(frontEffectList);
    const int32_t time = game.stageTime, frame = game.sceneFrame, drawn = game.drawFrame;
    // These steps hold no key, which also releases Esc, so that the next one counts as a new
    // press.
    for (int s = 0; s < 20; ++s) step();
    EXPECT_EQ(game.scrollFar, far);
    EXPECT_EQ(game.scrollMid, mid);
    EXPECT_EQ(game.scrollNear, near);
    EXPECT_EQ(game.scrollFront, front);
    EXPECT_EQ(varnak::randCallCount(), draws);
    EXPECT_EQ(count(frontEffectList), motes);
    EXPECT_EQ(game.stageTime, time);
    EXPECT_EQ(game.sceneFrame, frame);
    EXPECT_GT(game.drawFrame, drawn) << "the paused stage is still drawn";
    // The next press resumes, and the step of that tick runs: the motes
    // draw their eight numbers again.
    step({Escape});
    EXPECT_EQ(game.paused, 0);
    EXPECT_EQ(game.scrollFront, (front + 10) % 2560);
    // At least eight and not exactly eight, since other objects may draw numbers in the same step.
    EXPECT_GE(varnak::randCallCount(), draws + 8);
}

namespace {


// The number after "key": in a trace line.
long long field(const std::string& line, const std::string& key) {
    const size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return -1;
    return std::stoll(line.substr(at + key.size() + 3));
}

}  // namespace

TEST(ScriptedStage, ATraceWithObjectsShowsTheStageItsMotesAndTheBanner) {
    TempDir dir;
    fs::copy(VARNAK_GAME_DIR, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // One-player game with the first ship.
    TempDir::write("stage.keys", "0 Enter\n1\n40 Enter\n41\n80 Enter\n81\n");
    const RunResult r =
        runGame("--headless --steps 120 --keys stage.keys --trace trace.jsonl --trace-objects --capture frames");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> trace = lines(TempDir::read("trace.jsonl"));
    ASSERT_EQ(trace.size(), 120u);
    size_t first = 0;
    while (first < trace.size() && field(trace[first], "scene") != 5) ++first;
    ASSERT_LT(first + 3, trace.size());
    EXPECT_EQ(trace[first].find("\"objects\":[]"), trace[first].find("\"objects\":")) << trace[first];
    for (size_t i = first + 1; i < trace.size(); ++i) {
        const std::string& line = trace[i];
        ASSERT_EQ(field(line, "scene"), 5) << line;
        // Two motes per stage step, four draws each, besides what the
        // other objects draw.
        EXPECT_GE(field(line, "rand") - field(trace[i - 1], "rand"), 8) << i;
        EXPECT_NE(line.find("{\"list\":\"frontEffectList\",\"kind\":20,\"x\":"), std::string::npos) << i;
    }
    // The first stage line is the loading step, the next one makes the banner, and two updates
    // later its age is 2.
    const std::string& later = trace[first + 3];
    const size_t banner = later.find(
        "{\"list\":\"overlayList\",\"kind\":71,\"x\":320,\"y\":160,\"vx\":0,\"vy\":0,"
        "\"life\":99999,\"state\":1,\"mode\":0,\"frame\":12,\"age\":2,\"grace\":2}");
    EXPECT_NE(banner, std::string::npos) << later;
    EXPECT_GT(banner, later.find("frontEffectList")) << "lists in their creation order";
    EXPECT_GT(later.find("\"objects\":["), later.find("\"profiles\":[")) << later;
    EXPECT_TRUE(fs::exists("frames/frame-000001.png"));

    // Without the option the lines stay small.
    ASSERT_EQ(runGame("--headless --steps 120 --keys stage.keys --trace small.jsonl").status, 0);
    const std::vector<std::string> small = lines(TempDir::read("small.jsonl"));
    ASSERT_EQ(small.size(), 120u);
    EXPECT_EQ(small.back().find("objects"), std::string::npos);
    EXPECT_EQ(field(small.back(), "rand"), field(trace.back(), "rand"));
}

TEST(ScriptedStage, F12InEverySceneSavesAPictureAndLeavesTheGameAsItWas) {
    TempDir dir;
    fs::copy(VARNAK_GAME_DIR, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The title, its fade into the selection, the selection, the stage's
    // fade-in, the stage, the paused stage, and with fire held.
    const std::string keys =
        "0 Enter\n1\n5 {F}\n6\n40 Enter\n41 {F}\n42\n60 {F}\n61\n80 Enter\n81 {F}\n82\n100 {F}\n101\n"
        "200 Escape\n203\n210 {F}\n211\n220 Escape\n223\n240 {F} V\n241 V\n";
    // Both key files come from one text, so they have the same steps and differ in F12 alone. With
    // an empty press a line such as the one for step 5 holds no key, and the one for step 240
    // holds V.
    auto with = [&](const std::string& press) {
        std::string text = keys;
        for (size_t at; (at = text.find("{F}")) != std::string::npos;) text.replace(at, 3, press);
        return text;
    };
    TempDir::write("plain.keys", with(""));
    TempDir::write("f12.keys", with("F12"));
    // The home and picture folders point into the test's own folder, so no screenshot lands in
    // those of the person running the test.
    const std::string home = "HOME=" + dir.path().string() + " XDG_PICTURES_DIR=" + (dir.path() / "shots").string();
    const RunResult plain =
        runGame("--headless --steps 250 --keys plain.keys --trace plain.jsonl --record plain.vrp", home, true);
    const RunResult shots =
        runGame("--headless --steps 250 --keys f12.keys --trace f12.jsonl --record f12.vrp", home, true);
    ASSERT_EQ(plain.status, 0) << plain.output;
    ASSERT_EQ(shots.status, 0) << shots.output;
    EXPECT_EQ(plain.output, "");
    EXPECT_EQ(TempDir::read("f12.jsonl"), TempDir::read("plain.jsonl")) << "no step taken, nothing of the game changed";
    // F12 is no game input: the replay is the plain game's, and it verifies.
    EXPECT_EQ(TempDir::read("f12.vrp"), TempDir::read("plain.vrp"));
    const RunResult replayed = runGame("--headless --replay f12.vrp --verify", home);
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_EQ(replayed.output, "replay verified: 250 steps\n");

    // Line n of the trace is the state after step n + 1, the step F12 is
    // held in from step n on.
    const std::vector<std::string> trace = lines(TempDir::read("f12.jsonl"));
    ASSERT_EQ(trace.size(), 250u);
    std::vector<long long> scenes;
    // These are four of the steps with F12, outside the fades, and they confirm that the presses
    // really fell into the title, the selection, the stage and the pause.
    for (int step : {5, 60, 100, 210}) scenes.push_back(field(trace[size_t(step)], "scene"));
    EXPECT_EQ(scenes, (std::vector<long long>{Scene::Title, Scene::SelectOne, Scene::Stage, Scene::Stage}));
    EXPECT_EQ(field(trace[210], "paused"), 1);

    const std::string prefix = "varnak: screenshot saved to ";
    const std::string folder = (dir.path() / "shots" / "Varnak").string() + "/";
    const std::vector<std::string> said = lines(shots.output);
    // One message for each press, at steps 5, 41, 60, 81, 100, 210 and 240.
    ASSERT_EQ(said.size(), 7u) << shots.output;
    for (const std::string& line : said) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a test for the prefix.
        ASSERT_EQ(line.rfind(prefix + folder + "varnak-", 0), 0u) << line;
        EXPECT_TRUE(fs::exists(line.substr(prefix.size()))) << line;
    }
    // Seven files for seven messages: no picture has overwritten another under the same name.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 7);
}

// The option is turned down with status 2 and a message naming what it needs, instead of being
// ignored.
TEST(ScriptedStage, TraceObjectsWithoutATraceIsRefused) {
    const RunResult r = runGame("--headless --steps 1 --trace-objects");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("--trace-objects needs --trace"), std::string::npos) << r.output;
}
