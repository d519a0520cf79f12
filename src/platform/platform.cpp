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

}  // namespace

bool initPlatform(const PlatformOptions& options, std::string& error) {
    currentOptions = options;
    clearMessages();
    current = options.headless ? makeHeadlessBackend() : makeSdlBackend(error);
    return current != nullptr;
}

void shutdownPlatform() {
    current.reset();
    clearMessages();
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
