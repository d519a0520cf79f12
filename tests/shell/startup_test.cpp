#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "BmpWriter.h"
#include "GameFixture.h"
#include "ProgramRun.h"
#include "TempDir.h"
#include "shell/Entry.h"
#include "shell/FrameTick.h"
#include "shell/FrameTimer.h"
#include "shell/ScriptedRun.h"

namespace {


// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
size_t lineCount(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

// The start-up content written into folder (made with its parents).
void writeStartupContentIn(const std::filesystem::path& folder) {
    // writeStartupContent writes relative to the current folder, which belongs to the whole
    // process. The old folder is therefore remembered before the change and put back afterwards,
    // so that later relative paths in the test still start from the temporary folder.
    std::filesystem::create_directories(folder);
    const std::filesystem::path back = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    writeStartupContent();
    std::filesystem::current_path(back);
}

}  // namespace

TEST(StartUp, AMissingPictureEndsTheGameWithAMessageNamingIt) {
    const char* pictures[] = {"loading", "title", "Option", "Select", "Sel1", "Sel2", "Cursor", "Number", "clear"};
    // Every round gets a new folder with the full content and takes one picture away, so the
    // message can be about that picture and no other.
    for (const char* missing : pictures) {
        TempDir dir;
        writeStartupContent();
        std::filesystem::remove(std::string("cg/") + missing + ".bmp");
        const RunResult r = runGame("--headless --steps 1");
        EXPECT_NE(r.status, 0) << missing;
        // The file is removed with a forward slash, but the message has the name with a backslash,
        // as in "cg\title.bmp".
        EXPECT_NE(r.output.find(std::string("cg\\") + missing + ".bmp"), std::string::npos) << r.output;
        // One newline means the start-up stops at the first missing picture and adds no follow-up
        // messages.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
}

TEST(StartUp, AMissingOrBrokenSoundEffectEndsTheGame) {
    for (const char* effect : {"0", "9", "19"}) {
        TempDir dir;
        writeStartupContent();
        std::filesystem::remove(std::string("sound/") + effect + ".wav");
        const RunResult r = runGame("--headless --steps 1");
        EXPECT_NE(r.status, 0) << effect;
        EXPECT_NE(r.output.find(std::string("sound\\") + effect + ".wav"), std::string::npos) << r.output;
    }
    // The broken case: the file exists and opens with the RIFF tag, but no valid sound follows. It
    // has to end the game just as a missing file does, with the file named.
    TempDir dir;
    writeStartupContent();
    TempDir::write("sound/7.wav", "RIFF junk");
    const RunResult r = runGame("--headless --steps 1");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("sound\\7.wav"), std::string::npos) << r.output;
}

// Without a sound device the game says so in one line of its own: ALSA's
// lines about the card or device it cannot find are not shown. The device
// name is one no machine has; the missing picture then ends the start-up
// right after the sound device was tried.
TEST(StartUp, WithoutASoundDeviceOnlyOurLineIsShown) {
    TempDir dir;
    writeStartupContent();
    std::filesystem::remove("cg/clear.bmp");
    const RunResult r =
        runGame("--window", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa AUDIODEV=varnak-no-such-device", true);
    const std::string audio = "varnak: no audio device (", picture = "varnak: cannot load the picture cg\\clear.bmp";
    // An assertion rather than an expectation, because the position checks below take it that
    // there are exactly two lines.
    ASSERT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 2) << r.output;
    // rfind with position 0 can match only at the very start, so this is a "starts with" test. The
    // next check wants the picture message directly after the first newline, which fixes the order
    // of the two lines.
    EXPECT_EQ(r.output.rfind(audio, 0), 0u) << r.output;
    EXPECT_EQ(r.output.find(picture), r.output.find('\n') + 1) << r.output;
    EXPECT_EQ(r.output.find("ALSA lib"), std::string::npos) << r.output;
}

// Over SSH or on a console SDL would fall back to a driver that shows
// nothing, and the game would play to nobody: it refuses in one line that
// says why and how to play instead. A driver the player names is taken.
TEST(StartUp, WithoutADisplayTheGameRefusesToStartAndSaysHowToPlay) {
    TempDir dir;
    writeStartupContent();
    // A login session has its runtime folder (without one, Wayland's
    // library complains on its own line while SDL looks for a display).
    const std::string noDriver = "timeout -s TERM 20 env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY";
    const std::string session = " XDG_RUNTIME_DIR=" + std::filesystem::current_path().string() + " SDL_AUDIODRIVER=dummy";
    struct Case {
        const char* environment;
        const char* why;
    } cases[] = {
        {"-u DISPLAY", "varnak: no display (DISPLAY is not set): "},
        {"DISPLAY=:99999", "varnak: cannot connect to display :99999: "},
    };
    for (const Case& c : cases) {
        for (const char* arguments : {"", "--window"}) {
            const RunResult r = runGame(arguments, noDriver + " " + c.environment + session);
            EXPECT_EQ(r.status, 1) << c.environment << " " << arguments << ": " << r.output;
            ASSERT_EQ(lines(r.output).size(), 1u) << r.output;
            EXPECT_EQ(r.output.rfind(c.why, 0), 0u) << r.output;
            for (const char* hint : {"xvfb-run", "--headless"})
                EXPECT_NE(r.output.find(hint), std::string::npos) << hint << " in " << r.output;
        }
    }
    // Asked for, the offscreen driver plays until the stop signal ends the
    // game as F10 does. The one signal is sent once the game runs its loop
    // (its first trace line): a timer can fire before start-up has set the
    // handler on a loaded machine, and `timeout` also signals its process
    // group, so a second signal may come, which ends the game at once.
    const RunResult r = runCommand(
        "env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(VARNAK_BINARY) +
        " --window --trace trace.jsonl & pid=$!; i=0; "
        "while [ ! -s trace.jsonl ] && [ $i -lt 600 ] && kill -0 $pid 2>/dev/null; do sleep 0.1; i=$((i+1)); done; "
        "kill -TERM $pid; wait $pid");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("display"), std::string::npos) << r.output;
}

TEST(StartUp, AScriptedRunStartsWritesTheDefaultSettingsAndEndsCleanly) {
    TempDir dir;
    writeStartupContent();
    const RunResult r = runGame("--headless --steps 30 --trace trace.jsonl");
    EXPECT_EQ(r.status, 0) << r.output;
    // The numbers are the flags in decimal, the sound mode, the music switch and the controllers
    // of players 1 and 2. 4130 is 0x1022, the same flags that SettingsApply expects when there is
    // no MMX.
    EXPECT_EQ(TempDir::read("rigset.cfg"), "4130 1 1 0 0 ");
    EXPECT_TRUE(std::filesystem::exists("log.txt"));
    const std::string trace = TempDir::read("trace.jsonl");
    // The trace has one line per logic step, so 30 steps give 30 lines, and the last one has
    // reached sceneFrame 30.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 30);
    EXPECT_NE(trace.find("{\"step\":30,\"scene\":0,\"sceneFrame\":30,"), std::string::npos) << trace;
}

TEST(StartUp, BadCommandLinesAndKeyFilesAreRefused) {
    TempDir dir;
    writeStartupContent();
    // The unknown key stands on the second line so that the expected "bad.keys:2:" proves that
    // lines are counted from 1.
    TempDir::write("bad.keys", "0 Enter\n10 Bogus\n");
    // This is 2 to the power of 64, one more than a 64-bit step can hold.
    TempDir::write("far.keys", "18446744073709551616 Enter\n");
    struct Case {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--steps 5", "--steps and --keys need --headless"},
        {"--headless --layout 444", "--layout takes 555 or 565"},
        {"--frobnicate", "unknown option --frobnicate"},
        {"--headless --keys missing.keys", "missing.keys: cannot open"},
        {"--headless --keys bad.keys", "bad.keys:2: unknown key \"Bogus\""},
        {"--headless --steps 1 --keys far.keys", "far.keys:1: the logic step 18446744073709551616 is larger than"},
    };
    for (const Case& c : cases) {
        const RunResult r = runGame(c.arguments);
        // Status 2 stands for a refused command line or key file; content that cannot be found
        // gives 1 in a later test.
        EXPECT_EQ(r.status, 2) << c.arguments;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.arguments << ": " << r.output;
    }
}

TEST(KeyScript, HoldsKeysAndJoysticksFromTheirStepOn) {
    KeyScript script;
    std::string error;
    // The comment line makes no entry, while the bare "0" makes one with nothing held, hence three
    // entries from four lines. Lower-case "space" is accepted as a key name.
    ASSERT_TRUE(parseKeyScript("# menu\n0\n5 Enter space\n9 joy2:b9 joy1:left V\n", "k", script, error)) << error;
    ASSERT_EQ(script.entries.size(), 3u);
    EXPECT_EQ(script.entries[1].step, 5u);
    EXPECT_EQ(script.entries[1].keys, (std::vector<uint8_t>{platform::DikReturn, platform::DikSpace}));
    // Joysticks and buttons are numbered from 1 in the script and from 0 in the arrays: joy2:b9
    // becomes joysticks[1].rgbButtons[8]. 0x80 is the bit DirectInput uses for a pressed button.
    EXPECT_EQ(script.entries[2].joysticks[1].rgbButtons[8], 0x80);
    EXPECT_EQ(script.entries[2].joysticks[0].lX, -1000);
    EXPECT_EQ(script.entries[2].keys, (std::vector<uint8_t>{platform::DikV}));
    EXPECT_EQ(script.joystickCount, 2);
    // Each script breaks one rule: the step must be a number, steps may not go backwards, there
    // are two joysticks, and a joystick has 32 buttons.
    for (const char* bad : {"x Enter\n", "5 Enter\n3 Space\n", "0 joy3:up\n", "0 joy1:b33\n"}) {
        KeyScript s;
        EXPECT_FALSE(parseKeyScript(bad, "k", s, error)) << bad;
    }
    KeyScript largest;
    EXPECT_TRUE(parseKeyScript("18446744073709551615 Enter\n", "k", largest, error)) << error;
    // at() throws if the parse above failed and left no entry, where [] would read outside the
    // vector.
    EXPECT_EQ(largest.entries.at(0).step, UINT64_MAX);
    for (const char* beyond : {"18446744073709551616 Enter\n", "0\n99999999999999999999999999 Space\n"}) {
        KeyScript s;
        // Emptied so that a message left by an earlier parse cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(parseKeyScript(beyond, "k", s, error)) << beyond;
        EXPECT_EQ(error.rfind(std::string("k:") + (beyond[0] == '0' ? "2" : "1") + ": the logic step ", 0), 0u) << error;
    }
}

TEST(DirectionTables, PointCounterClockwiseWithTheGamesPi) {
    buildDirectionTables();
    // The first index is the direction in steps of 5.625 degrees, so 16, 32 and 48 are 90, 180 and
    // 270 degrees. The second is the speed less one. Since y grows downwards on the screen, a
    // direction of 90 degrees has a negative vy.
    for (int s = 1; s <= 10; ++s) {
        EXPECT_EQ(directionVx[0][s - 1], float(s));
        // -0.0f compares equal to 0.0f, so this line does not pin the sign of the zero.
        EXPECT_EQ(directionVy[0][s - 1], -0.0f);
        EXPECT_NEAR(directionVy[16][s - 1], -s, 1e-5);
        EXPECT_NEAR(directionVx[32][s - 1], -s, 1e-5);
        EXPECT_NEAR(directionVy[48][s - 1], s, 1e-5);
    }
    // pi taken as 3.141592 leaves the cosine of "90 degrees" slightly positive.
    EXPECT_GT(directionVx[16][0], 0.0f);
    // The cosine here is about 3.3e-7, so the tolerance has to be much smaller than that: with
    // 1e-5, as used above, an exact zero would pass too.
    EXPECT_NEAR(directionVx[16][0], std::cos(1.5707960), 1e-9);
    EXPECT_NEAR(directionVx[8][9], 10 * std::cos(45 * 0.01745328888888889), 1e-5);
}

TEST(DirectionTables, EntriesRoundedInTheGamesOrder) {
    // Worked out with 200-bit arithmetic from the angle k x 5.625 x
    // 0.01745328888888889: vx = s x (the cosine rounded to a float), rounded;
    // vy = -(s x sine) rounded to a float once. Each case is one where the
    // other order (cosine product rounded once, sine rounded before the
    // product) gives a different float, or where pi = 3.141592 shows.
    const struct {
        // The values are hexadecimal floats, which give the exact bits, so they are compared
        // without a tolerance. For direction 1 at speed 7 the angle is 5.625 degrees: vx is about
        // 6.966 and vy about -0.686.
        int k, s;
        float vx, vy;
    } cases[] = {
        {1, 7, 0x1.bdd7bep+2f, -0x1.5f4b1ap-1f},    {1, 9, 0x1.1e9cfap+3f, -0x1.c3a9b4p-1f},
        {3, 7, 0x1.acb594p+2f, -0x1.041854p+1f},    {6, 9, 0x1.deed30p+2f, -0x1.400226p+2f},
        {8, 10, 0x1.c48c64p+2f, -0x1.c48c5cp+2f},   {9, 5, 0x1.960306p+1f, -0x1.eeba04p+1f},
        {10, 6, 0x1.aaad98p+1f, -0x1.3f48c8p+2f},   {16, 1, 0x1.5ee4b2p-22f, -0x1.000000p+0f},
        {16, 5, 0x1.b69ddep-20f, -0x1.400000p+2f},  {16, 10, 0x1.b69ddep-19f, -0x1.400000p+3f},
        {17, 10, -0x1.f5d894p-1f, -0x1.3e758ap+3f}, {22, 7, -0x1.f1ca66p+1f, -0x1.747f9ep+2f},
        {29, 10, -0x1.32388ap+3f, -0x1.7390acp+1f}, {32, 3, -0x1.800000p+1f, -0x1.072b86p-19f},
        {48, 7, -0x1.cc8c2ap-18f, 0x1.c00000p+2f},  {58, 9, 0x1.deed16p+2f, 0x1.400250p+2f},
    };
    buildDirectionTables();
    for (const auto& c : cases) {
        EXPECT_EQ(directionVx[c.k][c.s - 1], c.vx) << "direction " << c.k << " speed " << c.s;
        EXPECT_EQ(directionVy[c.k][c.s - 1], c.vy) << "direction " << c.k << " speed " << c.s;
    }
}

class SettingsApply : public GameTest {
protected:
    void TearDown() override {
        // mmxProbe is a global that the tests replace. It is put back here, even after a failed
        // assertion, so that later tests ask the real processor again.
        mmxProbe = hasMmx;
        GameTest::TearDown();
    }
};

TEST_F(SettingsApply, WithoutMmxTheMmxChoicesFallBack) {
    mmxProbe = [] { return 0; };
    // Without MMX both digits 4 drop to 2 and the 0x1000 bit stays: 0x1044 becomes 0x1022.
    settings.flags = 0x1044;
    settings.apply();
    EXPECT_EQ(settings.flags, 0x1022);
    EXPECT_EQ(settings.mmxAvailable, 0);
    mmxProbe = [] { return 1; };
    // Set again because the first apply has overwritten the flags; with MMX reported they must
    // come through unchanged.
    settings.flags = 0x1044;
    settings.apply();
    EXPECT_EQ(settings.flags, 0x1044);
}

TEST_F(SettingsApply, ControllerDefaultsAndTheDirect3DExampleFile) {
    TempDir dir;
    TempDir::write("rigset.cfg", "32770 2 0 6 1 ");
    // The game the fixture started is stopped and started anew, so that the display is created
    // under the flags from the file. The order matters: read fills the flags, setRenderPathFlags
    // turns them into direct3DMode, and only then does createDisplay run.
    stop();
    start(platform::PixelLayout::Rgb565, 0);
    settings.read("rigset.cfg");
    setRenderPathFlags(settings.flags);
    EXPECT_EQ(game.direct3DMode, 1);
    EXPECT_TRUE(!usesDirectDrawDisplay(settings.flags));
    std::string error;
    ASSERT_EQ(createDisplay(error), 0) << error;
    EXPECT_NE(game.d3dxContext, nullptr);
    settings.apply();
    EXPECT_EQ(settings.soundMode, 2);
    EXPECT_EQ(settings.musicOn, 0);
    // The file has the controllers the other way round from the defaults checked below, 6 and 1
    // against 1 and 6, so defaults could not pass for values that were read.
    EXPECT_EQ(settings.player1Controller, 6);
    EXPECT_EQ(settings.player2Controller, 1);
    EXPECT_NE(game.primary, nullptr) << "apply refreshes the Direct3D buffers";

    Settings fresh;
    fresh.apply();
    EXPECT_EQ(fresh.player1Controller, 1);
    EXPECT_EQ(fresh.player2Controller, 6);
}

// Runs single loop iterations of a stage on a clock that starts at 0. SetUp does not call the base
// version but starts the game itself, with the layout from a virtual method so that a derived
// fixture can choose another one. Presented frames are kept, and the tests count or inspect them.
class FrameTickTest : public GameTest {
protected:
    void SetUp() override {
        start(layout());
        platform::headless::setTime(0);
        frameTimer = FrameTimer(60, 60, 0, 0, 1);
        openInput();
        game.active = 1;
        game.scene = Scene::Stage;
        platform::headless::keepFrames(true);
    }
    virtual platform::PixelLayout layout() const { return platform::PixelLayout::Rgb565; }
    // One loop iteration 17 ms after the last began (presents take their
    // refresh out of those 17 ms), as in a headless run.
    void tick() {
        beginHeadlessIteration(iterationStart_);
        frameTick();
    }
    // When the last iteration began, carried from tick to tick; it starts at 0 like the clock set
    // in SetUp.
    uint32_t iterationStart_ = 0;
};

// A tick runs its logic step before it draws, and the scene is drawn once sceneFrame is above 0.
// From -1 the first tick reaches 0 and shows nothing, the second reaches 1 and is drawn. Paused at
// 0 the count cannot rise, so nothing is ever drawn, while paused at 1 every tick is.
TEST_F(FrameTickTest, AScenesFramesBeginAfterItsFirstLogicStep) {
    // sceneFrame -1 is a switch made in a logic step, 0 one made while
    // drawing; paused, the count stays where it is.
    const struct {
        int32_t sceneFrame;
        int32_t paused;
        std::vector<bool> drawn;  // by tick
    } cases[] = {
        {-1, 0, {false, true, true}},
        {0, 0, {true, true}},
        {-3, 0, {false, false, false, true}},
        {0, 1, {false, false, false}},
        {-1, 1, {false, false}},
        {1, 1, {true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("sceneFrame " + std::to_string(c.sceneFrame) + (c.paused ? ", paused" : ""));
        game.sceneFrame = c.sceneFrame;
        game.drawFrame = 0;
        game.paused = c.paused;
        int32_t frames = 0;
        for (size_t i = 0; i < c.drawn.size(); ++i) {
            // Kept frames pile up over all the cases, so a drawn frame is recognised by the growth
            // during this tick.
            const size_t before = platform::headless::keptFrames().size();
            tick();
            const bool drawn = platform::headless::keptFrames().size() > before;
            EXPECT_EQ(drawn, c.drawn[i]) << "tick " << i + 1;
            frames += drawn ? 1 : 0;
        }
        EXPECT_EQ(game.drawFrame, frames);
        EXPECT_EQ(game.sceneFrame, c.paused ? c.sceneFrame : c.sceneFrame + int32_t(c.drawn.size()));
    }
}

TEST_F(FrameTickTest, EscapeTogglesThePauseOncePerPress) {
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_EQ(game.sceneFrame, 3);
    platform::headless::setKey(platform::DikEscape, true);
    inputButton(14, 1);  // the tick reads the buffers the last query left
    tick();
    EXPECT_EQ(game.paused, 1);
    // Taken after the tick that set the pause, so the check below does not depend on whether that
    // tick still counted.
    const int32_t frozen = game.sceneFrame;
    const size_t framesBefore = platform::headless::keptFrames().size();
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_EQ(game.paused, 1) << "holding the key does not toggle again";
    EXPECT_EQ(game.sceneFrame, frozen);
    EXPECT_EQ(platform::headless::keptFrames().size(), framesBefore + 5) << "paused frames are still drawn";
    // The key has to be up for a tick before pressing it counts as a new press; without this step
    // the pause would stay on.
    platform::headless::setKey(platform::DikEscape, false);
    tick();
    platform::headless::setKey(platform::DikEscape, true);
    tick();
    EXPECT_EQ(game.paused, 0);
}

// Runs the flash test in both 16-bit layouts, since white is a different value in each.
class FrameTickFlash : public FrameTickTest, public ::testing::WithParamInterface<platform::PixelLayout> {
protected:
    platform::PixelLayout layout() const override { return GetParam(); }
};

TEST_P(FrameTickFlash, WhitensEverySecondFrameAndCountsLogicSteps) {
    // One tick beforehand takes drawFrame from 0 to 1. The frame it presents is then cleared, so
    // frames[0] is the first one after the flash was set.
    tick();
    game.flashFrames = 4;
    platform::headless::clearKeptFrames();
    for (int i = 0; i < 6; ++i) tick();
    EXPECT_EQ(game.flashFrames, 0);
    const auto& frames = platform::headless::keptFrames();
    ASSERT_EQ(frames.size(), 6u);
    // Every channel at its top value; 5-5-5 has no use for bit 15.
    const uint16_t white = GetParam() == platform::PixelLayout::Rgb555 ? 0x7FFF : 0xFFFF;
    auto whiteBelowOverlay = [&](const platform::headless::Frame& f) {
        // Starts at row 16, below the strip where the FPS text is drawn, because that text would
        // spoil the comparison.
        for (size_t i = 640 * 16; i < f.pixels.size(); ++i)
            if ((f.pixels[i] & white) != white) return false;
        return true;
    };
    // drawFrame 1..6 while flashFrames counts 3, 2, 1, 0: even drawFrames flash.
    EXPECT_FALSE(whiteBelowOverlay(frames[0]));
    // The one white frame: drawFrame is 2 and flashFrames is 2. At frames[3] drawFrame is even
    // again, 4, but flashFrames has already reached 0.
    EXPECT_TRUE(whiteBelowOverlay(frames[1]));
    EXPECT_FALSE(whiteBelowOverlay(frames[2]));
    EXPECT_FALSE(whiteBelowOverlay(frames[3]));
    EXPECT_FALSE(whiteBelowOverlay(frames[4]));
    EXPECT_FALSE(whiteBelowOverlay(frames[5]));
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, FrameTickFlash,
                         ::testing::Values(platform::PixelLayout::Rgb565, platform::PixelLayout::Rgb555),
                         [](const auto& info) { return info.param == platform::PixelLayout::Rgb555 ? "Rgb555" : "Rgb565"; });

TEST_F(FrameTickTest, DrawingRateKeysChangeOnlyTheFrames) {
    platform::headless::setKey(platform::DikF3, true);  // 15 frames per second
    for (int i = 0; i < 60; ++i) tick();
    EXPECT_EQ(game.sceneFrame, 60);
    // 60 logic steps at 15 of 60 frames per second draw one frame in four, 60 / 4 = 15, while
    // sceneFrame still counts every step.
    EXPECT_EQ(game.drawFrame, 15);
    EXPECT_EQ(frameTimer.drawRate, 15u);
    // F3 is released before F1 goes down, so one rate key is held at a time.
    platform::headless::setKey(platform::DikF3, false);
    platform::headless::setKey(platform::DikF1, true);
    tick();
    EXPECT_EQ(frameTimer.drawRate, 60u);
}

TEST(ScriptedGame, ShowsTheLoadingScreenFadingInThenTheTitleAndTheFpsText) {
    TempDir dir;
    writeStartupContent();
    HeadlessSetup setup;
    setup.display = HeadlessSetup::Display::None;
    HeadlessGame headless(setup);
    ASSERT_TRUE(headless.ok()) << headless.error();
    platform::headless::keepFrames(true);
    GameOptions options;
    options.headless = true;
    options.steps = 120;
    EXPECT_EQ(headless.run(options), 0) << headless.error();
    const auto& frames = platform::headless::keptFrames();
    // 33 frames of fading in, 33 of fading out and at least 100 after them. That is 166 frames
    // from 120 steps, so the fades present frames beyond one per step. The assertion also covers
    // the fixed indexes used below.
    ASSERT_GE(frames.size(), 33u + 33u + 100u);
    auto at = [](const platform::headless::Frame& f, int x, int y) { return f.pixels[size_t(y) * 640 + size_t(x)]; };
    // The fade-in: black first, then brighter, then the picture itself.
    EXPECT_EQ(at(frames[0], 300, 200), 0);
    // Shifting by 11 leaves the five red bits of a 5-6-5 pixel, so brightness is compared by red
    // alone.
    EXPECT_LT(at(frames[10], 300, 200) >> 11, at(frames[32], 300, 200) >> 11);
    EXPECT_NE(at(frames[32], 300, 200), 0);
    EXPECT_EQ(at(frames[32], 100, 100), 0) << "the loading picture sits at (195, 90) on black";
    // The title fades the loading screen out again and shows its menu.
    EXPECT_EQ(at(frames[33], 300, 200), at(frames[32], 300, 200));
    EXPECT_EQ(at(frames[65], 300, 200), 0);
    EXPECT_EQ(at(frames.back(), 300, 200), game.titleImage->pixel(300, 200));
    EXPECT_EQ(game.titlePhase, 2);
    // Counts pure white pixels in the top left 64 x 16 corner. The digits depend on the measured
    // rate, so the test asks for enough white and not for a certain text.
    int white = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) white += at(frames.back(), x, y) == 0xFFFF;
    EXPECT_GT(white, 40) << "the FPS text";
}

TEST(StartUp, CaptureMakesItsFolderOrRefusesOnceAtTheStart) {
    TempDir dir;
    writeStartupContent();
    // Neither shots nor shots/first exists yet, so the program has to make the parent as well.
    RunResult r = runGame("--headless --steps 3 --capture shots/first");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "");
    EXPECT_TRUE(std::filesystem::exists("shots/first/frame-000001.png"));
    // A plain file in the place of a parent folder makes creating it fail for any user, root
    // included, which removed write permission would not do.
    TempDir::write("blocked", "a file where the folder would go");
    r = runGame("--headless --steps 3 --capture blocked/shots");
    EXPECT_EQ(r.status, 2) << r.output;
    // Three steps but a single line: the refusal comes before the run and not once per captured
    // frame.
    EXPECT_EQ(lineCount(r.output), 1u) << r.output;
    EXPECT_NE(r.output.find("blocked/shots: cannot create the capture folder"), std::string::npos) << r.output;
}

// A copy of the program with its content in game/ beside it, started from
// another folder: files named on the command line are taken from there,
// and settings and log go beside the content.
TEST(StartUp, FindsTheContentBesideTheProgramAndSaysWhereItLookedWhenItIsNot) {
    namespace fs = std::filesystem;
    TempDir dir;
    fs::create_directories("bin");
    // The program is copied because it looks beside its own file; run from the build folder it
    // would look there and not in bin/game.
    fs::copy_file(VARNAK_BINARY, "bin/varnak");
    writeStartupContentIn("bin/game");
    // This write also makes the folder elsewhere, which the cd below needs.
    TempDir::write("elsewhere/run.keys", "0\n2 Enter\n");
    // run.keys and trace.jsonl are given without a folder and must be resolved from elsewhere,
    // although the content lies in bin/game.
    const RunResult r = runCommand("cd elsewhere && ../bin/varnak --headless --steps 3 --keys run.keys --trace trace.jsonl");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(TempDir::read("bin/game/rigset.cfg"), "4130 1 1 0 0 ");
    EXPECT_TRUE(fs::exists("bin/game/log.txt"));
    EXPECT_EQ(lineCount(TempDir::read("elsewhere/trace.jsonl")), 3u);
    EXPECT_FALSE(fs::exists("elsewhere/rigset.cfg"));
    EXPECT_FALSE(fs::exists("elsewhere/log.txt"));

    fs::remove_all("bin/game");
    // A game installed on this machine would be found at its place.
    if (fs::exists(VARNAK_INSTALLED_DATA_DIR "/cg")) return;
    const RunResult none = runCommand("cd elsewhere && ../bin/varnak --headless --steps 3");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(lineCount(none.output), 1u) << none.output;
    EXPECT_NE(none.output.find("cannot find the game's content"), std::string::npos) << none.output;
    // The message lists the places searched; the comma after the starting folder shows that more
    // follow, among them the game folder beside the program.
    EXPECT_NE(none.output.find((dir.path() / "elsewhere").string() + ", "), std::string::npos) << none.output;
    EXPECT_NE(none.output.find((dir.path() / "bin/game").string()), std::string::npos) << none.output;
    EXPECT_FALSE(fs::exists("elsewhere/rigset.cfg"));
    EXPECT_FALSE(fs::exists("elsewhere/log.txt"));
}

// Root writes anywhere, so the read-only folder is tried as the user nobody.
TEST(StartUp, AReadOnlyContentFolderSendsSettingsAndLogToTheXdgFoldersForBothPrograms) {
    namespace fs = std::filesystem;
    if (::geteuid() != 0 || std::system("command -v setpriv >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs root and setpriv to run as another user";
    TempDir dir;
    fs::copy_file(VARNAK_BINARY, "varnak");
    fs::copy_file(RIGSET_BINARY, "rigset");
    writeStartupContentIn("content");
    // The owner, root, keeps full access, while everyone else can enter and read but not create
    // files: mode 755.
    fs::permissions("content", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories("home");
    // 65534 is the same user id that setpriv switches to below. Without owning home, that user
    // could not create .config or .local in it.
    ASSERT_EQ(::chown("home", 65534, 65534), 0);
    // Dropping root's groups keeps group rights from helping, and unsetting both XDG variables
    // makes the programs fall back to .config and .local/state under HOME, where the checks look.
    const std::string asNobody = "cd content && setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_CONFIG_HOME "
                                 "-u XDG_STATE_HOME HOME='" + (dir.path() / "home").string() + "' ";
    RunResult r = runCommand(asNobody + "../varnak --headless --steps 2");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(TempDir::read("home/.config/varnak/rigset.cfg"), "4130 1 1 0 0 ");
    EXPECT_TRUE(fs::exists("home/.local/state/varnak/log.txt"));
    EXPECT_FALSE(fs::exists("content/rigset.cfg"));
    EXPECT_FALSE(fs::exists("content/log.txt"));

    r = runCommand(asNobody + "../rigset --set 'render=Use Direct3D'");
    EXPECT_EQ(r.status, 0) << r.output;
    // 32802 is 0x8022: against 4130, which is 0x1022, the render choice has changed and the low
    // digits 22 are kept. The controllers are now written as 1 and 6, the values a fresh Settings
    // has after apply.
    EXPECT_EQ(TempDir::read("home/.config/varnak/rigset.cfg"), "32802 1 1 1 6 ") << "Rigset edits the game's file";

    // A file its user cannot read is left alone by both programs.
    fs::permissions("home/.config/varnak/rigset.cfg", fs::perms::none);
    r = runCommand(asNobody + "../varnak --headless --steps 2");
    // The game warns in one line and plays on, whereas Rigset below gives up with status 1, since
    // saving would replace settings it could not read.
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(lineCount(r.output), 1u) << r.output;
    EXPECT_NE(r.output.find("cannot read the settings file " + (dir.path() / "home/.config/varnak/rigset.cfg").string() +
                            " (Permission denied)"),
              std::string::npos)
        << r.output;
    r = runCommand(asNobody + "../rigset --set 'render=Mixed Mode'");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("cannot read the settings file"), std::string::npos) << r.output;
    EXPECT_EQ(TempDir::read("home/.config/varnak/rigset.cfg"), "32802 1 1 1 6 ");
}
