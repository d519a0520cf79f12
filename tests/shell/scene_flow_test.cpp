// The scenes before the stage, walked through the real start-up and frame
// tick on the virtual clock with held keys, checked in the presented frames.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <initializer_list>
#include <string>
#include <vector>

#include "BmpWriter.h"
#include "ProgramRun.h"
#include "GameFixture.h"
#include "TempDir.h"
#include "audio_input/AudioFixtures.h"
#include "audio_input/Input.h"
#include "audio_input/Sound.h"
#include "objects/PlayerProfile.h"
#include "platform/headless.h"
#include "platform/music.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "shell/Entry.h"
#include "shell/FrameTick.h"
#include "shell/FrameTimer.h"
#include "shell/HeadlessGame.h"
#include "shell/SceneFlow.h"
#include "shell/ScriptedRun.h"
#include "state/GameState.h"

namespace {

using platform::headless::Frame;

// Scan codes of the keys the walks hold.
enum : uint8_t { Enter = 0x1C, Escape = 0x01, Up = 0xC8, Down = 0xD0, Right = 0xCD, V = 0x2F };

// Plain colours (0x00RRGGBB), so every picture is told apart by a pixel.
constexpr uint32_t OptionColour = 0x0000FF, SelectColour = 0x808080, Sel1Colour = 0xFF0000, Sel2Colour = 0xFFFF00,
                   ClearColour = 0x00FFFF, KeyGreen = 0x00FF00, White = 0xFFFFFF;

// Keeps the top 5, 6 and 5 bits of red, green and blue. 0xC08040 gives 24, 32 and 8, packed as
// 0xC408. Expected colours go through this because the frames hold 16-bit pixels.
uint16_t rgb565(uint32_t c) {
    return uint16_t(((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 | ((c >> 3) & 0x1F));
}
// Red repeats every 256 columns and blue every 256 rows, with green at 0, so no title pixel can
// equal the green key or the cursor's white. In 16 bits, up to 8 neighbouring columns share one
// red value.
uint32_t titleColour(int x, int y) { return uint32_t(x % 256) << 16 | uint32_t(y % 256); }

// The cursor: 20 x 20 white, its five left columns the colour key.
constexpr int CursorSize = 20, CursorKeyColumns = 5;

// Writes the pictures, sounds and scripts that start-up and the scenes load. The paths are
// relative, so a TempDir has to exist before the call, and the call has to come before the game
// starts.
void writeSceneContent() {
    writeStartupSounds();
    writeBmp24("cg/loading.bmp", 250, 300, [](int, int) { return 0xC08040u; });
    writeBmp24("cg/title.bmp", 640, 480, titleColour);
    writeBmp24("cg/Cursor.bmp", CursorSize, CursorSize,
               [](int x, int) { return x < CursorKeyColumns ? KeyGreen : White; });
    writeBmp24("cg/Option.bmp", 640, 480, [](int, int) { return OptionColour; });
    writeBmp24("cg/Select.bmp", 640, 480, [](int, int) { return SelectColour; });
    // Each ship picture keys out a band at its top, where the selection
    // picture shows through.
    writeBmp24("cg/Sel1.bmp", 640, 480, [](int, int y) { return y < 10 ? KeyGreen : Sel1Colour; });
    writeBmp24("cg/Sel2.bmp", 640, 480, [](int, int y) { return y < 10 ? KeyGreen : Sel2Colour; });
    writeBmp24("cg/Number.bmp", 200, 26, [](int, int) { return White; });
    writeBmp24("cg/clear.bmp", 640, 480, [](int, int) { return ClearColour; });
    TempDir::write("music/ending.mid", fixtures::shortPiece());
    TempDir::write("sprite/stage1c.txt", "QXLoadsequenceFile1.0\n#start\n#end\n");
    // A stage needs its script; this one holds no record that creates anything.
    TempDir::write("stage1script.txt", "0\n");
}

// Takes the frame to be 640 pixels wide and checks no bounds; an x of 640 would read the first
// pixel of the next row.
uint16_t at(const Frame& f, int x, int y) { return f.pixels[size_t(y) * 640 + size_t(x)]; }

// The FPS text covers the top 16 rows of every frame the tick draws.
constexpr int BelowOverlay = 16;

// Compares pixel by pixel from row 16 down and stops at the first difference. The rows above are
// left out because the FPS text would differ from the plain picture.
bool showsSurface(const Frame& f, const platform::Surface* s) {
    for (int y = BelowOverlay; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (at(f, x, y) != s->pixel(x, y)) return false;
    return true;
}
// Frames presented inside a fade are checked with fromRow 0, as they carry no FPS text. With the
// default of 16 the comparison starts at index 16 * 640 = 10240.
bool showsColour(const Frame& f, uint16_t colour, int fromRow = BelowOverlay) {
    for (size_t i = size_t(fromRow) * 640; i < f.pixels.size(); ++i)
        if (f.pixels[i] != colour) return false;
    return true;
}

// A silent buffer that counts its play() calls. The fixture puts it into slot 0 of the sound
// table, so a test can tell how many menu and selection sounds were asked for without any audio
// output.
class CountingBuffer final : public platform::SoundBuffer {
public:
    void play() override { ++plays; }
    void stop() override {}
    void setPan(int32_t) override {}
    int32_t pan() const override { return 0; }
    bool playing() const override { return false; }
    uint32_t frames() const override { return 1; }
    int plays = 0;
};

// Starts the game on the small generated pictures for each test and walks it one logic step at a
// time. The helpers build on each other: step() is the only one that drives the loop, toMenu()
// ends in a menu that takes input at once, and pickEntry() goes on from there into the chosen
// scene.
class SceneFlow : public ::testing::Test {
protected:
    void SetUp() override {
        writeSceneContent();
        HeadlessSetup setup;
        setup.display = HeadlessSetup::Display::None;
        headless_ = std::make_unique<HeadlessGame>(setup);
        ASSERT_TRUE(headless_->ok()) << headless_->error();
        platform::headless::setJoystickCount(2);
        // The timer is a global, so a fresh one keeps the timing of an earlier test out of this
        // one.
        frameTimer = FrameTimer(60, 60, 0, 0, 1);
        std::string error;
        ASSERT_EQ(createGame(error), 0) << error;
        // Set after createGame(), so the count covers just what the walk itself plays from slot 0.
        soundTable[0] = &tone;
        // Turned on after start-up, so that the frame counts in the tests begin with the first
        // scene's own frames.
        platform::headless::keepFrames(true);
    }
    void TearDown() override {
        closeInput();
        closeSound();
        // Ends the game while tone and dir still exist. Members are destroyed in reverse order
        // after TearDown(), so without this both would go before the game does.
        headless_.reset();
    }
    std::unique_ptr<HeadlessGame> headless_;
    uint32_t iterationStart_ = 0;

    // Holds exactly these keys and runs loop iterations until one more
    // logic step has run; answers the frames presented meanwhile.
    const std::vector<Frame>& step(std::initializer_list<uint8_t> keys = {}) {
        // The answer is a reference, so copy a frame that has to outlast the next call. The list
        // can be empty, since a logic step may run without a frame being presented.
        return stepHolding(keys, iterationStart_, running);
    }
    void steps(int n, std::initializer_list<uint8_t> keys = {}) {
        for (int i = 0; i < n; ++i) step(keys);
    }
    // Skips the reveal and waits out the menu's first repeat delay.
    void toMenu() {
        // Enter is held for this one step only. The delay then runs out with no key down, so the
        // next key a test holds counts as a new press. A failed ASSERT in these helpers leaves the
        // helper, not the test.
        step({Enter});
        while (game.menuRepeatDelay > 0) step();
        ASSERT_EQ(game.titlePhase, 2);
    }
    // Moves to the entry and confirms it: the next scene is entered.
    void pickEntry(int entry) {
        toMenu();
        for (int i = 0; i < entry; ++i) {
            step({Down});
            step();  // released: the next press goes through at once
        }
        ASSERT_EQ(game.menuCursor, entry);
        step({Enter});
        ASSERT_EQ(game.titlePhase, 3);
        // Confirming sets title phase 3, and the scene changes one step later, which is this step.
        // The new scene's own entry step has not run yet when this returns; the caller makes it.
        step();
    }
    // In a selection: waits out the delay, optionally switches the ship,
    // and confirms.
    void chooseShip(bool switchShip) {
        // The entry step has to come first, because it is what starts the selection's delay; a
        // loop on selectDelay before it would look at an old value.
        step();  // the entry step
        while (game.selectDelay > 0) step();
        if (switchShip) {
            step({Right});
            while (game.selectDelay > 0) step();
        }
        // The loading runs within this same step, so afterwards the scene is already the stage, or
        // the title again when the stage script could not be opened.
        step({Enter});
    }

    TempDir dir;
    CountingBuffer tone;
    // Handed to each step; it turns false when the loop is told to end, which the quit test
    // checks.
    bool running = true;
};

// Probes four pixels on the cursor's middle row. For x = 100 these are 105 and 119, which have to
// be white, and 104 and 120, which have to be the title. A cursor at another entry or shifted
// sideways therefore answers false.
bool cursorAt(const Frame& f, int x, int entry) {
    const int y = MenuCursorTop + MenuCursorSpacing * entry + CursorSize / 2;
    const uint16_t white = rgb565(White);
    // Opaque right of the key columns, the title showing through them and
    // just outside the cursor.
    return at(f, x + CursorKeyColumns, y) == white && at(f, x + CursorSize - 1, y) == white &&
           at(f, x + CursorKeyColumns - 1, y) == rgb565(titleColour(x + CursorKeyColumns - 1, y)) &&
           at(f, x + CursorSize, y) == rgb565(titleColour(x + CursorSize, y));
}

}  // namespace

TEST_F(SceneFlow, TheTitleFadesOutThenShowsMosaicFrames14To0ForFiveStepsEachThenTheMenu) {
    const std::vector<Frame>& first = step();
    // The entry fades out the loading screen start-up left, then draws.
    ASSERT_EQ(first.size(), 33u + 1u);
    // The 33 fade frames have the indices 0 to 32: the first is still the full loading screen, the
    // last is black, and the tick's own frame follows at 33.
    EXPECT_EQ(at(first[0], 300, 200), rgb565(0xC08040));
    EXPECT_TRUE(showsColour(first[32], 0, 0));
    EXPECT_GE(platform::headless::currentTime(), 500u) << "the half-second pause after the fade";
    EXPECT_TRUE(showsSurface(first[33], game.mosaicFrames[14]));
    for (int s = 1; s < 75; ++s) {
        const std::vector<Frame>& frames = step();
        // The iteration after the long entry begins as its last present ends,
        // less than a frame interval later, so its frame may not be due yet.
        if (s == 1 && frames.empty()) continue;
        ASSERT_EQ(frames.size(), 1u) << s;
        // Whole-number division holds each picture for five steps: steps 0 to 4 show frame 14,
        // step 5 shows 13, and steps 70 to 74 show frame 0.
        EXPECT_TRUE(showsSurface(frames[0], game.mosaicFrames[14 - s / 5])) << "step " << s;
        EXPECT_EQ(game.titlePhase, 1) << s;
    }
    const std::vector<Frame>& menu = step();
    EXPECT_EQ(game.titlePhase, 2);
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_TRUE(cursorAt(menu[0], MenuCursorXIdle, 0));
    EXPECT_FALSE(cursorAt(menu[0], MenuCursorXIdle, 1));
    // Mosaic frame 15 has 68-pixel blocks, the last column 28 wide.
    EXPECT_EQ(game.mosaicFrames[15]->pixel(639, 479), rgb565(titleColour(612, 476)));
    EXPECT_EQ(tone.plays, 0);
}

TEST_F(SceneFlow, EnterSkipsTheRevealAndHeldEnterConfirmsOnlyOnceTheRepeatDelayHasRunOut) {
    const std::vector<Frame>& first = step({Enter});
    EXPECT_EQ(first.size(), 1u + 1u) << "the held confirm cut the fade-out to its last step";
    EXPECT_EQ(game.titlePhase, 2);
    EXPECT_TRUE(cursorAt(first.back(), MenuCursorXIdle, 0));
    // Enter stays down from the step that skipped the reveal. Seventeen more steps pass without
    // effect and the 18th confirms, so one long press cannot run straight through the menu.
    for (int s = 1; s <= 17; ++s) {
        step({Enter});
        EXPECT_EQ(game.titlePhase, 2) << "step " << s;
    }
    step({Enter});
    EXPECT_EQ(game.titlePhase, 3);
    EXPECT_EQ(game.menuCursorX, MenuCursorXConfirmed);
    EXPECT_EQ(game.scene, Scene::Title);
    // The confirm and the scene change are two separate steps. In between, the title is drawn once
    // more with the cursor moved right, and that picture is what the selection's fade starts from.
    const std::vector<Frame>& confirmed = step({Enter});
    EXPECT_EQ(game.scene, Scene::SelectOne);
    EXPECT_EQ(game.sceneFrame, 0);
    EXPECT_TRUE(confirmed.empty()) << "no frame while a new scene waits for its first step";
    EXPECT_EQ(tone.plays, 1);
    // The selection fades in from the menu as confirmed, cursor moved right.
    const std::vector<Frame>& fade = step();
    ASSERT_EQ(fade.size(), 33u + 1u);
    EXPECT_TRUE(cursorAt(fade[0], MenuCursorXConfirmed, 0));
    EXPECT_FALSE(cursorAt(fade[0], MenuCursorXIdle, 0));
    EXPECT_TRUE(showsColour(fade[32], rgb565(SelectColour), 0));
    EXPECT_TRUE(showsColour(fade.back(), rgb565(SelectColour))) << "the tick shows the picture the fade ended with";
    // The ship highlight is first drawn on the step after the entry, so the fade and the entry's
    // own frame show the bare selection picture.
    const std::vector<Frame>& highlighted = step();
    ASSERT_EQ(highlighted.size(), 1u);
    EXPECT_EQ(at(highlighted[0], 100, 300), rgb565(Sel1Colour)) << "left half: ship 0 of the one-player picture";
    EXPECT_EQ(at(highlighted[0], 500, 300), rgb565(SelectColour));
}

// Each row is tried twice, first against the running reveal and then against the waiting menu.
// Joystick 1 button 10, for instance, has to leave phase 1 alone but take the menu from phase 2 to
// 3.
TEST_F(SceneFlow, EitherPlayerSkipsTheRevealButOnlyPlayerOneConfirms) {
    enum : uint8_t { Space = 0x39, Z = 0x2C, M = 0x32 };
    struct Case {
        const char* name;
        uint8_t key;      // or 0
        int joystick;     // 0, 1 or -1
        int button;       // joystick button, from 1
        bool skipsReveal, confirms;
    } cases[] = {
        {"Enter", Enter, -1, 0, true, true},        {"Space", Space, -1, 0, true, true},
        {"V (player 1 button 1)", V, -1, 0, true, true},
        {"Z (player 2 button 1)", Z, -1, 0, true, false},
        {"M (player 1 button 4)", M, -1, 0, false, false},
        {"joystick 1 button 9", 0, 0, 9, true, true}, {"joystick 1 button 10", 0, 0, 10, false, true},
        {"joystick 1 button 1", 0, 0, 1, true, true}, {"joystick 2 button 1", 0, 1, 1, true, false},
        {"joystick 2 button 9", 0, 1, 9, true, false},
    };
    // Holds the row's one input for a single step. Both joysticks are written before and cleared
    // after it, so that no button carries over into the waiting loops or the next row.
    auto hold = [&](const Case& c) {
        platform::JoyState joy;
        if (c.joystick >= 0) joy.rgbButtons[c.button - 1] = 0x80;
        for (int j = 0; j < 2; ++j)
            platform::headless::setJoystickState(j, j == c.joystick ? joy : platform::JoyState{});
        if (c.key) step({c.key});
        else step();
        for (int j = 0; j < 2; ++j) platform::headless::setJoystickState(j, platform::JoyState{});
    };
    for (const Case& c : cases) {
        // Restarts the title in the running game; passing true fits a switch made between steps,
        // where no count-up follows.
        enterScene(Scene::Title, true);
        hold(c);
        EXPECT_EQ(game.titlePhase, c.skipsReveal ? 2 : 1) << c.name;
        while (game.titlePhase == 1) step();
        while (game.menuRepeatDelay > 0) step();
        hold(c);
        EXPECT_EQ(game.titlePhase, c.confirms ? 3 : 2) << c.name;
    }
}

TEST_F(SceneFlow, HeldDownMovesOneEntryPerTenStepsAndWraps) {
    step({Enter});
    // Records the step at which each move happened, so that the delays and the order of entries
    // are compared in one go.
    std::vector<std::pair<int, int>> moves;  // (menu step, new entry)
    for (int s = 1; s <= 60; ++s) {
        const int before = game.menuCursor;
        const std::vector<Frame>& frames = step({Down});
        if (game.menuCursor != before) {
            moves.push_back({s, game.menuCursor});
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_TRUE(cursorAt(frames[0], MenuCursorXIdle, game.menuCursor)) << s;
        }
    }
    // The first move waits until step 26 and the others follow 10 steps apart. The fourth goes
    // from entry 3 back to 0, and a fifth would come at 66, after the loop has ended.
    const std::vector<std::pair<int, int>> expected = {{26, 1}, {36, 2}, {46, 3}, {56, 0}};
    EXPECT_EQ(moves, expected);
    EXPECT_EQ(tone.plays, 4);
    EXPECT_EQ(game.titlePhase, 2) << "a held direction never confirms";
}

TEST_F(SceneFlow, AReleasedDirectionLetsTheNextPressThroughAndUpWrapsToQuit) {
    toMenu();
    step({Down});
    EXPECT_EQ(game.menuCursor, 1);
    // A step without keys ends the repeat delay. Without it the Up below would still fall into the
    // wait that the Down started.
    step();
    step({Up});
    EXPECT_EQ(game.menuCursor, 0);
    step();
    step({Up});
    EXPECT_EQ(game.menuCursor, 3);
    EXPECT_EQ(tone.plays, 3);
}

TEST_F(SceneFlow, TwoPlayerGameWithCharacterOneGivesPlayerTwoCharacterZero) {
    pickEntry(MenuTwoPlayers);
    ASSERT_EQ(game.scene, Scene::SelectTwo);
    step();
    while (game.selectDelay > 0) step();
    // shipChoice becomes 1 for player 1, and player 2 then gets the other ship, as the profiles
    // below show.
    const std::vector<Frame>& switched = step({Right});
    EXPECT_EQ(game.shipChoice, 1);
    ASSERT_EQ(switched.size(), 1u);
    EXPECT_TRUE(showsColour(switched[0], rgb565(Sel2Colour))) << "the whole of the second picture";
    EXPECT_EQ(at(switched[0], 600, 5), rgb565(SelectColour)) << "its keyed band";
    while (game.selectDelay > 0) step();
    const std::vector<Frame>& loading = step({Enter});
    EXPECT_EQ(game.scene, Scene::Stage) << "the loading step ran in the same tick";
    EXPECT_EQ(game.playerCount, 2);
    // The cross-fade to the loading screen (cut short by the held Enter),
    // then the loading screen drawn by the same tick.
    ASSERT_GE(loading.size(), 2u);
    EXPECT_EQ(at(loading.back(), 300, 200), rgb565(0xC08040));
    // The 250 x 300 loading picture is centred, so it covers columns 195 to 444 and rows 90 to
    // 389. (300, 200) is inside it and (100, 100) lies in the black border.
    EXPECT_EQ(at(loading.back(), 100, 100), 0);

    // The two intervals belong to the character, not to the player: 4 and 24 for character 1, 6
    // and 36 for character 0. The other fields have to start the same for both.
    struct Expected {
        int32_t player, character, mainInterval, subInterval;
    } expected[] = {{1, 1, 4, 24}, {2, 0, 6, 36}};
    for (const Expected& e : expected) {
        const PlayerProfile* p = playerProfile[e.player - 1].get();
        ASSERT_NE(p, nullptr) << e.player;
        EXPECT_EQ(p->playerNumber, e.player);
        EXPECT_EQ(p->character, e.character);
        EXPECT_EQ(p->mainInterval, e.mainInterval);
        EXPECT_EQ(p->subInterval, e.subInterval);
        EXPECT_EQ(p->score, 0);
        EXPECT_EQ(p->weapon, 0);
        EXPECT_EQ(p->optionCode, 4);
        EXPECT_EQ(p->gauge, 100);
        EXPECT_EQ(p->gaugeMax, 100);
        EXPECT_EQ(p->lossMark, 0);
        EXPECT_EQ(p->lives, 2);
        EXPECT_EQ(p->bombs, 3);
        EXPECT_EQ(p->continues, 4);
        EXPECT_EQ(p->power, 0);
        EXPECT_EQ(p->optionPower, 0);
    }
    // Menu move, confirm, ship switch, ship confirm.
    EXPECT_EQ(tone.plays, 4);
}

TEST_F(SceneFlow, OnePlayerGameClearsPlayerTwosSlotAndHighlightsHalfAShip) {
    // Both slots are filled and playerCount is set to 2 first, so the test fails if starting a
    // one-player game leaves the old values in place.
    createPlayerProfile(1, 1);
    createPlayerProfile(2, 1);  // left from an earlier two-player game
    game.playerCount = 2;
    pickEntry(MenuOnePlayer);
    ASSERT_EQ(game.scene, Scene::SelectOne);
    step();
    while (game.selectDelay > 0) step();
    const std::vector<Frame>& ship0 = step();
    ASSERT_EQ(ship0.size(), 1u);
    EXPECT_EQ(at(ship0[0], 100, 240), rgb565(Sel1Colour));
    EXPECT_EQ(at(ship0[0], 100, 5), rgb565(SelectColour));
    EXPECT_EQ(at(ship0[0], 500, 240), rgb565(SelectColour));
    const std::vector<Frame>& ship1 = step({Right});
    ASSERT_EQ(ship1.size(), 1u);
    EXPECT_EQ(at(ship1[0], 100, 240), rgb565(SelectColour));
    EXPECT_EQ(at(ship1[0], 500, 240), rgb565(Sel2Colour));
    // Right is still held from the step before, and the delay that switch started has not run out.
    step({Right});
    EXPECT_EQ(game.shipChoice, 1) << "a held side does not switch again before the delay has run out";
    while (game.selectDelay > 0) step();
    step({Right});
    EXPECT_EQ(game.shipChoice, 0);
    while (game.selectDelay > 0) step();
    step({V});
    EXPECT_EQ(game.scene, Scene::Stage);
    EXPECT_EQ(game.playerCount, 1);
    ASSERT_NE(playerProfile[0], nullptr);
    EXPECT_EQ(playerProfile[0]->character, 0);
    EXPECT_EQ(playerProfile[0]->mainInterval, 6);
    EXPECT_EQ(playerProfile[1], nullptr);
}

TEST_F(SceneFlow, OptionsCrossFadesInToItsMenuAndBackGoesStraightToTheTitlesMenu) {
    pickEntry(MenuOptions);
    ASSERT_EQ(game.scene, Scene::Options);
    const std::vector<Frame>& entry = step();
    // The cross-fade from the title, two frames of the options menu from
    // the entry and the tick's own.
    ASSERT_EQ(entry.size(), 33u + 2u + 1u);
    EXPECT_TRUE(showsSurface(entry[0], game.titleImage));
    for (size_t i = 32; i < entry.size(); ++i) {
        // The options picture around the menu's panel, the panel over it.
        EXPECT_EQ(at(entry[i], 5, 470), rgb565(OptionColour)) << i;
        EXPECT_NE(at(entry[i], 320, 240), rgb565(OptionColour)) << i;
    }
    const Frame menuFrame = entry.back();
    steps(5, {Enter});
    steps(5, {V});
    EXPECT_EQ(game.scene, Scene::Options) << "confirm on the first entry (music) does not leave";
    step({Escape});
    EXPECT_EQ(game.scene, Scene::Title);
    const std::vector<Frame>& title = step();
    // No fade to black and no mosaic: a cross-fade from the options to the
    // menu, on the entry that led there.
    ASSERT_EQ(title.size(), 33u + 1u);
    EXPECT_EQ(at(title[0], 320, 240), at(menuFrame, 320, 240)) << "from the options menu";
    EXPECT_EQ(game.titlePhase, 2);
    EXPECT_EQ(game.menuCursor, MenuOptions);
    EXPECT_TRUE(cursorAt(title.back(), MenuCursorXIdle, MenuOptions));
    // Back on the menu: the next Options comes in afresh.
    while (game.menuRepeatDelay > 0) step();
    step({Enter});
    step();
    EXPECT_EQ(game.scene, Scene::Options);
}

TEST_F(SceneFlow, TheEndingPlaysItsMusicAndEscapeReturnsToTheTitleWhichFadesItOut) {
    toMenu();
    // As the stage script will: the ending entered between steps.
    enterScene(Scene::Ending, true);
    const std::vector<Frame>& entry = step();
    EXPECT_TRUE(platform::musicOpen()) << "music\\ending.mid";
    // Nine cross-fade frames at step 4, two presents, then the tick's frame.
    ASSERT_EQ(entry.size(), 9u + 2u + 1u);
    EXPECT_TRUE(cursorAt(entry[0], MenuCursorXIdle, 0)) << "from the menu picture";
    EXPECT_FALSE(showsColour(entry[7], rgb565(ClearColour)));
    for (size_t i = 8; i < entry.size(); ++i) EXPECT_TRUE(showsColour(entry[i], rgb565(ClearColour))) << i;
    steps(5);
    EXPECT_EQ(game.scene, Scene::Ending);
    step({Escape});
    EXPECT_EQ(game.scene, Scene::NameEntry);
    // No score to enter: on to the title at once.
    step();
    EXPECT_EQ(game.scene, Scene::Title);
    const std::vector<Frame>& title = step();
    EXPECT_FALSE(platform::musicOpen()) << "the title closes all music";
    ASSERT_EQ(title.size(), 33u + 1u);
    EXPECT_TRUE(showsColour(title[0], rgb565(ClearColour))) << "the ending picture fades out";
    EXPECT_TRUE(showsColour(title[32], 0, 0));
    EXPECT_EQ(game.titlePhase, 1);
}

// Once the picture is in, confirm leaves the ending too, as Escape does:
// Enter, Space, either player's fire and either pad's Start; a confirm
// held since before the ending (fire from the boss fight) must be let go
// first. With no score to enter the name entry hands on to the title.
TEST_F(SceneFlow, TheEndingLeavesOnConfirmAndOnAPadsStartPressedOnceItIsIn) {
    enum : uint8_t { Space = 0x39, Z = 0x2C };
    const struct {
        const char* what;
        uint8_t key;   // or 0
        int joystick;  // or -1
        int button;
    } cases[] = {
        {"Enter", Enter, -1, 0},          {"Space", Space, -1, 0},        {"V", V, -1, 0},
        {"Z", Z, -1, 0},                  {"pad 1 Start", 0, 0, 9},       {"pad 2 Start", 0, 1, 9},
        {"pad 1 button 1", 0, 0, 1},      {"pad 2 button 1", 0, 1, 1},
    };
    auto hold = [&](uint8_t key, int joystick, int button) {
        platform::JoyState joy;
        if (joystick >= 0) joy.rgbButtons[button - 1] = 0x80;
        for (int j = 0; j < 2; ++j)
            platform::headless::setJoystickState(j, j == joystick ? joy : platform::JoyState{});
        if (key) step({key});
        else step();
        for (int j = 0; j < 2; ++j) platform::headless::setJoystickState(j, platform::JoyState{});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        enterScene(Scene::Ending, true);
        // Held from before the ending, through its fade: it stays.
        for (int i = 0; i < 5; ++i) hold(c.key, c.joystick, c.button);
        EXPECT_EQ(game.scene, Scene::Ending) << "a press held from the fight does not leave";
        step();
        EXPECT_EQ(game.scene, Scene::Ending);
        hold(c.key, c.joystick, c.button);
        EXPECT_EQ(game.scene, Scene::NameEntry);
        step();
        EXPECT_EQ(game.scene, Scene::Title) << "no score made the table";
        step();
    }
}

// A score that made the table is entered on the way from the ending to
// the title: Enter takes each letter; the table is saved, then the title.
TEST_F(SceneFlow, FromTheEndingAScoreForTheTableGoesThroughTheNameEntry) {
    game.playerCount = 1;
    createPlayerProfile(1, 1);
    playerProfile[0]->score = 77700;
    enterScene(Scene::Ending, true);
    steps(3);
    // Up held from the ending into the entry turns no letter.
    step({Escape, Up});
    ASSERT_EQ(game.scene, Scene::NameEntry);
    steps(30, {Up});
    EXPECT_EQ(game.scene, Scene::NameEntry) << "a score to enter";
    step();
    for (int i = 0; i < 3; ++i) {
        step({Up});
        step();
        step({Enter});
        step();
    }
    EXPECT_EQ(game.scene, Scene::NameEntry) << "the initials show a moment";
    int n = 0;
    while (game.scene == Scene::NameEntry && n++ < 100) step();
    EXPECT_EQ(game.scene, Scene::Title);
    const std::string table = TempDir::read("highscores.txt");
    EXPECT_EQ(table.rfind("varnak high scores 1\n1 77700 1 ", 0), 0u) << table;
    EXPECT_EQ(table.substr(table.size() - 5), " BBB\n") << table;
}

TEST_F(SceneFlow, WithoutMusicTheEndingOpensNone) {
    // The music file is there, as the test above plays it, so the setting alone keeps the music
    // closed.
    game.settings->musicOn = 0;
    enterScene(Scene::Ending, true);
    step();
    EXPECT_FALSE(platform::musicOpen());
}

TEST_F(SceneFlow, QuitFadesTheMenuToBlackAndEndsTheLoop) {
    toMenu();
    // Up from entry 0 wraps to entry 3, the last one.
    step({Up});
    step();
    step({Enter});
    const std::vector<Frame>& fade = step();
    EXPECT_EQ(game.scene, Scene::Quit);
    EXPECT_FALSE(running);
    // Just the fade: the loop ends in this step, so the tick adds no frame that would bring the
    // picture back.
    ASSERT_EQ(fade.size(), 33u);
    EXPECT_TRUE(cursorAt(fade[0], MenuCursorXConfirmed, 3));
    EXPECT_TRUE(showsColour(fade.back(), 0, 0)) << "black to the last frame";
}

TEST_F(SceneFlow, AStageWithoutItsScriptSaysSoAndReturnsToTheTitle) {
    // Removed after start-up, as the script is opened only when the stage is loaded.
    std::filesystem::remove("stage1script.txt");
    pickEntry(MenuOnePlayer);
    testing::internal::CaptureStderr();
    chooseShip(false);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(game.scene, Scene::Title) << "no empty stage runs";
    EXPECT_EQ(game.scriptFile, nullptr);
    EXPECT_NE(err.find("varnak: cannot open the stage script stage1script.txt: "), std::string::npos) << err;
    // The game still has the log open and its text may sit in the stream's buffer; without the
    // flush the file could be read before the message is in it.
    std::fflush(game.logFile);
    EXPECT_NE(TempDir::read("log.txt").find("cannot open the stage script stage1script.txt: "), std::string::npos);
    step();
    EXPECT_EQ(game.titlePhase, 1) << "the title started again";
}

TEST_F(SceneFlow, TheStageScriptIsClosedWhenTheTitleIsEnteredAgain) {
    TempDir::write("stage1script.txt", "0 0 0\n");
    pickEntry(MenuOnePlayer);
    chooseShip(false);
    ASSERT_EQ(game.scene, Scene::Stage);
    EXPECT_NE(game.scriptFile, nullptr);
    game.debugBannerShown = 1;
    enterScene(Scene::Title, true);
    // The title's first step closes the script and clears the banner flag, so the checks have to
    // wait for it.
    step();
    EXPECT_EQ(game.scriptFile, nullptr);
    EXPECT_EQ(game.debugBannerShown, 0);
}

namespace {


}  // namespace

// Runs the program itself as a separate process. In the key file each line gives a step, counted
// from 0, and the keys held from there on; a line with no key releases them.
TEST(ScriptedScenes, TheQuitEntryEndsTheProgramWithStatusZero) {
    TempDir dir;
    writeSceneContent();
    // Skip the reveal, wait out the delay, up to the last entry, confirm.
    TempDir::write("quit.keys", "0 Enter\n1\n30 Up\n31\n40 Enter\n41\n");
    const RunResult r = runGame("--headless --steps 600 --keys quit.keys --trace trace.jsonl");
    EXPECT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> trace = lines(TempDir::read("trace.jsonl"));
    // The file's step 40 is the 41st step and confirms the entry; the 42nd enters scene 7 and ends
    // the loop, long before the limit of 600.
    ASSERT_EQ(trace.size(), 42u) << "the loop ended at the step that chose Quit";
    EXPECT_EQ(trace.back().rfind("{\"step\":42,\"scene\":7,", 0), 0u) << trace.back();
    EXPECT_NE(trace.back().find("\"profiles\":[null,null]"), std::string::npos) << trace.back();
}

TEST(ScriptedScenes, TheTraceShowsBothProfilesOfATwoPlayerGame) {
    TempDir dir;
    writeSceneContent();
    // Menu entry 1, the second ship, confirm.
    TempDir::write("two.keys", "0 Enter\n1\n30 Down\n31\n40 Enter\n41\n80 Right\n81\n100 Enter\n101\n");
    const RunResult r = runGame("--headless --steps 102 --keys two.keys --trace trace.jsonl");
    EXPECT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> trace = lines(TempDir::read("trace.jsonl"));
    ASSERT_EQ(trace.size(), 102u);
    // trace[99] is the line of step 100, just before Enter goes down at the file's step 100. The
    // next line, step 101, already shows the stage with both profiles made.
    EXPECT_NE(trace[99].find("\"profiles\":[null,null]"), std::string::npos) << trace[99];
    const std::string profiles =
        "\"profiles\":[{\"player\":1,\"character\":1,\"score\":0,\"weapon\":0,\"optionCode\":4,\"power\":0,"
        "\"optionPower\":0,\"gauge\":100,\"gaugeMax\":100,\"lives\":2,\"bombs\":3,\"continues\":4},"
        "{\"player\":2,\"character\":0,\"score\":0,\"weapon\":0,\"optionCode\":4,\"power\":0,"
        "\"optionPower\":0,\"gauge\":100,\"gaugeMax\":100,\"lives\":2,\"bombs\":3,\"continues\":4}]}";
    EXPECT_EQ(trace[100].rfind("{\"step\":101,\"scene\":5,", 0), 0u) << trace[100];
    EXPECT_NE(trace[100].find(profiles), std::string::npos) << trace[100];
}
