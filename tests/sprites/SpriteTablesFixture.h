// A game state with settings, a headless display of the chosen layout and
// empty sprite tables, in a fresh working directory.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "SpriteFixtures.h"
#include "TempDir.h"
#include "platform/display.h"
#include "platform/sprite_renderer.h"
#include "platform/surface.h"
#include "settings/Settings.h"
#include "shell/HeadlessGame.h"
#include "sprites/SpriteFrame.h"
#include "state/GameState.h"

// Base of the sprite table tests, owning the temp directory, the settings and one headless game at
// a time. Each test starts in 5-6-5, and a test that needs 5-5-5 calls useLayout(true) itself.
class SpriteTables : public ::testing::Test {
protected:
    void SetUp() override { useLayout(false); }
    // display_ only borrows game.directDraw, so it is cleared along with the game.
    void TearDown() override {
        headless_.reset();
        display_ = nullptr;
    }
    // Replaces the running game with one of the given layout. The old one is destroyed before the
    // new one is built, and display_ is read again afterwards. Anything obtained from the earlier
    // display has to be made anew.
    void useLayout(bool is555) {
        headless_.reset();
        HeadlessSetup setup;
        setup.layout = is555 ? platform::PixelLayout::Rgb555 : platform::PixelLayout::Rgb565;
        setup.display = HeadlessSetup::Display::Plain;
        // Flags are read here, so a test that changes settings_ must call useLayout again for them
        // to reach the game.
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

// The tables with what the draw paths draw into: a Direct3D-like context,
// the work surface, and a colour-keyed sheet that frames are pre-drawn into.
class SpriteDrawTargets : public SpriteTables {
protected:
    // SetUp does not call this: a test does so itself, once its layout is chosen, because both
    // surfaces come from display_. The context gets a Display of its own.
    void makeDrawTargets() {
        context_ = std::make_unique<platform::D3DXContext>(std::make_unique<platform::Display>(1));
        platform::d3dxPrepareDeviceForSprite(context_.get(), false);
        platform::d3dxSetRenderState(context_.get(), platform::D3DRenderState::AlphaBlendEnable, 1);
        platform::d3dxSetRenderState(context_.get(), platform::D3DRenderState::ColorKeyEnable, 1);
        work_ = display_->createSurface(640, 480, platform::SurfaceKind::SystemMemory);
        // The game holds a plain pointer while work_ keeps ownership.
        game.workSurface = work_.get();
        sheet_ = display_->createSurface(256, 256, platform::SurfaceKind::Texture);
        sheet_->setColorKey(platform::pureGreen(sheet_->layout()));
        // Filled with its own key, the sheet starts out wholly transparent.
        sheet_->colorFill(nullptr, sheet_->colorKey());
    }
    void releaseDrawTargets() {
        // The game's pointer goes first, so it never refers to a destroyed context.
        game.d3dxContext = nullptr;
        context_.reset();
        work_.reset();
        sheet_.reset();
    }

    std::unique_ptr<platform::D3DXContext> context_;
    std::unique_ptr<platform::Surface> work_, sheet_;
};
