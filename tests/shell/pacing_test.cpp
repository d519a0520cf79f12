// The pace of presents on the virtual clock: each present waits one refresh
// (a 60th of a second), so transitions take their real time while the frame
// timer keeps its rates.
#include <gtest/gtest.h>

#include <functional>

#include "GameFixture.h"
#include "audio_input/Input.h"
#include "display/Surfaces.h"
#include "display/Transitions.h"
#include "shell/FrameTick.h"
#include "shell/FrameTimer.h"
#include "shell/ScriptedRun.h"
#include "state/GameState.h"

namespace {

using platform::headless::currentTime;

class Pacing : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        openInput();
        game.workSurface = (work_ = createWorkSurface(640, 480)).get();
        a_ = createWorkSurface(640, 480);
        b_ = createWorkSurface(640, 480);
        platform::headless::keepFrames(true);
    }
    SurfacePtr work_, a_, b_;
};

TEST_F(Pacing, TransitionsTakeOneRefreshPerStep) {
    const struct {
        const char* name;
        std::function<void(platform::Surface*, platform::Surface*)> run;
        size_t frames;
        uint32_t ms;
    } cases[] = {
        {"fadeIn", [](auto* a, auto*) { fadeIn(a); }, 33, 550},
        {"fadeOut", [](auto* a, auto*) { fadeOut(a); }, 33, 550},
        {"crossFade step 1", [](auto* a, auto* b) { crossFade(a, b, 1); }, 33, 550},
        {"crossFade step 4", [](auto* a, auto* b) { crossFade(a, b, 4); }, 9, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::headless::clearKeptFrames();
        const uint32_t start = currentTime();
        c.run(a_.get(), b_.get());
        EXPECT_EQ(platform::headless::keptFrames().size(), c.frames);
        EXPECT_EQ(currentTime() - start, c.ms);
    }
    // Refreshes come 16, 17, 17 ms apart: a single present never strays
    // more than a millisecond from a 60th of a second.
    for (int i = 0; i < 6; ++i) {
        const uint32_t before = currentTime();
        game.directDraw->flip();
        const uint32_t took = currentTime() - before;
        EXPECT_TRUE(took == 16 || took == 17) << took;
    }
}

TEST_F(Pacing, TheFrameTimerKeepsItsRatesWhilePresentsTakeTheirRefresh) {
    game.active = 1;
    game.scene = Scene::Stage;
    const struct {
        uint8_t key;  // F1, F2, F3
        int32_t frames;
        uint32_t fpsLow, fpsHigh;
    } rates[] = {{0x3B, 120, 57, 59}, {0x3C, 60, 28, 30}, {0x3D, 30, 14, 15}};
    for (const auto& r : rates) {
        SCOPED_TRACE(int(r.key));
        platform::headless::setTime(0);
        frameTimer = FrameTimer(60, 60, 0, 0, 1);
        game.sceneFrame = 1;
        game.drawFrame = 0;
        platform::headless::releaseAllKeys();
        platform::headless::setKey(r.key, true);
        uint32_t iterationStart = 0;
        for (int i = 0; i < 120; ++i) {
            beginHeadlessIteration(iterationStart);
            frameTick();
        }
        // One logic step per 17 ms iteration, as without presents.
        EXPECT_EQ(iterationStart, 120u * 17u);
        EXPECT_EQ(game.sceneFrame, 121);
        EXPECT_EQ(game.drawFrame, r.frames);
        EXPECT_GE(frameTimer.fps, r.fpsLow);
        EXPECT_LE(frameTimer.fps, r.fpsHigh);
    }
}

}  // namespace
