// A headless game with its display, as the start-up leaves it, for tests
// of the shell and display code.
#pragma once

#include <gtest/gtest.h>

#include "audio_input/Input.h"
#include "display/Display.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "settings/Settings.h"
#include "shell/GameState.h"

class HeadlessGame : public ::testing::Test {
protected:
    void SetUp() override { start(platform::PixelLayout::Rgb565); }
    void TearDown() override { stop(); }

    void start(platform::PixelLayout layout, uint16_t flags = DefaultFlags) {
        resetGameState();
        platform::PlatformOptions options;
        options.headless = true;
        options.layout = layout;
        ASSERT_TRUE(platform::initPlatform(options));
        platform::headless::reset();
        settings = Settings{};
        settings.flags = flags;
        game.settings = &settings;
        setRenderPathFlags(flags);
        ASSERT_EQ(createDisplay(), 0);
    }
    void stop() {
        closeInput();
        platform::headless::reset();
        platform::shutdownPlatform();
        resetGameState();
    }

    Settings settings;
};
