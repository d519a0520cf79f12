// Sound effects over SDL_mixer: one mixer channel per voice, our own pan
// effect with float gains (SDL_mixer's panning has only 256 steps), and
// device-owned duplicates that are reclaimed once they stop playing.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <dlfcn.h>
#include <memory>
#include <vector>

#include "platform/sdl/SdlAudio.h"

namespace platform::sdl {

namespace {

// The output format asked for at open. A block of 1024 frames at 44100 Hz lasts about 23 ms, which
// is the step in which mixed frames are counted and the music hook is called.
constexpr int MixRate = 44100;
constexpr int MixChannels = 2;
constexpr int MixBlockFrames = 1024;

SDL_AudioDeviceID mixerDevice = 0;
int openRate = 0;
std::atomic<MixedHook> musicHook{nullptr};
std::atomic<uint64_t> mixedFrames{0};
// Kept apart from the device, so a gain set while none is open is applied at the next open.
float musicGainValue = 1;

int mixerVolume(float gain) { return int(std::lrint(gain * MIX_MAX_VOLUME)); }

// length is in bytes, and a frame is two 16-bit samples, so 4096 bytes count as 1024 frames. The
// hook is loaded once into a local because another thread may clear it between the test and the
// call.
void SDLCALL postMix(void*, Uint8*, int length) {
    const uint32_t frames = uint32_t(length) / (2 * MixChannels);
    mixedFrames += frames;
    if (MixedHook hook = musicHook.load()) hook(frames);
}

// SDL_mixer does not tell which device it opened; it is the one open
// device of this process.
SDL_AudioDeviceID findMixerDevice() {
    for (SDL_AudioDeviceID id = 1; id < 64; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
    return 0;
}

// Without a sound card, ALSA writes lines of its own to standard error
// before SDL reports the failure, which we report in one line. SDL loads
// libasound at run time; so do we, only to give it a handler that says
// nothing. Our handle keeps the library, and so the handler, in place for
// the whole run even when SDL unloads its own.
void quietAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

struct LibraryCloser {
    void operator()(void* library) const { dlclose(library); }
};

void silenceAlsaMessages() {
    // The static runs the lookup once, on the first open, and keeps the handle until exit. Without
    // libasound the pointer stays null and the closer is not called.
    static const std::unique_ptr<void, LibraryCloser> alsa = [] {
        std::unique_ptr<void, LibraryCloser> library(dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL));
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (library)
            if (auto set = reinterpret_cast<SetHandler>(dlsym(library.get(), "snd_lib_error_set_handler")))
                set(quietAlsaMessage);
        return library;
    }();
}

// Decoded sound shared by a buffer and its duplicates. chunk.abuf points into bytes, so bytes must
// not be resized or replaced once the chunk is set up.
struct Samples {
    std::vector<uint8_t> bytes;
    uint32_t frames = 0;
    Mix_Chunk chunk{};
};

struct Voice;
class SdlSoundDevice;

class SdlBuffer final : public SoundBuffer {
public:
    SdlBuffer(SdlSoundDevice& device, std::shared_ptr<Samples> samples, int32_t pan)
        : device_(device), samples_(std::move(samples)), pan_(pan) {}
    ~SdlBuffer() override;
    void play() override;
    void stop() override;
    void setPan(int32_t pan) override;
    int32_t pan() const override { return pan_; }
    bool playing() const override;
    uint32_t frames() const override { return samples_->frames; }

    SdlSoundDevice& device_;
    std::shared_ptr<Samples> samples_;
    int32_t pan_;
    // The mixer channel last played on, or -1. It stays set after the sound ends by itself, so it
    // does not mean that the buffer is playing.
    int voice_ = -1;
    bool duplicate_ = false;
};

// The device's record of one mixer channel, with the same index. owner and the buffer's voice_
// point at each other, and both sides must agree for the buffer to own the voice. A larger started
// means a later play.
struct Voice {
    SdlBuffer* owner = nullptr;
    uint64_t started = 0;
    float left = 1, right = 1;  // read by the audio thread under its lock
};

// Scales interleaved 16-bit stereo in place, left sample first. At a left gain of 0.5, a left
// sample of 1000 becomes 500. With both gains at 1 the block is left untouched.
void SDLCALL panEffect(int, void* stream, int length, void* data) {
    const auto* v = static_cast<const Voice*>(data);
    if (v->left == 1.0f && v->right == 1.0f) return;
    auto* s = static_cast<int16_t*>(stream);
    const int n = length / 2;
    for (int i = 0; i + 1 < n; i += 2) {
        s[i] = int16_t(std::lrint(float(s[i]) * v->left));
        s[i + 1] = int16_t(std::lrint(float(s[i + 1]) * v->right));
    }
}

class SdlSoundDevice final : public SoundDevice {
public:
    explicit SdlSoundDevice(int rate) : rate_(rate) {}
    // The order matters: channels halt before the samples they read are freed, and buffers go
    // while voices_ and the lock still work, since each one stops itself on destruction. Music
    // must be freed before the mixer closes, and mixerDevice is cleared last because lockAudio
    // depends on it.
    ~SdlSoundDevice() override {
        lockAudio();
        Mix_HaltChannel(-1);
        unlockAudio();
        duplicates_.clear();
        buffers_.clear();
        closeMusicForDevice();
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        mixerDevice = 0;
        openRate = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // The sound is decoded once to the mixer's own format, so playing needs no conversion. The
    // device owns the buffer until it is destroyed itself; the returned pointer stays valid as
    // buffers_ grows because only the unique_ptrs move.
    SoundBuffer* createBuffer(const void* data, size_t size, std::string& error) override {
        auto samples = std::make_shared<Samples>();
        DecodedWave wave;
        if (!decodeWave(data, size, rate_, AUDIO_S16SYS, MixChannels, wave, error)) return nullptr;
        samples->bytes = std::move(wave.bytes);
        samples->frames = wave.frames;
        // Tells SDL_mixer that the sample memory is not its own to free; the vector keeps it.
        samples->chunk.allocated = 0;
        samples->chunk.abuf = samples->bytes.data();
        samples->chunk.alen = Uint32(samples->bytes.size());
        samples->chunk.volume = MIX_MAX_VOLUME;
        buffers_.push_back(std::make_unique<SdlBuffer>(*this, std::move(samples), PanCenter));
        return buffers_.back().get();
    }

    SoundBuffer* duplicate(SoundBuffer& original) override {
        auto* source = dynamic_cast<SdlBuffer*>(&original);
        if (!source || &source->device_ != this) return nullptr;
        // Duplicates that are not playing are destroyed here. One that was created but not yet
        // started counts as such, so it must be played before the next duplicate is asked for.
        std::erase_if(duplicates_, [this](const std::unique_ptr<SdlBuffer>& d) { return !isPlaying(*d); });
        // At the limit the oldest duplicate goes even though it still sounds; its destructor halts
        // the channel.
        if (duplicates_.size() >= size_t(SoundVoices)) duplicates_.pop_front();
        duplicates_.push_back(std::make_unique<SdlBuffer>(*this, source->samples_, source->pan_));
        duplicates_.back()->duplicate_ = true;
        return duplicates_.back().get();
    }

    bool silent() const override { return false; }
    int rate() const override { return rate_; }
    uint64_t framesMixed() const override { return mixedFrames.load(); }
    int duplicateCount() const override { return int(duplicates_.size()); }
    int busyVoices() const override { return Mix_Playing(-1); }
    void lockMixing() override { lockAudio(); }
    void unlockMixing() override { unlockAudio(); }
    void setVolume(float gain) override {
        SoundDevice::setVolume(gain);
        // Channel -1 sets all channels at once, and SDL_mixer keeps a channel's volume across
        // plays, so play need not set it again.
        Mix_Volume(-1, mixerVolume(volume_));
    }

    // A buffer that still owns its voice restarts there from the beginning, so one buffer never
    // sounds twice at once. The lock spans the whole change: no block is mixed between the start
    // of the chunk and the registering of its pan effect.
    void play(SdlBuffer& b) {
        lockAudio();
        int v = owns(b) ? b.voice_ : pickVoice();
        Voice& voice = voices_[v];
        // The buffer losing the voice forgets it, so its later stop or pan change cannot touch the
        // new sound.
        if (voice.owner && voice.owner != &b) voice.owner->voice_ = -1;
        const PanGains g = panGains(b.pan_);
        voice = {&b, ++sequence_, g.left, g.right};
        b.voice_ = v;
        // Playing on a channel drops its effects, so the pan goes on after.
        if (Mix_PlayChannel(v, &b.samples_->chunk, 0) == v) Mix_RegisterEffect(v, panEffect, nullptr, &voice);
        unlockAudio();
    }

    // Halts the channel only if the buffer still owns it. Clearing owner matters because the
    // destructor comes through here too, and the voice would otherwise keep a pointer to a
    // destroyed buffer.
    void stop(SdlBuffer& b) {
        lockAudio();
        if (owns(b)) {
            Mix_HaltChannel(b.voice_);
            voices_[b.voice_].owner = nullptr;
        }
        b.voice_ = -1;
        unlockAudio();
    }

    void setPan(SdlBuffer& b) {
        // Without a voice nothing needs changing now: the buffer has stored its pan already, and
        // the next play turns it into gains.
        if (!owns(b)) return;
        lockAudio();
        const PanGains g = panGains(b.pan_);
        voices_[b.voice_].left = g.left;
        voices_[b.voice_].right = g.right;
        unlockAudio();
    }

    // Ownership outlasts the sound, so the mixer is asked as well.
    bool isPlaying(const SdlBuffer& b) const { return owns(b) && Mix_Playing(b.voice_); }

private:
    bool owns(const SdlBuffer& b) const { return b.voice_ >= 0 && voices_[b.voice_].owner == &b; }

    // A free voice; else the oldest duplicate's; else the oldest voice.
    int pickVoice() {
        for (int v = 0; v < SoundVoices; ++v)
            if (!Mix_Playing(v)) return v;
        // All voices are busy. Pass 0 considers only duplicates, pass 1 every voice. If an
        // original started at 5 and duplicates at 7 and 9, the voice started at 7 is taken; with
        // no duplicates it would be the one started at 5.
        int best = -1;
        for (int pass = 0; pass < 2 && best < 0; ++pass)
            for (int v = 0; v < SoundVoices; ++v) {
                const bool eligible = pass == 1 || (voices_[v].owner && voices_[v].owner->duplicate_);
                if (eligible && (best < 0 || voices_[v].started < voices_[best].started)) best = v;
            }
        return best;
    }

    int rate_;
    // The audio thread holds pointers to these elements through the pan effect, so the array must
    // stay in place while the mixer is open.
    Voice voices_[SoundVoices];
    uint64_t sequence_ = 0;
    std::vector<std::unique_ptr<SdlBuffer>> buffers_;
    std::deque<std::unique_ptr<SdlBuffer>> duplicates_;  // oldest first
};

// Runs before samples_ is released, so the channel no longer reads the chunk when its memory may
// go.
SdlBuffer::~SdlBuffer() { device_.stop(*this); }
void SdlBuffer::play() { device_.play(*this); }
void SdlBuffer::stop() { device_.stop(*this); }
void SdlBuffer::setPan(int32_t pan) {
    // The clamped value is what pan() reports and what duplicates inherit.
    pan_ = std::clamp(pan, PanLeft, PanRight);
    device_.setPan(*this);
}
bool SdlBuffer::playing() const { return device_.isPlaying(*this); }

}  // namespace

bool mixerOpen() { return openRate != 0; }
uint64_t mixedFramesTotal() { return mixedFrames.load(); }
int mixerRate() { return openRate; }
// Does nothing without a device, so callers need not check first. The device must not change
// between a lock and its unlock.
void lockAudio() {
    if (mixerDevice) SDL_LockAudioDevice(mixerDevice);
}
void unlockAudio() {
    if (mixerDevice) SDL_UnlockAudioDevice(mixerDevice);
}
void setMusicHook(MixedHook hook) { musicHook = hook; }

std::unique_ptr<SoundDevice> openSdlSoundDevice(std::string& error) {
    // The device id, rate and frame counter are shared by the whole process, so only one device
    // can be open at a time.
    if (mixerDevice) {
        error = "a sound device is already open";
        return nullptr;
    }
    silenceAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // No format changes allowed: SDL converts to the device, and our pan
    // effect can rely on 16-bit stereo.
    if (Mix_OpenAudioDevice(MixRate, AUDIO_S16SYS, MixChannels, MixBlockFrames, nullptr, 0) != 0) {
        error = Mix_GetError();
        // Balances the SDL_InitSubSystem above, which SDL counts; after a successful open the
        // device's destructor does this.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // One channel for each entry of voices_, since a voice index is used directly as the channel
    // number.
    Mix_AllocateChannels(SoundVoices);
    mixerDevice = findMixerDevice();
    openRate = MixRate;
    // Reset before postMix is installed, so that no counted block of this device is lost.
    mixedFrames = 0;
    Mix_SetPostMix(postMix, nullptr);
    Mix_VolumeMusic(mixerVolume(musicGainValue));
    return std::make_unique<SdlSoundDevice>(MixRate);
}

void setMusicGain(float gain) {
    musicGainValue = gain;
    if (mixerDevice) Mix_VolumeMusic(mixerVolume(gain));
}

float musicGain() { return musicGainValue; }

}  // namespace platform::sdl

namespace platform {

// Closing a device leaves the counter alone, so this still gives the last device's total until
// another one opens.
uint64_t lastDeviceFramesMixed() { return sdl::mixedFramesTotal(); }

}  // namespace platform
