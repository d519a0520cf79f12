/*
 * Keeps the program's messages in one queue guarded by a mutex. pump gives the backend its turn
 * and turns a stop request into a Destroy message; peekMessage and waitMessage pump before they
 * look at the queue, and getMessage builds on waitMessage. The cursor, full-screen and icon calls
 * go to the backend instead.
 */
#include "platform/window.h"

#include <deque>
#include <mutex>
#include <vector>

#include "platform/backend.h"
#include "platform/scancodes.h"

namespace platform {

bool takeStopRequest();

namespace {

std::mutex queueMutex;
std::deque<Message> queue;

bool queueEmpty() {
    std::lock_guard<std::mutex> lock(queueMutex);
    return queue.empty();
}

// A stop signal arrives as the closing of the window.
void pump() {
    // Must run without queueMutex held: postMessage takes it, and one thread cannot lock a
    // std::mutex twice.
    backend().pumpEvents();
    if (takeStopRequest()) postMessage({MessageType::Destroy, 0, 0});
}

}  // namespace

void postMessage(const Message& message) {
    std::lock_guard<std::mutex> lock(queueMutex);
    queue.push_back(message);
}

void postQuitMessage(int exitCode) { postMessage({MessageType::Quit, uint32_t(exitCode), 0}); }

bool peekMessage() {
    pump();
    return !queueEmpty();
}

void waitMessage() {
    pump();
    // A return from waitEvents does not prove that a message was queued, so the queue is tested
    // again after each pump.
    while (queueEmpty()) {
        backend().waitEvents();
        pump();
    }
}

bool getMessage(Message& out) {
    waitMessage();
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        // Relies on a single reader: the queue must not have been emptied since the wait, as front
        // needs an element.
        out = queue.front();
        queue.pop_front();
    }
    return out.type != MessageType::Quit;
}

void clearMessages() {
    std::lock_guard<std::mutex> lock(queueMutex);
    queue.clear();
}

bool asyncKeyDown(VirtualKey key) {
    // The state as of the last pump: every loop iteration pumps in
    // peekMessage, and every keyboard read pumps too.
    static constexpr uint8_t scanCodes[] = {DikF1, DikF2, DikF3, DikF5, DikF10, DikEscape};
    // The enum's value is the index, so scanCodes must keep the order of VirtualKey: F5 is 3 and
    // picks DikF5.
    return backend().keys[scanCodes[int(key)]] != 0;
}

void showCursor(bool show) { backend().showCursor(show); }

void setFullScreen(bool full) { backend().setFullScreen(full); }

bool fullScreen() { return backend().isFullScreen(); }

void setWindowIcon(int32_t width, int32_t height, const uint32_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return;
    backend().setWindowIcon(width, height, std::vector<uint32_t>(rgba, rgba + size_t(width) * size_t(height)));
}

}  // namespace platform
