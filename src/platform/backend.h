// Inside the platform layer: what each backend (SDL, headless) provides to
// the service implementations. Not for game code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/sound.h"
#include "platform/surface.h"

namespace platform {

class Backend {
public:
    virtual ~Backend() = default;
    virtual uint32_t time() = 0;
    // Sleeps until shortly before time() reads `time` (platform/clock.h).
    virtual void sleepUntil(uint32_t time) = 0;
    // Moves pending device events into the message queue and key state.
    virtual void pumpEvents() = 0;
    // Blocks until a device event may be pending.
    virtual void waitEvents() = 0;
    // False, with the reason in error, when there is no window to show.
    virtual bool openWindow(std::string& error) = 0;
    virtual void present(const Surface& visible, uint64_t index) = 0;
    virtual void showCursor(bool show) = 0;
    // platform::setWindowIcon: pixels holds width x height 0xRRGGBBAA values.
    virtual void setWindowIcon(int32_t width, int32_t height, std::vector<uint32_t> pixels) = 0;
    virtual int joystickCount() = 0;
    virtual std::unique_ptr<Joystick> openJoystick(int index) = 0;
    virtual uint32_t joystickId(int index) = 0;
    // Counts the joysticks plugged in and unplugged (platform::joystickChanges).
    virtual uint64_t joystickChanges() = 0;
    // Full screen or a window, at once (platform::setFullScreen); a backend
    // without a window only keeps the choice.
    virtual void setFullScreen(bool full) { fullScreen = full; }
    virtual bool isFullScreen() { return fullScreen; }
    bool fullScreen = true;

    // The keyboard as the backend sees it, in scan codes.
    uint8_t keys[256] = {};
    // F12 was pressed since the last flip: the display saves the frame it
    // shows next. A flag apart from keys, so that a tap between two frames
    // counts and a held key counts once.
    bool screenshotPressed = false;
};

Backend& backend();
// Null, with the reason in error, when SDL does not start.
std::unique_ptr<Backend> makeSdlBackend(std::string& error);
std::unique_ptr<Backend> makeHeadlessBackend();

// Sound output and the MIDI sequencer, over SDL_mixer in sdl/ for both
// backends: the headless one never opens the mixer, so there every buffer
// and every piece is silent.
namespace sdl {

// An SDL_mixer device; null when no audio device can be opened (reason in
// error).
std::unique_ptr<SoundDevice> openSdlSoundDevice(std::string& error);
// Buffers that keep nothing but their length, decoded as a device would.
std::unique_ptr<SoundDevice> openSilentSoundDevice();

// Makes a MIDI file image the current piece, replacing any. False when it
// cannot sound (no open mixer, no soundfont, or SDL_mixer refuses it):
// the piece then plays silently and never ends.
bool loadMusic(const std::vector<uint8_t>& bytes, double seconds);
// Plays the current piece from its start; with notify, MciNotifySuccessful
// is posted once the piece's length has been mixed.
void playMusic(bool notify);
void closeMusic();
// Music is being mixed.
bool musicAudible();
// The music's gain (0..1): kept, and given to the mixer whenever it is open.
void setMusicGain(float gain);
float musicGain();

}  // namespace sdl

}  // namespace platform
