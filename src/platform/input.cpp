/*
 * Passes input queries on to the backend chosen at start. The keyboard is one class that copies
 * the backend's shared key array, while joysticks are objects the backend makes itself.
 */
#include "platform/input.h"

#include <cstring>

#include "platform/backend.h"

namespace platform {

namespace {

// The keyboard reads the key state the backend keeps from its events.
class BackendKeyboard final : public Keyboard {
public:
    bool acquire() override {
        acquired_ = true;
        return true;
    }
    void unacquire() override { acquired_ = false; }
    bool getState(uint8_t state[256]) override {
        if (!acquired_) return false;
        // Pumping first lets the backend bring its keys up to date, so the copy does not lag
        // behind waiting events.
        backend().pumpEvents();
        std::memcpy(state, backend().keys, 256);
        return true;
    }

private:
    bool acquired_ = false;
};

}  // namespace

std::unique_ptr<Keyboard> openKeyboard() { return std::make_unique<BackendKeyboard>(); }
int joystickCount() { return backend().joystickCount(); }
std::unique_ptr<Joystick> openJoystick(int index) { return backend().openJoystick(index); }
uint32_t joystickId(int index) { return backend().joystickId(index); }
uint64_t joystickChanges() { return backend().joystickChanges(); }

}  // namespace platform
