// Sampled sound effects: a sound device and the buffers it owns, loaded
// from WAV files held in memory, each played once from its start, stopped,
// panned and duplicated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Pan in hundredths of a decibel by which the opposite channel is
// attenuated: -10000 silences the right channel, 0 is centre, 10000
// silences the left one.
constexpr int32_t PanLeft = -10000;
constexpr int32_t PanCenter = 0;
constexpr int32_t PanRight = 10000;

struct PanGains {
    float left, right;
};
// The channel gains of a pan value (clamped to PanLeft..PanRight): the
// attenuated channel gets 10^(-|pan| / 2000), the other 1; the two ends
// are exact silence.
PanGains panGains(int32_t pan);

// Voices mixed at once. Duplicates beyond this cut the oldest duplicate.
constexpr int SoundVoices = 32;

class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;
    // Plays once from the first sample; a buffer that is playing restarts.
    virtual void play() = 0;
    virtual void stop() = 0;
    // Applies at once, also to a buffer that is playing.
    virtual void setPan(int32_t pan) = 0;
    virtual int32_t pan() const = 0;
    virtual bool playing() const = 0;
    // Sample frames at the device's rate.
    virtual uint32_t frames() const = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // A buffer holding the samples of a WAV file image (whatever SDL reads:
    // 8-, 16-, 24-, 32-bit and float PCM, IMA and MS ADPCM, mono or stereo,
    // any sample rate), converted to the device's format. Null, with the
    // reason in error, when the data is not a RIFF WAVE image, is malformed
    // or truncated, or holds no samples. The device owns the buffer; it
    // lives as long as the device.
    virtual SoundBuffer* createBuffer(const void* data, size_t size, std::string& error) = 0;
    // A buffer sharing the original's samples, with its own voice and pan.
    // The device owns duplicates and reclaims those that are not playing
    // at the next call, so a duplicate is to be played right away; the
    // pointer is valid until the next call of duplicate. At most
    // SoundVoices duplicates exist: beyond that the oldest is cut.
    virtual SoundBuffer* duplicate(SoundBuffer& original) = 0;

    // True when nothing reaches a loudspeaker (headless runs, no device).
    virtual bool silent() const = 0;
    // Sample rate of the mix, in frames per second.
    virtual int rate() const = 0;
    // Sample frames mixed since the device opened (0 when silent).
    virtual uint64_t framesMixed() const = 0;
    virtual int duplicateCount() const = 0;
    virtual int busyVoices() const = 0;
    // Holds the mixer between the calls, so several plays start at the
    // same sample.
    virtual void lockMixing() = 0;
    virtual void unlockMixing() = 0;
    // The loudness of every buffer and duplicate, 0 (silent) to 1 (as
    // loaded); applies at once, also to voices that are playing.
    virtual void setVolume(float gain) { volume_ = gain < 0 ? 0 : gain > 1 ? 1 : gain; }
    float volume() const { return volume_; }

protected:
    float volume_ = 1;
};

class MixingLock {
public:
    explicit MixingLock(SoundDevice& device) : device_(device) { device_.lockMixing(); }
    ~MixingLock() { device_.unlockMixing(); }
    MixingLock(const MixingLock&) = delete;
    MixingLock& operator=(const MixingLock&) = delete;

private:
    SoundDevice& device_;
};

// Opens the sound device: silent without opening any audio device when the
// platform is headless; silent, with one line on stderr, when no audio
// device can be opened. Never null. At most one device is open at a time.
std::unique_ptr<SoundDevice> openSoundDevice();

// Frames mixed by the SDL device opened last, kept after it closed. Its
// output starts with the silence written while it was starting, so tests
// that read the output file find where the mix begins from this count.
uint64_t lastDeviceFramesMixed();

}  // namespace platform
