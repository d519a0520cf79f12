#include "platform/platform.h"

#include <cstdlib>
#include <memory>

#include "platform/backend.h"
#include "platform/message.h"

namespace platform {

void clearMessages();

namespace {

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
    return true;
}

void shutdownPlatform() {
    current.reset();
    clearMessages();
}

bool isHeadless() { return currentOptions.headless; }
const PlatformOptions& platformOptions() { return currentOptions; }
std::string platformError() { return lastError; }
void setPlatformError(const std::string& message) { lastError = message; }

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
