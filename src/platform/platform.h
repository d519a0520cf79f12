// Start and end of the platform layer, and the choice of its backend: a
// real window with sound and input devices, or the headless test backend
// (no window, no audio device, a virtual clock, scripted input, captured
// frames).
#pragma once

#include <string>

#include "platform/surface.h"

namespace platform {

struct PlatformOptions {
    bool headless = false;
    bool fullscreen = true;                  // the window starts full screen
    PixelLayout layout = PixelLayout::Rgb565;
    std::string windowTitle = "Varnak";
    // SIGINT, SIGTERM and SIGHUP arrive as the closing of the window (the program
    // with the message loop wants this; tools keep the usual end).
    bool signalsCloseWindow = false;
};

// False, with the reason in error, when the backend cannot start.
bool initPlatform(const PlatformOptions& options, std::string& error);
void shutdownPlatform();
bool isHeadless();
const PlatformOptions& platformOptions();

// RAII form for programs and tests.
class PlatformSession {
public:
    explicit PlatformSession(const PlatformOptions& options) : ok_(initPlatform(options, error_)) {}
    ~PlatformSession() { if (ok_) shutdownPlatform(); }
    PlatformSession(const PlatformSession&) = delete;
    PlatformSession& operator=(const PlatformSession&) = delete;
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    std::string error_;
    bool ok_;
};

}  // namespace platform
