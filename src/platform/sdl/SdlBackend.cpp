// The real backend: an SDL window, SDL's keyboard events and joysticks, and
// SDL's millisecond clock.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/sdl/ScanCodes.h"
#include "platform/sdl/SdlJoystick.h"
#include "platform/sdl/SdlWrap.h"
#include "platform/sdl/WindowPresenter.h"
#include "platform/window.h"

namespace platform {

namespace {

class SdlBackend final : public Backend {
public:
    SdlBackend() { std::memset(keys, 0, sizeof keys); }
    ~SdlBackend() override {
        window_.reset();
        SDL_QuitSubSystem(subsystems);
    }

    bool start(std::string& error) {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(subsystems) != 0) {
            error = std::string("SDL could not start: ") + SDL_GetError();
            return false;
        }
        return true;
    }

    uint32_t time() override { return SDL_GetTicks(); }

    void pumpEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
    }

    void waitEvents() override {
        // Wakes at least every 10 ms: messages posted from the audio thread
        // do not go through SDL's queue.
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 10)) handle(e);
    }

    bool openWindow(std::string& error) override {
        if (window_) return true;
        const PlatformOptions& o = platformOptions();
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_.reset(SDL_CreateWindow(o.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                                       960, flags));
        if (!window_) {
            error = std::string("cannot create the window: ") + SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_.get(), 320, 240);
        // A window that has just been shown is the active one.
        postMessage({MessageType::ActivateApp, 1, 0});
        return true;
    }

    void present(const Surface& visible, uint64_t index) override {
        if (window_) presenter_.present(window_.get(), visible);
        headless::presentToSinks(visible, index);
    }

    void showCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

    int joystickCount() override { return SDL_NumJoysticks() < 0 ? 0 : SDL_NumJoysticks(); }

    std::unique_ptr<Joystick> openJoystick(int index) override { return sdl::SdlJoystick::open(index); }

private:
    static constexpr Uint32 subsystems = SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT: postMessage({MessageType::Destroy, 0, 0}); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) postMessage({MessageType::ActivateApp, 1, 0});
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys held while the focus leaves would stay down forever.
                std::memset(keys, 0, sizeof keys);
                postMessage({MessageType::ActivateApp, 0, 0});
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(e.key); break;
        default: break;
        }
    }

    void handleKey(const SDL_KeyboardEvent& k) {
        const bool down = k.type == SDL_KEYDOWN;
        if (down && k.repeat) return;
        const bool enter = k.keysym.scancode == SDL_SCANCODE_RETURN || k.keysym.scancode == SDL_SCANCODE_KP_ENTER;
        if (enter && down && (k.keysym.mod & KMOD_ALT)) {
            toggleFullscreen();
            return;
        }
        if (const uint8_t code = scanCodeOf(k.keysym.scancode)) keys[code] = down ? 0x80 : 0;
    }

    void toggleFullscreen() {
        if (!window_) return;
        const bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    sdl::WindowPtr window_;
    sdl::WindowPresenter presenter_;
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend(std::string& error) {
    auto b = std::make_unique<SdlBackend>();
    if (!b->start(error)) return nullptr;
    return b;
}

}  // namespace platform
