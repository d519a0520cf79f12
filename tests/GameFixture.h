// A headless game with its display, as the start-up leaves it, for tests
// of the shell and display code.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "audio_input/Input.h"
#include "display/Display.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "settings/Settings.h"
#include "shell/Entry.h"
#include "shell/FrameTick.h"
#include "shell/HeadlessGame.h"
#include "shell/ScriptedRun.h"
#include "state/GameState.h"

class GameTest : public ::testing::Test {
protected:
    void SetUp() override { start(platform::PixelLayout::Rgb565); }
    void TearDown() override { stop(); }

    void start(platform::PixelLayout layout, uint16_t flags = DefaultFlags) {
        headless_.reset();
        settings = Settings{};
        HeadlessSetup setup;
        setup.layout = layout;
        setup.flags = flags;
        setup.settings = &settings;
        headless_ = std::make_unique<HeadlessGame>(setup);
        ASSERT_TRUE(headless_->ok()) << headless_->error();
    }
    void stop() { headless_.reset(); }

    Settings settings;
    std::unique_ptr<HeadlessGame> headless_;
};

// Holds exactly these keys and runs loop iterations until one more logic
// step has run, or the loop ends (running turns false); answers the frames
// presented meanwhile.
inline const std::vector<platform::headless::Frame>& stepHolding(std::initializer_list<uint8_t> keys,
                                                                 uint32_t& iterationStart, bool& running) {
    platform::headless::releaseAllKeys();
    for (uint8_t k : keys) platform::headless::setKey(k, true);
    platform::headless::clearKeptFrames();
    const uint64_t target = logicStepCount + 1;
    int exitCode = 0;
    while (running && logicStepCount < target) {
        beginHeadlessIteration(iterationStart);
        running = messageLoopIteration(exitCode);
    }
    return platform::headless::keptFrames();
}
