// Inside the platform layer: what each backend (SDL, headless) provides to
// the service implementations. Not for game code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/input.h"
#include "platform/surface.h"

namespace platform {

class Backend {
public:
    virtual ~Backend() = default;
    virtual uint32_t time() = 0;
    // Moves pending device events into the message queue and key state.
    virtual void pumpEvents() = 0;
    // Blocks until a device event may be pending.
    virtual void waitEvents() = 0;
    // False, with the reason in error, when there is no window to show.
    virtual bool openWindow(std::string& error) = 0;
    virtual void present(const Surface& visible, uint64_t index) = 0;
    virtual void showCursor(bool show) = 0;
    virtual int joystickCount() = 0;
    virtual std::unique_ptr<Joystick> openJoystick(int index) = 0;

    // The keyboard as the backend sees it, in scan codes.
    uint8_t keys[256] = {};
};

Backend& backend();
// Null, with the reason in error, when SDL does not start.
std::unique_ptr<Backend> makeSdlBackend(std::string& error);
std::unique_ptr<Backend> makeHeadlessBackend();

}  // namespace platform
