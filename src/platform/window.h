// The game window's messages: one queue, read one message at a time, like
// the original message loop. The platform posts quit, activation and music
// notifications into it.
#pragma once

#include <cstdint>

namespace platform {

enum class MessageType {
    None,
    Quit,         // the loop ends; wParam is the exit code
    Destroy,      // the window was closed, or SIGINT, SIGTERM or SIGHUP came (the window
                  // procedure posts Quit)
    ActivateApp,  // wParam 1: the game became active, 0: it lost the focus
    MciNotify,    // wParam: notification code (1 = successful end of a piece)
};

enum : uint32_t { MciNotifySuccessful = 1, MciNotifySuperseded = 2, MciNotifyAborted = 4 };

struct Message {
    MessageType type = MessageType::None;
    uint32_t wParam = 0;
    int32_t lParam = 0;
};

// True when a message is waiting (it stays in the queue).
bool peekMessage();
// Takes the next message, waiting for one; false when it is Quit.
bool getMessage(Message& out);
// Blocks until a message is waiting.
void waitMessage();
// Posts from any thread.
void postMessage(const Message& message);
void postQuitMessage(int exitCode);

// Keys whose asynchronous state the game reads.
enum class VirtualKey { F1, F2, F3, F5, F10, Escape };
// Down as of the last event pump (each peekMessage and keyboard read).
bool asyncKeyDown(VirtualKey key);

void showCursor(bool show);
// The window fills the screen, or stands as a window (as Alt+Enter
// toggles it); at once.
void setFullScreen(bool full);
bool fullScreen();

// The window's icon in the task bar and the window switcher: width x height
// pixels, rows top to bottom, each 0xRRGGBBAA. The platform keeps a copy;
// set before the window opens, it is given to the window when it does.
void setWindowIcon(int32_t width, int32_t height, const uint32_t* rgba);

}  // namespace platform
