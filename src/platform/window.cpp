#include "platform/window.h"

#include <deque>
#include <mutex>

#include "platform/backend.h"
#include "platform/scancodes.h"

namespace platform {

namespace {

std::mutex queueMutex;
std::deque<Message> queue;

bool queueEmpty() {
    std::lock_guard<std::mutex> lock(queueMutex);
    return queue.empty();
}

}  // namespace

void postMessage(const Message& message) {
    std::lock_guard<std::mutex> lock(queueMutex);
    queue.push_back(message);
}

void postQuitMessage(int exitCode) { postMessage({MessageType::Quit, uint32_t(exitCode), 0}); }

bool peekMessage() {
    backend().pumpEvents();
    return !queueEmpty();
}

void waitMessage() {
    backend().pumpEvents();
    while (queueEmpty()) {
        backend().waitEvents();
        backend().pumpEvents();
    }
}

bool getMessage(Message& out) {
    waitMessage();
    {
        std::lock_guard<std::mutex> lock(queueMutex);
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
    return backend().keys[scanCodes[int(key)]] != 0;
}

void showCursor(bool show) { backend().showCursor(show); }

}  // namespace platform
