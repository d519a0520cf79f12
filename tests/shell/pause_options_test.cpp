// The pause you can see and the options menu, played with held keys on the
// generated content, checked in the presented frames, the game's course,
// the preferences file and the devices' volumes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "ProgramRun.h"
#include "TempDir.h"
#include "audio_input/Input.h"
#include "audio_input/Sound.h"
#include "objects/GameObject.h"
#include "objects/Random.h"
#include "platform/headless.h"
#include "platform/music.h"
#include "platform/scancodes.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "settings/Preferences.h"
#include "shell/Entry.h"
#include "shell/FrameTick.h"
#include "shell/FrameTimer.h"
#include "state/GameState.h"
#include "shell/HeadlessGame.h"
#include "shell/OptionsMenu.h"
#include "shell/PauseOverlay.h"
#include "shell/Replay.h"
#include "shell/SceneFlow.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::Frame;
using namespace platform;

// What a trace line holds, and the state digest of replays.
struct StepState {
    int32_t scene, sceneFrame, drawFrame, paused, stageTime;
    uint32_t rand;
    StateDigest digest;
    bool operator==(const StepState&) const = default;
};

StepState stateNow() {
    return {game.scene,     game.sceneFrame,        game.drawFrame, game.paused,
            game.stageTime, varnak::randCallCount(), takeStateDigest(0)};
}

// The generated content, copied, as the working directory; the game
// started in it as the program starts it.
class GameAround : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path content = VARNAK_GAME_DIR;
        ASSERT_TRUE(fs::exists(content / "cg" / "Option.bmp")) << "the content target builds " << content;
        fs::copy(content, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        start();
    }
    void TearDown() override {
        stop();
        pauseOverlayShown = true;
    }
    void start() {
        HeadlessSetup setup;
        setup.display = HeadlessSetup::Display::None;
        headless_ = std::make_unique<HeadlessGame>(setup);
        ASSERT_TRUE(headless_->ok()) << headless_->error();
        frameTimer = FrameTimer(60, 60, 0, 0, 1);
        iterationStart_ = 0;
        running_ = true;
        std::string error;
        ASSERT_EQ(createGame(error), 0) << error;
        platform::headless::keepFrames(true);
    }
    void stop() {
        closeInput();
        closeSound();
        headless_.reset();
    }
    const std::vector<Frame>& step(std::initializer_list<uint8_t> keys = {}) {
        return stepHolding(keys, iterationStart_, running_);
    }
    void steps(int n, std::initializer_list<uint8_t> keys = {}) {
        for (int i = 0; i < n; ++i) step(keys);
    }
    // Presses a key for one step and lets it go for the next.
    void press(uint8_t key) {
        step({key});
        step();
    }
    void toMenu() {
        step({DikReturn});
        while (game.menuRepeatDelay > 0) step();
        ASSERT_EQ(game.titlePhase, 2);
    }
    void toOptions() {
        toMenu();
        press(DikDown);
        press(DikDown);
        while (game.menuRepeatDelay > 0) step();
        press(DikReturn);
        step();
        ASSERT_EQ(game.scene, Scene::Options);
    }
    // A one-player game with the first ship, past the ship's entry
    // flight: it reads the controls, which leaves the key state that the
    // pause key is read from.
    void toStage() {
        toMenu();
        press(DikReturn);
        steps(32);
        press(DikReturn);
        while (game.scene != Scene::Stage || game.drawFrame < 3) step();
        steps(150);
    }

    TempDir dir;
    std::unique_ptr<HeadlessGame> headless_;
    uint32_t iterationStart_ = 0;
    bool running_ = true;
};

uint16_t at(const Frame& f, int x, int y) { return f.pixels[size_t(y) * 640 + size_t(x)]; }

std::unique_ptr<Surface> surfaceOf(const Frame& f) {
    auto s = std::make_unique<Surface>(640, 480, f.layout, SurfaceKind::SystemMemory);
    std::copy(f.pixels.begin(), f.pixels.end(), s->pixels());
    return s;
}

// The FPS text's white pixels in the top-left corner.
int fpsInk(const Frame& f) {
    int n = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 80; ++x) n += at(f, x, y) == 0xFFFF;
    return n;
}

// A game played through a pause: shooting, pausing, moving the pause menu's
// cursor down and up, resuming with Enter, and playing on.
struct PausedRun {
    std::vector<StepState> states;
    Frame pausedFrame;  // the last frame of the pause
};

}  // namespace

TEST_F(GameAround, ThePausedStageShowsPausedAndTheGameRunsAsWithoutTheOverlay) {
    auto play = [&](bool overlay) {
        pauseOverlayShown = overlay;
        PausedRun run;
        toStage();
        for (int i = 0; i < 60; ++i) {
            step({DikRight, DikV});
            run.states.push_back(stateNow());
        }
        // The pause key is read as the ships' last query left the keys:
        // the tick after the press.
        step({DikRight, DikV, DikEscape});
        run.states.push_back(stateNow());
        step({DikV});
        EXPECT_EQ(game.paused, 1);
        run.states.push_back(stateNow());
        for (std::initializer_list<uint8_t> keys :
             {std::initializer_list<uint8_t>{DikV}, {}, {DikDown}, {}, {DikUp}, {}, {}, {}}) {
            const std::vector<Frame>& frames = step(keys);
            if (!frames.empty()) run.pausedFrame = frames.back();
            run.states.push_back(stateNow());
        }
        EXPECT_EQ(game.paused, 1) << "the cursor moves, nothing is chosen";
        EXPECT_EQ(pauseMenuCursor(), PauseResume);
        step({DikReturn});
        EXPECT_EQ(game.paused, 0) << "Enter on Resume";
        for (int i = 0; i < 60; ++i) {
            step({DikUp, DikV});
            run.states.push_back(stateNow());
        }
        return run;
    };
    const PausedRun shown = play(true);
    stop();
    start();
    const PausedRun hidden = play(false);
    ASSERT_EQ(shown.states.size(), hidden.states.size());
    for (size_t i = 0; i < shown.states.size(); ++i) ASSERT_TRUE(shown.states[i] == hidden.states[i]) << "step " << i;
    ASSERT_FALSE(shown.pausedFrame.pixels.empty());
    // The frame with the overlay is the frozen frame with exactly the
    // overlay drawn over it: the band, "PAUSED", the entries and the keys.
    const auto expected = surfaceOf(hidden.pausedFrame);
    drawPauseOverlay(expected.get());
    int wrong = 0, changed = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            wrong += at(shown.pausedFrame, x, y) != expected->pixel(x, y);
            changed += at(shown.pausedFrame, x, y) != at(hidden.pausedFrame, x, y);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(changed, 20000) << "the band and its words";
    // The word's first row is in the lightest shade of the title's words.
    const uint16_t lightest = packColour(0xE6FFFF, PixelLayout::Rgb565);
    int ink = 0;
    for (int x = 0; x < 640; ++x) ink += at(shown.pausedFrame, x, 156) == lightest;
    EXPECT_GT(ink, 60) << "\"PAUSED\" at scale 6";
    // Above and below the band the frozen stage shows as it was.
    EXPECT_EQ(at(shown.pausedFrame, 320, 100), at(hidden.pausedFrame, 320, 100));
    EXPECT_EQ(at(shown.pausedFrame, 320, 360), at(hidden.pausedFrame, 320, 360));
}

TEST_F(GameAround, QuitToTitleFromThePauseFadesOutTheFrameAndStartsTheTitle) {
    toStage();
    steps(10, {DikRight});
    step({DikEscape});
    step();
    ASSERT_EQ(game.paused, 1);
    press(DikDown);
    EXPECT_EQ(pauseMenuCursor(), PauseQuit);
    const uint32_t draws = varnak::randCallCount();
    step({DikReturn});
    EXPECT_EQ(game.scene, Scene::Title);
    EXPECT_EQ(game.paused, 0);
    EXPECT_EQ(varnak::randCallCount(), draws) << "leaving draws nothing";
    const std::vector<Frame>& title = step();
    // The title's entry: the paused frame faded out to black, the reveal.
    ASSERT_GE(title.size(), 33u);
    EXPECT_EQ(at(title[title.size() - 2], 320, 300), 0);
    EXPECT_EQ(game.titlePhase, 1);
    for (GameObject* head : objectLists) EXPECT_EQ(head->next, head) << "the stage's objects are gone";
    // Escape pauses a new game again, with the cursor on Resume.
    press(DikReturn);
    EXPECT_EQ(game.titlePhase, 2);
}

TEST_F(GameAround, APadPausesMovesTheCursorAndQuitsToTheTitle) {
    stop();
    start();
    platform::headless::setJoystickCount(1);
    toStage();
    auto pad = [&](auto set) {
        JoyState s;
        set(s);
        platform::headless::setJoystickState(0, s);
        step();
        platform::headless::setJoystickState(0, JoyState{});
        step();
    };
    pad([](JoyState& s) { s.rgbButtons[8] = 0x80; });  // Start
    ASSERT_EQ(game.paused, 1);
    pad([](JoyState& s) { s.lY = 1000; });
    EXPECT_EQ(pauseMenuCursor(), PauseQuit);
    pad([](JoyState& s) { s.lY = -1000; });
    EXPECT_EQ(pauseMenuCursor(), PauseResume);
    pad([](JoyState& s) { s.lY = 1000; });
    pad([](JoyState& s) { s.rgbButtons[0] = 0x80; });  // button 1 chooses
    EXPECT_EQ(game.scene, Scene::Title);
}

TEST_F(GameAround, TheOptionsMenuChangesTheVolumesAndTheFrameCounterAtOnceAndSavesThem) {
    toOptions();
    EXPECT_GT(fpsInk(step().back()), 20) << "the frame counter shows by default";
    EXPECT_FLOAT_EQ(platform::musicVolume(), 1.0f);
    press(DikLeft);
    press(DikLeft);
    EXPECT_EQ(gamePreferences().musicVolume, 8);
    EXPECT_FLOAT_EQ(platform::musicVolume(), volumeGain(8));
    EXPECT_TRUE(platform::musicOpen()) << "music plays while its volume is set";
    press(DikDown);
    for (int i = 0; i < 7; ++i) press(DikLeft);
    EXPECT_EQ(gamePreferences().effectsVolume, 3);
    EXPECT_FLOAT_EQ(game.directSound->volume(), volumeGain(3));
    press(DikDown);
    press(DikReturn);
    EXPECT_EQ(frameTimer.showFps, 0);
    EXPECT_EQ(fpsInk(step().back()), 0) << "no frame counter at once";
    press(DikDown);
    const bool wasFull = platform::fullScreen();
    press(DikRight);
    EXPECT_EQ(platform::fullScreen(), !wasFull) << "window and full screen change places";

    Preferences saved;
    std::string problem;
    ASSERT_EQ(readPreferences(PreferencesFileName, saved, problem), PreferencesRead::Read) << problem;
    EXPECT_EQ(saved.musicVolume, 8);
    EXPECT_EQ(saved.effectsVolume, 3);
    EXPECT_FALSE(saved.frameCounter);
    EXPECT_EQ(saved.fullScreen, !wasFull);

    // Volumes held down repeat, and stop at the ends.
    press(DikUp);
    press(DikUp);
    press(DikUp);
    EXPECT_EQ(optionsCursor(), OptionMusic);
    steps(60, {DikRight});
    EXPECT_EQ(gamePreferences().musicVolume, MaxVolume);

    // Back: straight to the title's menu, which closes the music.
    press(DikEscape);
    step();
    EXPECT_EQ(game.scene, Scene::Title);
    EXPECT_EQ(game.titlePhase, 2);
    EXPECT_FALSE(platform::musicOpen());

    // A new start reads them back.
    stop();
    start();
    EXPECT_EQ(gamePreferences().effectsVolume, 3);
    EXPECT_FLOAT_EQ(game.directSound->volume(), volumeGain(3));
    EXPECT_EQ(frameTimer.showFps, 0);
    step({DikReturn});
    EXPECT_EQ(fpsInk(step().back()), 0);
}

TEST_F(GameAround, ANewKeyIsTakenFromThePressEscapeCancelsAndDefaultsRestoreTheMap) {
    toOptions();
    for (int i = 0; i < OptionControls; ++i) press(DikDown);
    press(DikReturn);
    ASSERT_EQ(optionsPage(), OptionsPageControls);
    // Player 1's shot: the fifth row.
    for (int i = 0; i < ControlShot; ++i) press(DikDown);
    step({DikReturn});
    ASSERT_TRUE(optionsWaitingForKey());
    // Enter still held: it is not taken; a new press after its release is.
    step({DikReturn});
    EXPECT_TRUE(optionsWaitingForKey());
    step();
    step({DikK});
    EXPECT_FALSE(optionsWaitingForKey());
    EXPECT_EQ(gamePreferences().keys[0][ControlShot], DikK);
    EXPECT_EQ(keyMap[0][4], DikK);
    step();
    // Player 2's shot takes player 1's old one when given K: no key is shared.
    press(DikRight);
    press(DikReturn);
    ASSERT_TRUE(optionsWaitingForKey());
    press(DikEscape);
    EXPECT_FALSE(optionsWaitingForKey()) << "Escape cancels";
    EXPECT_EQ(gamePreferences().keys[1][ControlShot], DikZ) << "and changes nothing";
    EXPECT_EQ(optionsPage(), OptionsPageControls);
    press(DikReturn);
    press(DikK);
    EXPECT_EQ(gamePreferences().keys[1][ControlShot], DikK);
    EXPECT_EQ(gamePreferences().keys[0][ControlShot], DikZ);
    // Function keys are the game's own: F12 is not taken.
    press(DikLeft);
    press(DikReturn);
    press(DikF12);
    EXPECT_TRUE(optionsWaitingForKey());
    press(DikV);
    EXPECT_EQ(gamePreferences().keys[0][ControlShot], DikV) << "a key nobody has";
    EXPECT_EQ(gamePreferences().keys[1][ControlShot], DikK);

    // The new key works in the game.
    Preferences onFile;
    std::string problem;
    ASSERT_EQ(readPreferences(PreferencesFileName, onFile, problem), PreferencesRead::Read) << problem;
    EXPECT_TRUE(onFile == gamePreferences());
    step({DikL});
    EXPECT_EQ(inputButton(4, 1), 0);
    press(DikReturn);
    press(DikL);
    holdInput(nullptr);
    platform::headless::setKey(DikL, true);
    EXPECT_EQ(inputButton(4, 1), 1) << "L is player 1's shot now";
    platform::headless::releaseAllKeys();

    // Defaults: the game's own map, saved.
    while (optionsCursor() != ControlsDefaults) press(DikDown);
    press(DikReturn);
    EXPECT_EQ(keyMap[0][4], DikV);
    ASSERT_EQ(readPreferences(PreferencesFileName, onFile, problem), PreferencesRead::Read);
    EXPECT_EQ(std::memcmp(onFile.keys, Preferences{}.keys, sizeof onFile.keys), 0);
    // Escape leaves the controls for the main page, then the options.
    press(DikEscape);
    EXPECT_EQ(optionsPage(), OptionsPageMain);
    EXPECT_EQ(game.scene, Scene::Options);
}

TEST_F(GameAround, ADamagedPreferencesFileIsReportedAndKeptAsideWhenTheMenuSaves) {
    stop();
    TempDir::write(PreferencesFileName, "varnak-preferences 1\nmusic-volume 4\nframe-counter sometimes\n");
    start();
    EXPECT_EQ(gamePreferences().musicVolume, 4) << "the lines that can be used apply";
    EXPECT_TRUE(gamePreferences().frameCounter);
    toOptions();
    press(DikLeft);
    EXPECT_TRUE(fs::exists(std::string(PreferencesFileName) + ".damaged"));
    EXPECT_NE(TempDir::read(std::string(PreferencesFileName) + ".damaged").find("sometimes"), std::string::npos);
    Preferences saved;
    std::string problem;
    EXPECT_EQ(readPreferences(PreferencesFileName, saved, problem), PreferencesRead::Read) << problem;
    EXPECT_EQ(saved.musicVolume, 3);
}

// The program itself: a scripted game with a pause, a quit to the title
// from it and a second game, recorded and verified; and a game played with
// a new key, verified under the game's own map.
TEST(GameAroundProgram, PausesQuitsToTheTitleAndNewKeysReplayExactly) {
    TempDir dir;
    fs::copy(VARNAK_GAME_DIR, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    TempDir::write("quit.keys",
                   "0 Enter\n1\n40 Enter\n41\n80 Enter\n81\n200 Right V\n300 Right V Escape\n301\n320 Down\n321\n"
                   "330 Up\n331\n340 Escape\n341\n400 Escape\n401\n420 Down\n421\n430 Enter\n431\n"
                   "500 Enter\n501\n540 Enter\n541\n580 Enter\n581\n700 Up V\n");
    RunResult r = runGame("--headless --steps 800 --keys quit.keys --record quit.vrp --trace quit.jsonl");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> trace = lines(TempDir::read("quit.jsonl"));
    ASSERT_EQ(trace.size(), 800u);
    EXPECT_NE(trace[431].find("\"scene\":0"), std::string::npos) << "quit to the title: " << trace[431];
    EXPECT_NE(trace[799].find("\"scene\":5"), std::string::npos) << "a second game: " << trace[799];
    r = runGame("--headless --replay quit.vrp --verify");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("replay verified: 800 steps"), std::string::npos) << r.output;

    // Player 1 shoots with K; the replay holds the mapped controls, so it
    // verifies with the game's own keys too.
    TempDir::write(PreferencesFileName, "varnak-preferences 1\nplayer1-shot K\nplayer2-shot V\n");
    TempDir::write("k.keys", "0 Enter\n1\n40 Enter\n41\n80 Enter\n81\n200 Up K\n");
    r = runGame("--headless --steps 320 --keys k.keys --record k.vrp --trace k.jsonl --trace-objects");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(lines(TempDir::read("k.jsonl")).back().find("\"list\":\"playerShotList\""), std::string::npos)
        << "K fires";
    fs::remove(PreferencesFileName);
    r = runGame("--headless --replay k.vrp --verify");
    EXPECT_EQ(r.status, 0) << r.output;
    // The options menu played back changes nothing of the viewer's.
    TempDir::write("options.keys", "0 Enter\n1\n30 Down\n31\n40 Down\n41\n50 Enter\n51\n100 Left\n101\n"
                                   "110 Down\n111\n120 Down\n121\n130 Enter\n131\n140 Down\n141\n150 Down\n151\n"
                                   "160 Enter\n161\n170 Down\n171\n180 Enter\n181\n190 J\n191\n200 Escape\n201\n"
                                   "210 Escape\n211\n");
    r = runGame("--headless --steps 260 --keys options.keys --record options.vrp");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string chosen = TempDir::read(PreferencesFileName);
    EXPECT_NE(chosen.find("music-volume 9"), std::string::npos) << chosen;
    EXPECT_NE(chosen.find("frame-counter off"), std::string::npos) << chosen;
    EXPECT_NE(chosen.find("player1-down J"), std::string::npos) << chosen;
    fs::remove(PreferencesFileName);
    r = runGame("--headless --replay options.vrp --verify");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(fs::exists(PreferencesFileName)) << "nothing saved while a replay plays";
}
