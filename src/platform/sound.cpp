#include "platform/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

#include "platform/message.h"
#include "platform/platform.h"
#include "platform/sdl/SdlAudio.h"

namespace platform {

PanGains panGains(int32_t pan) {
    pan = std::clamp(pan, PanLeft, PanRight);
    const float attenuated = pan == PanLeft || pan == PanRight ? 0.0f : float(std::pow(10.0, -std::abs(pan) / 2000.0));
    if (pan < 0) return {1.0f, attenuated};
    return {attenuated, 1.0f};
}

namespace {

// Buffers that check and keep nothing but their length: runs stay
// deterministic, and a bad file is refused exactly as with a real device.
class SilentBuffer final : public SoundBuffer {
public:
    explicit SilentBuffer(uint32_t frames) : frames_(frames) {}
    void play() override {}
    void stop() override {}
    void setPan(int32_t pan) override { pan_ = std::clamp(pan, PanLeft, PanRight); }
    int32_t pan() const override { return pan_; }
    bool playing() const override { return false; }
    uint32_t frames() const override { return frames_; }

private:
    uint32_t frames_;
    int32_t pan_ = PanCenter;
};

class SilentDevice final : public SoundDevice {
public:
    SoundBuffer* createBuffer(const void* data, size_t size, std::string& error) override {
        sdl::DecodedWave wave;
        // Decoded at the mix format of a real device, so lengths agree.
        if (!sdl::decodeWave(data, size, Rate, 0x8010 /* signed 16-bit little-endian */, 2, wave, error)) return nullptr;
        buffers_.push_back(std::make_unique<SilentBuffer>(wave.frames));
        return buffers_.back().get();
    }
    SoundBuffer* duplicate(SoundBuffer& original) override {
        // Silent duplicates never play, so each call reclaims the last one.
        duplicate_ = std::make_unique<SilentBuffer>(original.frames());
        duplicate_->setPan(original.pan());
        return duplicate_.get();
    }
    bool silent() const override { return true; }
    int rate() const override { return Rate; }
    uint64_t framesMixed() const override { return 0; }
    int duplicateCount() const override { return duplicate_ ? 1 : 0; }
    int busyVoices() const override { return 0; }
    void lockMixing() override {}
    void unlockMixing() override {}

private:
    static constexpr int Rate = 44100;
    std::vector<std::unique_ptr<SilentBuffer>> buffers_;
    std::unique_ptr<SilentBuffer> duplicate_;
};

}  // namespace

namespace sdl {
std::unique_ptr<SoundDevice> openSilentSoundDevice() { return std::make_unique<SilentDevice>(); }
}  // namespace sdl

std::unique_ptr<SoundDevice> openSoundDevice() {
    if (isHeadless()) return sdl::openSilentSoundDevice();
    std::string error;
    if (auto device = sdl::openSdlSoundDevice(error)) return device;
    static bool told = false;
    if (!told) {
        printMessage("no audio device (" + error + "); sound effects and music are silent");
        told = true;
    }
    return sdl::openSilentSoundDevice();
}

}  // namespace platform
