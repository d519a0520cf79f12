// MIDI through SDL_mixer's FluidSynth backend. The end of a piece is not
// taken from SDL_mixer: its music-finished hook also fires on a halt, and
// on a natural end FluidSynth holds the piece about 3 s past the last note.
// Instead the piece's length comes from the MIDI file, and the mixed frames
// are counted on the audio thread, so the end is known to the block.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "platform/message.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/window.h"

namespace platform::sdl {

namespace {

// TimGM6mb first: a complete General MIDI set in 6 MB, which SDL_mixer
// loads in about 50 ms at each open. Then whatever the system names its
// default General MIDI soundfont.
constexpr const char* SoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/soundfonts/default.sf2",
};

// Freed by closeMusic, which the device calls before the mixer closes. Not
// a smart pointer: a static destructor at exit could run after the device's
// and free it twice.
Mix_Music* current = nullptr;

void freeCurrent() {
    if (!current) return;
    Mix_HaltMusic();
    Mix_FreeMusic(current);
    current = nullptr;
}

// Shared with the audio thread, under its lock.
struct Clock {
    bool running = false;
    bool notify = false;
    uint64_t played = 0;
    uint64_t end = 0;
} musicClock;
uint64_t pieceFrames = 0;

void onMixed(uint32_t frames) {
    if (!musicClock.running) return;
    musicClock.played += frames;
    if (musicClock.notify && musicClock.played >= musicClock.end) {
        musicClock.notify = false;
        postMessage({MessageType::MciNotify, MciNotifySuccessful, 1});
    }
}

bool exists(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// The soundfont is chosen once; SDL_SOUNDFONTS overrides our choice.
bool soundFontReady() {
    static int state = 0;  // 0 unknown, 1 ready, -1 missing
    if (state) return state > 0;
    Mix_Init(MIX_INIT_MID);
    if (const char* env = std::getenv("SDL_SOUNDFONTS"); env && *env) {
        state = 1;
        return true;
    }
    for (const char* path : SoundFonts)
        if (exists(path)) {
            Mix_SetSoundFonts(path);
            state = 1;
            return true;
        }
    printMessage(std::string("no General MIDI soundfont (looked for ") + SoundFonts[0] + "); music is silent");
    state = -1;
    return false;
}

// Cancels a pending notification, telling the window why, like the
// command-string interface does.
void cancelNotify(uint32_t code) {
    lockAudio();
    const bool pending = musicClock.notify;
    musicClock = {};
    unlockAudio();
    if (pending) postMessage({MessageType::MciNotify, code, 1});
}

}  // namespace

bool loadMusic(const std::vector<uint8_t>& bytes, double seconds) {
    closeMusic();
    pieceFrames = 0;
    if (!mixerOpen() || !soundFontReady()) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    current = Mix_LoadMUSType_RW(rw, MUS_MID, 1);
    if (!current) {
        static bool told = false;
        if (!told)
            printMessage(std::string("the MIDI sequencer cannot play (") + Mix_GetError() + "); music is silent");
        told = true;
        return false;
    }
    pieceFrames = uint64_t(std::ceil(seconds * mixerRate()));
    setMusicHook(onMixed);
    return true;
}

void playMusic(bool notify) {
    cancelNotify(MciNotifySuperseded);
    if (!current) {
        // A silent piece never ends, but a later close still aborts it.
        musicClock.notify = notify;
        return;
    }
    lockAudio();
    Mix_HaltMusic();
    if (Mix_PlayMusic(current, 0) == 0) musicClock = {true, notify, 0, pieceFrames};
    unlockAudio();
}

void closeMusic() {
    cancelNotify(MciNotifyAborted);
    freeCurrent();
}

void closeMusicForDevice() {
    // The piece stays open, silently, as if no device had been there.
    lockAudio();
    musicClock.running = false;
    unlockAudio();
    freeCurrent();
    setMusicHook(nullptr);
}

bool musicAudible() { return current && Mix_PlayingMusic(); }

}  // namespace platform::sdl
