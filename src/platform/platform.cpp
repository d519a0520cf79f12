#include "platform/platform.h"

#include <csignal>
#include <memory>

#include "platform/backend.h"

namespace platform {

void clearMessages();

namespace {

// Ctrl+C and SIGTERM end the game as closing its window does. The handler
// only sets the flag; the message functions turn it into the message.
volatile std::sig_atomic_t stopRequested = 0;
struct sigaction previousInt, previousTerm;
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
    handlersInstalled = true;
}

void restoreStopHandlers() {
    if (!handlersInstalled) return;
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    handlersInstalled = false;
}

PlatformOptions currentOptions;
std::unique_ptr<Backend> current;
std::string lastError;

}  // namespace

bool initPlatform(const PlatformOptions& options) {
    currentOptions = options;
    clearMessages();
    current = options.headless ? makeHeadlessBackend() : makeSdlBackend();
    if (!current) {
        if (lastError.empty()) lastError = "the platform layer could not start";
        return false;
    }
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
std::string platformError() { return lastError; }
void setPlatformError(const std::string& message) { lastError = message; }

Backend& backend() {
    // Services used before initPlatform (unit tests of plain code) get the
    // headless backend.
    if (!current) current = makeHeadlessBackend();
    return *current;
}

}  // namespace platform
