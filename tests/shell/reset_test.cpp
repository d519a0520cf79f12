/*
 * Exercises the process-wide game state directly: one test dirties the globals of input, surfaces,
 * sound and timing, calls resetGame once and checks that the marks are gone. Another enters a
 * scene both ways and compares the frame counters. The last uses the clock with no backend chosen
 * and expects the process to stop.
 */
#include <gtest/gtest.h>

#include <memory>

#include "WavWriter.h"
#include "audio_input/Input.h"
#include "audio_input/Sound.h"
#include "display/Surfaces.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/sound.h"
#include "shell/FrameTick.h"
#include "shell/FrameTimer.h"
#include "shell/HeadlessGame.h"
#include "shell/Reset.h"
#include "shell/SceneFlow.h"
#include "sprites/SpriteFrame.h"
#include "state/GameState.h"

TEST(ResetGame, PutsEverySubsystemBackToItsProcessStart) {
    HeadlessSetup setup;
    setup.openInput = true;
    HeadlessGame headless(setup);
    ASSERT_TRUE(headless.ok()) << headless.error();

    // Leave a mark in each subsystem, as a game that ran for a while does.
    game.scene = Scene::Stage;
    game.sceneFrame = 300;
    game.playerCount = 2;
    game.menuCursorX = 185;
    game.pauseArmed = 0;
    HeadlessGame::hold(platform::DikUp);
    inputButton(0, 1);
    joyState[1].lX = 1000;
    // Proves the map was filled; otherwise the check for 0 after the reset would pass with nothing
    // cleared.
    ASSERT_NE(keyMap[0][0], 0);
    storeSurface(5, createWorkSurface(4, 4));
    frameCountTable[3] = 7;
    ASSERT_EQ(openSound(), 0);
    const std::string effect = wavfile::wav16(22050, wavfile::sine(22050, 100, {440}, 1000));
    std::string error;
    soundTable[4] = game.directSound->createBuffer(effect.data(), effect.size(), error);
    ASSERT_NE(soundTable[4], nullptr) << error;
    logicStepCount = 9;
    raiseDebugBanner = [] {};
    // Moves the clock off 0 before the start, so a time kept by the timer differs from the 0
    // expected later.
    platform::headless::setTime(500);
    frameTimer.start();
    frameTimer.setDrawRate(15);

    // The headless object is still in scope, so its destructor runs after this, on state already
    // cleared.
    resetGame();

    EXPECT_EQ(game.scene, Scene::Title);
    EXPECT_EQ(game.sceneFrame, 0);
    EXPECT_EQ(game.playerCount, 1);
    EXPECT_EQ(game.menuCursorX, 170);
    EXPECT_EQ(game.pauseArmed, 1);
    EXPECT_EQ(game.settings, nullptr);
    EXPECT_EQ(game.directDraw, nullptr);
    EXPECT_EQ(keyState[platform::DikUp], 0);
    EXPECT_EQ(joyState[1].lX, 0);
    EXPECT_EQ(keyMap[0][0], 0) << "the key maps come with openInput";
    EXPECT_EQ(game.keyboard, nullptr);
    EXPECT_FALSE(surfaceTable[5]);
    EXPECT_EQ(frameCountTable[3], 0);
    EXPECT_EQ(soundTable[4], nullptr);
    EXPECT_EQ(game.directSound, nullptr);
    EXPECT_EQ(logicStepCount, 0u);
    EXPECT_EQ(raiseDebugBanner, nullptr);
    EXPECT_EQ(frameTimer.drawRate, 60u);
    // 1000 ms / 60 is 16.67, kept as whole milliseconds: 16.
    EXPECT_EQ(frameTimer.drawInterval, 16u);
    EXPECT_EQ(frameTimer.lastLogicTime, 0u) << "not started: the game starts it";
}

// A switch inside a logic step is followed by the tick's count-up, one from
// a drawing is not: either way the new scene's first logic step sees 0.
TEST(EnterScene, TheNewScenesFirstLogicStepSeesZero) {
    for (bool fromDrawing : {false, true}) {
        resetGame();
        game.sceneFrame = 40;
        game.drawFrame = 12;
        enterScene(Scene::Options, fromDrawing);
        // Plays the tick's count-up, so enterScene must have left -1 here, but 0 when called from
        // a drawing.
        if (!fromDrawing) ++game.sceneFrame;
        EXPECT_EQ(game.scene, Scene::Options);
        EXPECT_EQ(game.sceneFrame, 0) << fromDrawing;
        EXPECT_EQ(game.drawFrame, 0) << fromDrawing;
    }
}

TEST(PlatformBackend, UsingTheClockBeforeABackendIsChosenStopsWithAMessage) {
    // The call runs in a child process, so its death leaves the test run going; the text is
    // matched against the child's stderr.
    EXPECT_DEATH(platform::timeGetTime(), "varnak: a platform service was used before initPlatform chose a backend");
}
