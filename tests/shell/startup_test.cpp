#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "BmpWriter.h"
#include "GameFixture.h"
#include "TempDir.h"
#include "shell/Entry.h"
#include "shell/FrameTick.h"
#include "shell/FrameTimer.h"
#include "shell/ScriptedRun.h"

namespace {

struct RunResult {
    int status;
    std::string output;
};

// Runs the real program in the current directory: its exit status and what
// it wrote on both streams, or on standard error alone.
RunResult runGame(const std::string& arguments, const std::string& environment = "", bool errorsOnly = false) {
    const std::string command = environment + " " + std::string(VARNAK_BINARY) + " " + arguments +
                                (errorsOnly ? " 2>&1 >/dev/null" : " 2>&1");
    std::FILE* p = ::popen(command.c_str(), "r");
    RunResult r{-1, ""};
    if (!p) return r;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) r.output += buffer;
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace

TEST(StartUp, AMissingPictureEndsTheGameWithAMessageNamingIt) {
    const char* pictures[] = {"loading", "title", "Option", "Select", "Sel1", "Sel2", "Cursor", "Number", "clear"};
    for (const char* missing : pictures) {
        TempDir dir;
        writeStartupContent();
        std::filesystem::remove(std::string("cg/") + missing + ".bmp");
        const RunResult r = runGame("--headless --steps 1");
        EXPECT_NE(r.status, 0) << missing;
        EXPECT_NE(r.output.find(std::string("cg\\") + missing + ".bmp"), std::string::npos) << r.output;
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
    ASSERT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 2) << r.output;
    EXPECT_EQ(r.output.rfind(audio, 0), 0u) << r.output;
    EXPECT_EQ(r.output.find(picture), r.output.find('\n') + 1) << r.output;
    EXPECT_EQ(r.output.find("ALSA lib"), std::string::npos) << r.output;
}

TEST(StartUp, AScriptedRunStartsWritesTheDefaultSettingsAndEndsCleanly) {
    TempDir dir;
    writeStartupContent();
    const RunResult r = runGame("--headless --steps 30 --trace trace.jsonl");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(TempDir::read("rigset.cfg"), "4130 1 1 0 0 ");
    EXPECT_TRUE(std::filesystem::exists("log.txt"));
    const std::string trace = TempDir::read("trace.jsonl");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 30);
    EXPECT_NE(trace.find("{\"step\":30,\"scene\":0,\"sceneFrame\":30,"), std::string::npos) << trace;
}

TEST(StartUp, BadCommandLinesAndKeyFilesAreRefused) {
    TempDir dir;
    writeStartupContent();
    TempDir::write("bad.keys", "0 Enter\n10 Bogus\n");
    struct Case {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--steps 5", "--steps and --keys need --headless"},
        {"--headless --layout 444", "--layout takes 555 or 565"},
        {"--frobnicate", "unknown option --frobnicate"},
        {"--headless --keys missing.keys", "missing.keys: cannot open"},
        {"--headless --keys bad.keys", "bad.keys:2: unknown key \"Bogus\""},
    };
    for (const Case& c : cases) {
        const RunResult r = runGame(c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.arguments << ": " << r.output;
    }
}

TEST(KeyScript, HoldsKeysAndJoysticksFromTheirStepOn) {
    KeyScript script;
    std::string error;
    ASSERT_TRUE(parseKeyScript("# menu\n0\n5 Enter space\n9 joy2:b9 joy1:left V\n", "k", script, error)) << error;
    ASSERT_EQ(script.entries.size(), 3u);
    EXPECT_EQ(script.entries[1].step, 5u);
    EXPECT_EQ(script.entries[1].keys, (std::vector<uint8_t>{0x1C, 0x39}));
    EXPECT_EQ(script.entries[2].joysticks[1].rgbButtons[8], 0x80);
    EXPECT_EQ(script.entries[2].joysticks[0].lX, -1000);
    EXPECT_EQ(script.entries[2].keys, (std::vector<uint8_t>{0x2F}));
    EXPECT_EQ(script.joystickCount, 2);
    for (const char* bad : {"x Enter\n", "5 Enter\n3 Space\n", "0 joy3:up\n", "0 joy1:b33\n"}) {
        KeyScript s;
        EXPECT_FALSE(parseKeyScript(bad, "k", s, error)) << bad;
    }
}

TEST(DirectionTables, PointCounterClockwiseWithTheGamesPi) {
    buildDirectionTables();
    for (int s = 1; s <= 10; ++s) {
        EXPECT_EQ(directionVx[0][s - 1], float(s));
        EXPECT_EQ(directionVy[0][s - 1], -0.0f);
        EXPECT_NEAR(directionVy[16][s - 1], -s, 1e-5);
        EXPECT_NEAR(directionVx[32][s - 1], -s, 1e-5);
        EXPECT_NEAR(directionVy[48][s - 1], s, 1e-5);
    }
    // pi taken as 3.141592 leaves the cosine of "90 degrees" slightly positive.
    EXPECT_GT(directionVx[16][0], 0.0f);
    EXPECT_NEAR(directionVx[16][0], std::cos(1.5707960), 1e-9);
    EXPECT_NEAR(directionVx[8][9], 10 * std::cos(45 * 0.01745328888888889), 1e-5);
}

class SettingsApply : public HeadlessGame {
protected:
    void TearDown() override {
        mmxProbe = hasMmx;
        HeadlessGame::TearDown();
    }
};

TEST_F(SettingsApply, WithoutMmxTheMmxChoicesFallBack) {
    mmxProbe = [] { return 0; };
    settings.flags = 0x1044;
    settings.apply();
    EXPECT_EQ(settings.flags, 0x1022);
    EXPECT_EQ(settings.mmxAvailable, 0);
    mmxProbe = [] { return 1; };
    settings.flags = 0x1044;
    settings.apply();
    EXPECT_EQ(settings.flags, 0x1044);
}

TEST_F(SettingsApply, ControllerDefaultsAndTheDirect3DExampleFile) {
    TempDir dir;
    TempDir::write("rigset.cfg", "32770 2 0 6 1 ");
    stop();
    start(platform::PixelLayout::Rgb565, 0);
    settings.read("rigset.cfg");
    setRenderPathFlags(settings.flags);
    EXPECT_EQ(game.direct3DMode, 1);
    EXPECT_TRUE(!usesDirectDrawDisplay(settings.flags));
    ASSERT_EQ(createDisplay(), 0);
    EXPECT_NE(game.d3dxContext, nullptr);
    settings.apply();
    EXPECT_EQ(settings.soundMode, 2);
    EXPECT_EQ(settings.musicOn, 0);
    EXPECT_EQ(settings.player1Controller, 6);
    EXPECT_EQ(settings.player2Controller, 1);
    EXPECT_NE(game.primary, nullptr) << "apply refreshes the Direct3D buffers";

    Settings fresh;
    fresh.apply();
    EXPECT_EQ(fresh.player1Controller, 1);
    EXPECT_EQ(fresh.player2Controller, 6);
}

class FrameTickTest : public HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        platform::headless::setTime(0);
        frameTimer = FrameTimer(60, 60, 0, 0, 1);
        openInput();
        game.active = 1;
        game.scene = Stage;
        platform::headless::keepFrames(true);
    }
    // One loop iteration 17 ms later.
    void tick() {
        platform::headless::advanceTime(17);
        frameTick();
    }
};

TEST_F(FrameTickTest, EscapeTogglesThePauseOncePerPress) {
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_EQ(game.sceneFrame, 3);
    platform::headless::setKey(KeyEscape, true);
    inputButton(14, 1);  // the tick reads the buffers the last query left
    tick();
    EXPECT_EQ(game.paused, 1);
    const int32_t frozen = game.sceneFrame;
    const size_t framesBefore = platform::headless::keptFrames().size();
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_EQ(game.paused, 1) << "holding the key does not toggle again";
    EXPECT_EQ(game.sceneFrame, frozen);
    EXPECT_EQ(platform::headless::keptFrames().size(), framesBefore + 5) << "paused frames are still drawn";
    platform::headless::setKey(KeyEscape, false);
    tick();
    platform::headless::setKey(KeyEscape, true);
    tick();
    EXPECT_EQ(game.paused, 0);
}

TEST_F(FrameTickTest, FlashWhitensEverySecondFrameAndCountsLogicSteps) {
    tick();
    game.flashFrames = 4;
    platform::headless::clearKeptFrames();
    for (int i = 0; i < 6; ++i) tick();
    EXPECT_EQ(game.flashFrames, 0);
    const auto& frames = platform::headless::keptFrames();
    ASSERT_EQ(frames.size(), 6u);
    auto whiteBelowOverlay = [](const platform::headless::Frame& f) {
        for (size_t i = 640 * 16; i < f.pixels.size(); ++i)
            if (f.pixels[i] != 0xFFFF) return false;
        return true;
    };
    // drawFrame 1..6 while flashFrames counts 3, 2, 1, 0: even drawFrames flash.
    EXPECT_FALSE(whiteBelowOverlay(frames[0]));
    EXPECT_TRUE(whiteBelowOverlay(frames[1]));
    EXPECT_FALSE(whiteBelowOverlay(frames[2]));
    EXPECT_FALSE(whiteBelowOverlay(frames[3]));
    EXPECT_FALSE(whiteBelowOverlay(frames[5]));
}

TEST_F(FrameTickTest, DrawingRateKeysChangeOnlyTheFrames) {
    platform::headless::setKey(0x3D, true);  // F3: 15 frames per second
    for (int i = 0; i < 60; ++i) tick();
    EXPECT_EQ(game.sceneFrame, 60);
    EXPECT_EQ(game.drawFrame, 15);
    EXPECT_EQ(frameTimer.drawRate, 15u);
    platform::headless::setKey(0x3D, false);
    platform::headless::setKey(0x3B, true);  // F1
    tick();
    EXPECT_EQ(frameTimer.drawRate, 60u);
}

TEST(ScriptedGame, ShowsTheLoadingScreenFadingInAndTheFpsText) {
    TempDir dir;
    writeStartupContent();
    resetGameState();
    platform::PlatformOptions o;
    o.headless = true;
    ASSERT_TRUE(platform::initPlatform(o));
    platform::headless::reset();
    platform::headless::keepFrames(true);
    GameOptions options;
    options.headless = true;
    options.steps = 120;
    ScriptedRun run;
    std::string error;
    ASSERT_TRUE(run.open(options, error)) << error;
    logicStepCount = 0;
    EXPECT_EQ(gameMain(&run), 0);
    const auto& frames = platform::headless::keptFrames();
    ASSERT_GE(frames.size(), 33u + 100u);
    auto at = [](const platform::headless::Frame& f, int x, int y) { return f.pixels[size_t(y) * 640 + size_t(x)]; };
    // The fade-in: black first, then brighter, then the picture itself.
    EXPECT_EQ(at(frames[0], 300, 200), 0);
    EXPECT_LT(at(frames[10], 300, 200) >> 11, at(frames[32], 300, 200) >> 11);
    EXPECT_EQ(at(frames[32], 300, 200), at(frames.back(), 300, 200));
    EXPECT_EQ(at(frames.back(), 100, 100), 0) << "the loading picture sits at (195, 90) on black";
    int white = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) white += at(frames.back(), x, y) == 0xFFFF;
    EXPECT_GT(white, 40) << "the FPS text";
    platform::headless::reset();
    closeInput();
    platform::shutdownPlatform();
    resetGameState();
}
