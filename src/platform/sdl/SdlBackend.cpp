// The real backend: an SDL window, SDL's keyboard events and joysticks, and
// SDL's millisecond clock.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/sdl/DisplayCheck.h"
#include "platform/sdl/ScanCodes.h"
#include "platform/sdl/SdlJoystick.h"
#include "platform/sdl/SdlWrap.h"
#include "platform/sdl/RefreshPacer.h"
#include "platform/sdl/WindowPresenter.h"
#include "platform/window.h"
#include "platform/window_fit.h"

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
        // The platform layer handles SIGINT and SIGTERM itself, in both backends.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The window's frame goes to the screen as an image (XShm on X11),
        // not through an OpenGL texture: without a graphics card (Mesa's
        // software GL, as under Xvfb) that path costs a third of a core
        // at 60 frames per second. SDL_FRAMEBUFFER_ACCELERATION=1 in the
        // environment brings it back.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(subsystems) != 0) {
            error = std::string("SDL could not start: ") + SDL_GetError();
            return false;
        }
        error = sdl::unseenDisplay();
        return error.empty();
    }

    uint32_t time() override { return SDL_GetTicks(); }

    void sleepUntil(uint32_t time) override {
        // Now is somewhere inside the millisecond the clock reads: a sleep
        // 1 ms short of the difference ends inside the millisecond before
        // `time` (unless the system wakes us more than 1 ms late).
        const int32_t ahead = int32_t(time - SDL_GetTicks());
        if (ahead >= 2) SDL_Delay(Uint32(ahead - 1));
    }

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
        // The size the window has out of full screen too (Alt+Enter).
        chosen_ = fitWindow(usableDesktop(), {});
        // A full-screen window starts as large as the display: with no
        // window manager to make it full screen, it is still where SDL
        // draws the whole display's picture.
        const WindowRect at = o.fullscreen ? displayBounds(0) : chosen_;
        window_.reset(SDL_CreateWindow(o.windowTitle.c_str(), at.x, at.y, at.width, at.height, flags));
        covered_ = o.fullscreen;
        if (!window_) {
            error = std::string("cannot create the window: ") + SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_.get(), ScreenWidth / 2, ScreenHeight / 2);
        fitToDecorations();
        presenter_.prepare(window_.get(), o.layout);
        applyIcon();
        // A window that has just been shown is the active one.
        postMessage({MessageType::ActivateApp, 1, 0});
        return true;
    }

    void present(const Surface& visible, uint64_t index) override {
        if (window_) {
            // The window surface has no vertical sync: every present waits
            // for the display's next refresh by its rate, as a flip does.
            pacer_.waitForRefresh(refreshRate());
            presenter_.present(window_.get(), visible);
        }
        headless::presentToSinks(visible, index);
    }

    void showCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

    void setWindowIcon(int32_t width, int32_t height, std::vector<uint32_t> pixels) override {
        iconWidth_ = width;
        iconHeight_ = height;
        icon_ = std::move(pixels);
        applyIcon();
    }

    int joystickCount() override { return SDL_NumJoysticks() < 0 ? 0 : SDL_NumJoysticks(); }

    std::unique_ptr<Joystick> openJoystick(int index) override { return sdl::SdlJoystick::open(index); }

    uint32_t joystickId(int index) override {
        // SDL's instance ids are never reused while the program runs; -1 is none.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        return id < 0 ? 0 : uint32_t(id) + 1;
    }

    uint64_t joystickChanges() override { return joystickChanges_; }
    void setFullScreen(bool full) override {
        if (window_) SDL_SetWindowFullscreen(window_.get(), full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    bool isFullScreen() override {
        return window_ && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

private:
    // SDL copies the pixels into the window's icon, so the surface over
    // icon_ lives only for the call.
    void applyIcon() {
        if (!window_ || icon_.empty()) return;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon_.data(), iconWidth_, iconHeight_, 32,
                                                                  iconWidth_ * 4, SDL_PIXELFORMAT_RGBA8888);
        if (!surface) return;  // no icon is no harm: the desktop shows its own
        SDL_SetWindowIcon(window_.get(), surface);
        SDL_FreeSurface(surface);
    }

    // The desktop without panels and docks, of the first display.
    static WindowRect usableDesktop() {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(0, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0)
            return {0, 0, ScreenWidth, ScreenHeight};
        return {r.x, r.y, r.w, r.h};
    }

    // The whole of display index (its first display when unknown).
    static WindowRect displayBounds(int index) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &r) != 0) return {0, 0, ScreenWidth, ScreenHeight};
        return {r.x, r.y, r.w, r.h};
    }

    // The window manager's borders are known once it has framed the window
    // (out of full screen): the fit then leaves room for them, once, unless
    // the player has resized the window meanwhile.
    void fitToDecorations() {
        if (fitted_ || (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) != 0) return;
        if (top == 0 && left == 0 && bottom == 0 && right == 0) return;
        fitted_ = true;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_.get(), &w, &h);
        if (w != chosen_.width || h != chosen_.height) return;
        chosen_ = fitWindow(usableDesktop(), {top, left, bottom, right});
        SDL_SetWindowSize(window_.get(), chosen_.width, chosen_.height);
        SDL_SetWindowPosition(window_.get(), chosen_.x, chosen_.y);
    }

    // The refresh rate of the display showing the window; 60 when unknown.
    int refreshRate() {
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(window_.get());
        if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
        return mode.refresh_rate;
    }

    static constexpr Uint32 subsystems = SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT: postMessage({MessageType::Destroy, 0, 0}); break;
        case SDL_WINDOWEVENT:
            fitToDecorations();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) postMessage({MessageType::ActivateApp, 1, 0});
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys held while the focus leaves would stay down forever.
                std::memset(keys, 0, sizeof keys);
                postMessage({MessageType::ActivateApp, 0, 0});
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(e.key); break;
        // SDL reports the joysticks attached at its start this way too.
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED: ++joystickChanges_; break;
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
        if (down && k.keysym.scancode == SDL_SCANCODE_F12) screenshotPressed = true;
        if (const uint8_t code = scanCodeOf(k.keysym.scancode)) keys[code] = down ? 0x80 : 0;
    }

    // SDL draws a full-screen picture for the whole display, but without
    // a window manager (no borders round the window) nobody moves or sizes
    // the window for it: the window then covers the display itself first,
    // and gets back the size and place it had (or was first given) when it
    // leaves full screen. A window manager does both on its own.
    void toggleFullscreen() {
        if (!window_) return;
        SDL_Window* w = window_.get();
        if (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
            SDL_SetWindowFullscreen(w, 0);
            if (covered_) {
                SDL_SetWindowSize(w, chosen_.width, chosen_.height);
                SDL_SetWindowPosition(w, chosen_.x, chosen_.y);
            }
            return;
        }
        int top = 0, left = 0, bottom = 0, right = 0;
        covered_ = SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) != 0 ||
                   (top == 0 && left == 0 && bottom == 0 && right == 0);
        if (covered_) {
            SDL_GetWindowSize(w, &chosen_.width, &chosen_.height);
            SDL_GetWindowPosition(w, &chosen_.x, &chosen_.y);
            const WindowRect display = displayBounds(SDL_GetWindowDisplayIndex(w));
            SDL_SetWindowPosition(w, display.x, display.y);
            SDL_SetWindowSize(w, display.width, display.height);
        }
        SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    sdl::WindowPtr window_;
    sdl::WindowPresenter presenter_;
    sdl::RefreshPacer pacer_;
    WindowRect chosen_;  // the window's size and place out of full screen
    bool fitted_ = false;
    bool covered_ = false;  // the full-screen window was made to cover the display by us
    std::vector<uint32_t> icon_;
    int32_t iconWidth_ = 0, iconHeight_ = 0;
    uint64_t joystickChanges_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend(std::string& error) {
    auto b = std::make_unique<SdlBackend>();
    if (!b->start(error)) return nullptr;
    return b;
}

}  // namespace platform
