#include "platform/platform.h"

#include <csignal>
#include <cstdlib>
#include <memory>

#include "platform/backend.h"
#include "platform/message.h"

namespace platform {

void clearMessages();

namespace {

// Ctrl+C, SIGTERM and SIGHUP (the terminal closed) end the game as closing
// its window does, so a recording is still written. The handler only sets
// the flag; the message functions turn it into the message.
volatile std::sig_atomic_t stopRequested = 0;
struct sigaction previousInt, previousTerm, previousHup;
bool handlersInstalled = false;

extern "C" void onStopSignal(int) { stopRequested = 1; }

void installStopHandlers() {
    if (handlersInstalled) return;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    // File reads go on undisturbed; a second signal, should the game not
    // have ended, ends the process at once.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
    // Started under nohup, the hang-up stays ignored.
    sigaction(SIGHUP, nullptr, &previousHup);
    if (previousHup.sa_handler != SIG_IGN) sigaction(SIGHUP, &action, nullptr);
    handlersInstalled = true;
}

void restoreStopHandlers() {
    if (!handlersInstalled) return;
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    sigaction(SIGHUP, &previousHup, nullptr);
    handlersInstalled = false;
}

PlatformOptions currentOptions;
std::unique_ptr<Backend> current;

}  // namespace

bool initPlatform(const PlatformOptions& options, std::string& error) {
    currentOptions = options;
    clearMessages();
    current = options.headless ? makeHeadlessBackend() : makeSdlBackend(error);
    if (!current) {
        if (error.empty()) error = "the platform layer could not start";
        return false;
    }
    // What a windowless backend answers until told otherwise.
    current->fullScreen = options.fullscreen;
    stopRequested = 0;
    if (options.signalsCloseWindow) installStopHandlers();
    return true;
}

void shutdownPlatform() {
    restoreStopHandlers();
    current.reset();
    clearMessages();
}

bool takeStopRequest() {
    if (!stopRequested) return false;
    stopRequested = 0;
    return true;
}

bool isHeadless() { return currentOptions.headless; }
const PlatformOptions& platformOptions() { return currentOptions; }

Backend& backend() {
    // A service used before initPlatform (or after shutdownPlatform) is a
    // fault of the caller: no backend is made up behind its back.
    if (!current) {
        printMessage("a platform service was used before initPlatform chose a backend");
        std::abort();
    }
    return *current;
}

}  // namespace platform
