// A game state with settings, a headless display of the chosen layout and
// empty sprite tables, in a fresh working directory.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "SpriteFixtures.h"
#include "TempDir.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "settings/Settings.h"
#include "shell/GameState.h"
#include "sprites/SpriteFrame.h"

class SpriteTables : public ::testing::Test {
protected:
    void SetUp() override { useLayout(false); }
    void TearDown() override {
        clearSpriteTables();
        for (auto& n : frameCountTable) n = 0;
        resetGameState();
        display_.reset();
        session_.reset();
    }
    void useLayout(bool is555) {
        clearSpriteTables();
        resetGameState();
        display_.reset();
        session_.reset();
        platform::PlatformOptions options;
        options.headless = true;
        options.layout = is555 ? platform::PixelLayout::Rgb555 : platform::PixelLayout::Rgb565;
        session_ = std::make_unique<platform::PlatformSession>(options);
        display_ = std::make_unique<platform::Display>(1);
        settings_.is555 = is555;
        game.settings = &settings_;
        game.directDraw = display_.get();
        game.backBuffer = display_->backBuffer();
    }
    static void writeSprite(const std::string& name, const std::vector<FileFrame>& frames) {
        TempDir::write(name, spriteFileBytes(frames));
    }

    TempDir dir_;
    Settings settings_;
    std::unique_ptr<platform::PlatformSession> session_;
    std::unique_ptr<platform::Display> display_;
};
