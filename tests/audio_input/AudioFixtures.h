// Small WAV and MIDI images made in the test, and a real SDL audio device
// on the disk driver whose output file the tests read back.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "WavWriter.h"
#include "audio_input/Sound.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "settings/Settings.h"
#include "shell/HeadlessGame.h"
#include "shell/Reset.h"
#include "state/GameState.h"

namespace fixtures {

using namespace wavfile;

// Keeps the top 8 bits of each sample and shifts them to the unsigned range of 8-bit WAV data,
// where silence is 128: 20000 gives 78 + 128 = 206, and -32768 gives 0.
inline std::string pcm8(const std::vector<int16_t>& samples) {
    std::string s;
    for (int16_t v : samples) s += char(uint8_t((v >> 8) + 128));
    return s;
}


// IMA ADPCM, mono, 256-byte blocks (505 samples each).
inline std::string imaAdpcm(uint32_t rate, const std::vector<int16_t>& samples) {
    static const int steps[89] = {7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static const int indexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
    constexpr uint16_t blockBytes = 256;
    // The 4-byte header carries the block's first sample and the other 252 bytes carry two codes
    // each: 504 + 1 = 505.
    constexpr size_t perBlock = (blockBytes - 4) * 2 + 1;
    std::string data;
    // Runs on from block to block, and each header records it for the decoder.
    int index = 0;
    for (size_t start = 0; start < samples.size(); start += perBlock) {
        // The first sample is stored exactly, so coding errors end with their block.
        int predictor = samples[start];
        put16(data, uint16_t(int16_t(predictor)));
        data += char(index);
        data += '\0';
        uint8_t pending = 0;
        for (size_t k = 1; k < perBlock; ++k) {
            // Past the last sample the encoder aims at 0, which fills the final block to full
            // length.
            const int target = start + k < samples.size() ? samples[start + k] : 0;
            const int step = steps[index];
            // Tries the step, its half and its quarter in turn, while delta adds up what a decoder
            // rebuilds from the same bits. From predictor 0 with step 7, a target of 10 sets bits
            // 4 and 2, gives delta 7 + 3 = 10 and moves the index from 0 to 6.
            int diff = target - predictor, code = 0;
            if (diff < 0) { code = 8; diff = -diff; }
            int delta = step >> 3;
            if (diff >= step) { code |= 4; diff -= step; delta += step; }
            if (diff >= step >> 1) { code |= 2; diff -= step >> 1; delta += step >> 1; }
            if (diff >= step >> 2) { code |= 1; delta += step >> 2; }
            // Follows the decoder's value, not the target, so later codes correct the rounding
            // instead of letting it pile up.
            predictor += code & 8 ? -delta : delta;
            predictor = std::clamp(predictor, -32768, 32767);
            index = std::clamp(index + indexTable[code], 0, 88);
            // An odd sample waits as the low nibble for the even one after it. The last k is 504,
            // so no nibble is left over.
            if (k % 2) pending = uint8_t(code);
            else data += char(pending | code << 4);
        }
    }
    // The fmt chunk's extension: its own length of 2 bytes, then the samples per block.
    std::string extra;
    put16(extra, 2);
    put16(extra, uint16_t(perBlock));
    return wav({0x11, 1, rate, 4, blockBytes, extra}, data);
}

// A format-0 MIDI file from raw track events (delta times included).
inline std::string vlq(uint32_t n) {
    // Seven bits per byte, highest group first, with the top bit set on every byte but the last:
    // 240 becomes 81 70 in hex, and 0 is still one byte.
    std::string s(1, char(n & 0x7F));
    while (n >>= 7) s.insert(s.begin(), char((n & 0x7F) | 0x80));
    return s;
}
inline std::string midiChunk(const char* id, const std::string& body) {
    std::string s(id, 4);
    // The length is big-endian, unlike WAV sizes, and leaves out the 8 bytes of id and length.
    for (int shift = 24; shift >= 0; shift -= 8) s += char((body.size() >> shift) & 0xFF);
    return s + body;
}
inline std::string midiFile(const std::vector<std::string>& tracks, uint16_t division = 480, uint16_t format = 0) {
    std::string h;
    for (uint16_t v : {format, uint16_t(tracks.size()), division}) {
        h += char(v >> 8);
        h += char(v & 0xFF);
    }
    std::string s = midiChunk("MThd", h);
    for (const std::string& t : tracks) s += midiChunk("MTrk", t);
    return s;
}
inline std::string tempo(uint32_t delta, uint32_t microsPerQuarter) {
    // The tempo is a 24-bit big-endian number: 500000 is 07 A1 20 in hex. Larger values would lose
    // their top bits.
    return vlq(delta) + "\xFF\x51\x03" + char(microsPerQuarter >> 16) + char((microsPerQuarter >> 8) & 0xFF) +
           char(microsPerQuarter & 0xFF);
}
// The explicit length keeps the final zero byte, which would otherwise end the literal.
inline std::string endOfTrack(uint32_t delta) { return vlq(delta) + std::string("\xFF\x2F\x00", 3); }

// 0.6 s at 120 beats per minute: two notes of a square lead, then the end.
inline std::string shortPiece() {
    // At 480 ticks and 500000 microseconds per quarter, the notes last 240 ticks (0.25 s) and 336
    // ticks (0.35 s).
    std::string t = tempo(0, 500000) + vlq(0) + "\xC0\x50";
    t += vlq(0) + "\x90\x48\x70" + vlq(240) + std::string("\x80\x48\x00", 3);
    t += vlq(0) + "\x90\x4F\x70" + vlq(336) + std::string("\x80\x4F\x00", 3);
    return midiFile({t + endOfTrack(0)});
}
// Must follow the delta times in shortPiece(): 576 ticks / 480 * 0.5 s.
constexpr double ShortPieceSeconds = 0.6;

// The game's state for sound: settings and device.
class SoundGame {
public:
    explicit SoundGame(uint8_t mode = SoundSingle) {
        resetGame();
        settings_.soundMode = mode;
        settings_.soundPanning = 1;
        // The global state points into this object, so it has to outlive whatever reads the
        // settings.
        game.settings = &settings_;
    }
    ~SoundGame() { resetGame(); }
    Settings& settings() { return settings_; }

private:
    Settings settings_;
};

constexpr uint64_t Rate = 44100;
constexpr uint64_t Block = 1024;

// The headless platform: silent sound, no audio device. The game state is
// SoundGame's.
class Headless {
public:
    Headless() : game_(setup()) {}

private:
    static HeadlessSetup setup() {
        HeadlessSetup s;
        s.display = HeadlessSetup::Display::None;
        s.resetGame = false;
        return s;
    }
    HeadlessGame game_;
};

// A real SDL audio device writing 44.1 kHz 16-bit stereo to a file.
class DiskAudio {
public:
    // The directory is declared before the path, so it exists when the path is built. SDL reads
    // these variables when it starts, so they are set before the session; a video driver chosen by
    // the caller is kept, the audio driver is not.
    DiskAudio() : file_(dir_.path() / "out.raw") {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        platform::PlatformOptions options;
        options.fullscreen = false;
        session_ = std::make_unique<platform::PlatformSession>(options);
    }
    // Closes the sound device while the platform session is still there, and both before the
    // directory goes.
    ~DiskAudio() {
        closeSound();
        session_.reset();
    }
    bool ok() const { return session_->ok(); }
    TempDir& dir() { return dir_; }

    // Needs a successful openSound() first, as do frames() and waitUntil().
    platform::SoundDevice& device() { return *game.directSound; }
    uint64_t frames() { return device().framesMixed(); }
    // Waits (polling the audio thread's count, not a clock) until the
    // device has mixed up to the given frame; false after 20 s.
    bool waitUntil(uint64_t frame) {
        for (int i = 0; i < 20000 && frames() < frame; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return frames() >= frame;
    }
    // Closes the device and answers its output from the first mixed frame
    // (frame numbers as frames() counts them), interleaved L, R.
    std::vector<int16_t> output() {
        // Closing comes first, so that the file is no longer growing when it is read.
        closeSound();
        const std::string raw = TempDir::read(file_.string());
        // VARNAK_KEEP_AUDIO=dir keeps each test's output for listening.
        if (const char* keep = std::getenv("VARNAK_KEEP_AUDIO")) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            std::filesystem::copy_file(file_, std::filesystem::path(keep) / (std::string(test->name()) + ".raw"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        // A stereo 16-bit frame is 4 bytes. With 10240 frames written and 8192 mixed, the first
        // 2048 are skipped as silence.
        const uint64_t written = raw.size() / 4, mixed = platform::lastDeviceFramesMixed();
        EXPECT_GE(written, mixed);
        // The expectation above does not stop the test, so this keeps the subtraction from
        // wrapping.
        const uint64_t start = written >= mixed ? written - mixed : 0;
        EXPECT_EQ(start % Block, 0u) << "silence before the mix: " << start << " frames";
        std::vector<int16_t> s(size_t(written - start) * 2);
        std::memcpy(s.data(), raw.data() + start * 4, s.size() * 2);
        return s;
    }

private:
    TempDir dir_;
    std::filesystem::path file_;
    std::unique_ptr<platform::PlatformSession> session_;
};

// Covers fromFrame up to but not including toFrame, channel 0 being left. Frames past the output
// are ignored and an empty range gives 0, like silence, so wait for the range to be mixed first.
inline double rms(const std::vector<int16_t>& s, size_t fromFrame, size_t toFrame, int channel) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = fromFrame; i < toFrame && 2 * i + 1 < s.size(); ++i, ++n) sum += double(s[2 * i + channel]) * s[2 * i + channel];
    return n ? std::sqrt(sum / n) : 0;
}
// Has the same range rules as rms().
inline int peak(const std::vector<int16_t>& s, size_t fromFrame, size_t toFrame, int channel) {
    int p = 0;
    for (size_t i = fromFrame; i < toFrame && 2 * i + 1 < s.size(); ++i) p = std::max(p, std::abs(int(s[2 * i + channel])));
    return p;
}
// Frequency from the rising zero crossings of one channel.
inline double pitch(const std::vector<int16_t>& s, size_t fromFrame, size_t toFrame, int channel) {
    // The first crossing only marks the start; each later one closes a period. Crossings at 100,
    // 200 and 300 give 2 * 44100 / 200 = 441 Hz, and fewer than two give 0.
    long first = -1, last = -1, count = 0;
    for (size_t i = fromFrame + 1; i < toFrame && 2 * i + 1 < s.size(); ++i)
        if (s[2 * (i - 1) + channel] < 0 && s[2 * i + channel] >= 0) {
            if (first < 0) first = long(i);
            else ++count;
            last = long(i);
        }
    return count ? double(count) * Rate / double(last - first) : 0;
}

}  // namespace fixtures
