// The headless backend: no window and no devices. Time moves when the test
// or the scripted run says so; input is what the script holds down; frames
// go to the registered sinks.
#include <cstring>

#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/scancodes.h"
#include "platform/window.h"

namespace platform {

namespace {

struct HeadlessState {
    uint32_t now = 0;
    int readsSinceAdvance = 0;
    uint64_t refreshes = 0;  // presents so far, for the whole-millisecond refresh steps
    int joystickCount = 0;
    JoyState joysticks[4];
    // The device numbers of the attached joysticks: a joystick added by a
    // larger count is a new device, as one plugged in is.
    uint32_t ids[4] = {};
    uint32_t nextId = 1;
    uint64_t changes = 0;
    headless::FrameSink sink;
    bool keep = false;
    std::vector<headless::Frame> kept;
    headless::Icon icon;
};

HeadlessState& state() {
    static HeadlessState s;
    return s;
}

// The index at which the joystick of that number is attached; -1 once gone.
int indexOf(uint32_t id) {
    for (int i = 0; i < state().joystickCount; ++i)
        if (state().ids[i] == id) return i;
    return -1;
}

class HeadlessJoystick final : public Joystick {
public:
    explicit HeadlessJoystick(uint32_t id) : id_(id) {}
    bool setRange(int32_t, int32_t) override { return true; }
    bool setDeadZone(int32_t) override { return true; }
    bool acquire() override { return true; }
    void unacquire() override {}
    bool poll() override { return true; }
    bool getState(JoyState& out) override {
        const int index = indexOf(id_);
        out = index < 0 ? JoyState{} : state().joysticks[index];
        return true;
    }
    bool attached() override { return indexOf(id_) >= 0; }

private:
    uint32_t id_;
};

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend() { std::memset(keys, 0, sizeof keys); }
    uint32_t time() override {
        HeadlessState& s = state();
        if (++s.readsSinceAdvance > headless::SpinReads) ++s.now;
        return s.now;
    }
    // Virtual time passes only when told: nothing to sleep through, and no
    // read of the clock, which would move it.
    void sleepUntil(uint32_t) override {}
    void pumpEvents() override { noticeScreenshotKey(); }
    void waitEvents() override { ++state().now; }
    bool openWindow(std::string&) override {
        // A headless game is active from the start, as a shown window is.
        postMessage({MessageType::ActivateApp, 1, 0});
        return true;
    }
    void present(const Surface& visible, uint64_t index) override {
        noticeScreenshotKey();
        headless::presentToSinks(visible, index);
        // A present waits for the display's next refresh, one 60th of a
        // second: 16, 17, 17 ms in turn, so three presents take 50 ms.
        HeadlessState& s = state();
        const uint64_t r = s.refreshes++;
        headless::advanceTime(uint32_t((r + 1) * 1000 / headless::RefreshRate - r * 1000 / headless::RefreshRate));
    }
    void showCursor(bool) override {}
    void setWindowIcon(int32_t width, int32_t height, std::vector<uint32_t> pixels) override {
        state().icon = {width, height, std::move(pixels)};
    }
    int joystickCount() override { return state().joystickCount; }
    std::unique_ptr<Joystick> openJoystick(int index) override {
        if (index < 0 || index >= state().joystickCount) return nullptr;
        return std::make_unique<HeadlessJoystick>(state().ids[index]);
    }
    uint32_t joystickId(int index) override {
        return index < 0 || index >= state().joystickCount ? 0 : state().ids[index];
    }
    uint64_t joystickChanges() override { return state().changes; }

private:
    // The script holds keys rather than sending events: F12 counts as
    // pressed when it went down since the last look, at a pump or a present.
    void noticeScreenshotKey() {
        const bool f12 = keys[DikF12] != 0;
        if (f12 && !f12Held_) screenshotPressed = true;
        f12Held_ = f12;
    }

    bool f12Held_ = false;
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

namespace headless {

void setTime(uint32_t ms) {
    state().now = ms;
    state().readsSinceAdvance = 0;
}

void advanceTime(uint32_t ms) {
    state().now += ms;
    state().readsSinceAdvance = 0;
}

uint32_t currentTime() { return state().now; }

void setKey(uint8_t scanCode, bool down) { backend().keys[scanCode] = down ? 0x80 : 0; }

void releaseAllKeys() { std::memset(backend().keys, 0, sizeof backend().keys); }

void setJoystickCount(int count) {
    HeadlessState& s = state();
    count = count < 0 ? 0 : (count > 4 ? 4 : count);
    if (count == s.joystickCount) return;
    for (int i = s.joystickCount; i < count; ++i) s.ids[i] = s.nextId++;
    s.joystickCount = count;
    ++s.changes;
}

void setJoystickState(int index, const JoyState& joy) {
    if (index >= 0 && index < 4) state().joysticks[index] = joy;
}

void setFrameSink(FrameSink sink) { state().sink = std::move(sink); }

void keepFrames(bool keep) { state().keep = keep; }
const std::vector<Frame>& keptFrames() { return state().kept; }
void clearKeptFrames() { state().kept.clear(); }

const Icon& windowIcon() { return state().icon; }

void reset() {
    state() = HeadlessState{};
    releaseAllKeys();
}

void presentToSinks(const Surface& visible, uint64_t index) {
    HeadlessState& s = state();
    if (s.keep) {
        Frame f{index, visible.width(), visible.height(), visible.layout(), {}};
        f.pixels.assign(visible.pixels(), visible.pixels() + size_t(visible.width()) * size_t(visible.height()));
        s.kept.push_back(std::move(f));
    }
    if (s.sink) s.sink(visible, index);
}

}  // namespace headless

}  // namespace platform
