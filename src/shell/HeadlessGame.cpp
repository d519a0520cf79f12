/*
 * Brings up the platform and as much of the game as asked for, and takes it down again in the
 * destructor. The constructor keeps a fixed order: game reset, platform, display, settings, input,
 * working directory. A step that fails leaves its message in error_, and after a platform or
 * display failure the rest is skipped. The game's state is global, so two of these objects alive
 * at once would share it.
 */
#include "shell/HeadlessGame.h"

#include <memory>

#include "audio_input/Input.h"
#include "display/Display.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/Entry.h"
#include "shell/FrameTick.h"
#include "shell/Reset.h"
#include "shell/ScriptedRun.h"
#include "state/GameState.h"

namespace {

// The bare display of Display::Plain; it lives as long as its game.
std::unique_ptr<platform::Display> plainDisplay;

}  // namespace

HeadlessGame::HeadlessGame(const HeadlessSetup& setup)
    : settings_(setup.settings ? setup.settings : &ownSettings_), resetGame_(setup.resetGame) {
    if (resetGame_) resetGame();
    platform::PlatformOptions options;
    options.headless = !setup.sdlDevices;
    options.fullscreen = false;
    options.layout = setup.layout;
    std::string why;
    if (!platform::initPlatform(options, why)) {
        error_ = "the platform does not start: " + why;
        return;
    }
    // Set only after a successful start, so the destructor does not shut down a platform that
    // never came up.
    platformStarted_ = true;
    platform::headless::reset();
    if (setup.display != HeadlessSetup::Display::None) {
        settings_->flags = setup.flags;
        game.settings = settings_;
    }
    if (setup.display == HeadlessSetup::Display::Game) {
        setRenderPathFlags(setup.flags);
        std::string why;
        if (createDisplay(why) != 0) {
            error_ = "the display does not start: " + why;
            return;
        }
    } else if (setup.display == HeadlessSetup::Display::Plain) {
        plainDisplay = std::make_unique<platform::Display>(1);
        settings_->is555 = setup.layout == platform::PixelLayout::Rgb555;
        // The game gets plain pointers; plainDisplay keeps the ownership.
        game.directDraw = plainDisplay.get();
        game.backBuffer = plainDisplay->backBuffer();
    }
    if (setup.applySettings) settings_->apply();
    if (setup.openInput) openInput();
    if (!setup.folder.empty()) {
        std::error_code ec;
        // Stays empty when construction ended earlier or no folder was asked for, and the
        // destructor then leaves the working directory alone.
        previousDir_ = std::filesystem::current_path(ec);
        std::filesystem::current_path(setup.folder, ec);
        if (ec) error_ = setup.folder.string() + ": cannot change into it (" + ec.message() + ")";
    }
}

HeadlessGame::~HeadlessGame() {
    if (resetGame_) resetGame();
    plainDisplay.reset();
    if (platformStarted_) {
        platform::headless::reset();
        platform::shutdownPlatform();
    }
    std::error_code ec;
    if (!previousDir_.empty()) std::filesystem::current_path(previousDir_, ec);
}

void HeadlessGame::hold(uint8_t scanCode, bool down) { platform::headless::setKey(scanCode, down); }
void HeadlessGame::releaseKeys() { platform::headless::releaseAllKeys(); }
void HeadlessGame::setJoystick(int index, const platform::JoyState& state) {
    platform::headless::setJoystickState(index, state);
}

void HeadlessGame::tick(uint32_t ms) {
    platform::headless::advanceTime(ms);
    frameTick();
}

int HeadlessGame::run(const GameOptions& options) {
    ScriptedRun scripted;
    std::string error;
    if (!scripted.open(options, error)) {
        error_ = error;
        return 2;
    }
    const int status = gameMain(&scripted);
    // Called whatever gameMain answered, so the replay is finished after a failed run too; its
    // status counts only when gameMain gave 0.
    const int replayStatus = scripted.finishReplay();
    return status != 0 ? status : replayStatus;
}
