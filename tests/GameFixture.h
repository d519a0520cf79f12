// A headless game with its display, as the start-up leaves it, for tests
// of the shell and display code.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "audio_input/Input.h"
#include "display/Display.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "settings/Settings.h"
#include "shell/GameState.h"
#include "shell/HeadlessGame.h"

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
