// A game on the headless platform, for tests, fuzzers and the content
// tool: the virtual clock at 0, no keys held, the game as at process start,
// then as much of the start-up as the caller asks for. Scripted input and
// whole scripted runs go through it too. The destructor puts the game and
// the platform back, so one may follow another in the same process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/input.h"
#include "platform/surface.h"
#include "settings/Settings.h"
#include "shell/GameOptions.h"

struct HeadlessSetup {
    platform::PixelLayout layout = platform::PixelLayout::Rgb565;
    // The settings flag word: the render mode the display is made for.
    uint16_t flags = DefaultFlags;
    enum class Display {
        Game,   // createDisplay, after the render-path flags of `flags`
        Plain,  // a bare display with one back buffer; the render-path flags stay 0
        None,   // the platform only
    };
    Display display = Display::Game;
    // Settings::apply after the display: processor check, layout probe and
    // controller defaults.
    bool applySettings = false;
    bool openInput = false;
    // The SDL backend under its dummy drivers instead of the headless one:
    // input from real devices (SDL's virtual joysticks) through SDL's code.
    // Still no window to see; the clock is SDL's.
    bool sdlDevices = false;
    // False leaves the game state alone (a caller that set it up itself).
    bool resetGame = true;
    // The working directory while the game lives; empty: unchanged.
    std::filesystem::path folder;
    // The settings the game uses; null: the harness's own.
    Settings* settings = nullptr;
};

class HeadlessGame {
public:
    explicit HeadlessGame(const HeadlessSetup& setup = {});
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // False when a step failed; error() names it.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    Settings& settings() { return *settings_; }

    // Scripted input, as a keys file holds it.
    static void hold(uint8_t scanCode, bool down = true);
    static void releaseKeys();
    static void setJoystick(int index, const platform::JoyState& state);
    // One loop iteration's worth of game: the clock moves on by ms, then
    // the frame tick runs.
    static void tick(uint32_t ms);

    // The whole program on this platform: start-up, the message loop with
    // the run's held controls, captures and trace, and the release of the
    // input devices. Answers gameMain's exit status, or 2 when the options
    // cannot be used (error() then says why).
    int run(const GameOptions& options);

private:
    Settings ownSettings_;
    Settings* settings_;
    std::filesystem::path previousDir_;
    bool platformStarted_ = false;
    bool resetGame_ = true;
    std::string error_;
};
