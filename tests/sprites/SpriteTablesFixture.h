// A game state with settings, a headless display of the chosen layout and
// empty sprite tables, in a fresh working directory.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "SpriteFixtures.h"
#include "TempDir.h"
#include "platform/display.h"
#include "settings/Settings.h"
#include "shell/GameState.h"
#include "shell/HeadlessGame.h"
#include "sprites/SpriteFrame.h"

class SpriteTables : public ::testing::Test {
protected:
    void SetUp() override { useLayout(false); }
    void TearDown() override {
        headless_.reset();
        display_ = nullptr;
    }
    void useLayout(bool is555) {
        headless_.reset();
        HeadlessSetup setup;
        setup.layout = is555 ? platform::PixelLayout::Rgb555 : platform::PixelLayout::Rgb565;
        setup.display = HeadlessSetup::Display::Plain;
        setup.flags = settings_.flags;
        setup.settings = &settings_;
        headless_ = std::make_unique<HeadlessGame>(setup);
        ASSERT_TRUE(headless_->ok()) << headless_->error();
        display_ = game.directDraw;
    }
    static void writeSprite(const std::string& name, const std::vector<FileFrame>& frames) {
        TempDir::write(name, spriteFileBytes(frames));
    }

    TempDir dir_;
    Settings settings_;
    std::unique_ptr<HeadlessGame> headless_;
    platform::Display* display_ = nullptr;
};
