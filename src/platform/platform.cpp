#include "platform/platform.h"

#include <memory>

#include "platform/backend.h"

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
    // Services used before initPlatform (unit tests of plain code) get the
    // headless backend.
    if (!current) current = makeHeadlessBackend();
    return *current;
}

}  // namespace platform
