// Small WAV file images made in tests, and the twenty sound effects that
// the game loads at start.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "TempDir.h"

namespace wavfile {

inline void put16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
inline void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
inline std::string chunk(const char* id, const std::string& body) {
    std::string s(id, 4);
    put32(s, uint32_t(body.size()));
    s += body;
    if (body.size() % 2) s += '\0';
    return s;
}
inline std::string riff(const std::string& body) { return chunk("RIFF", "WAVE" + body); }

struct WaveFormat {
    uint16_t tag = 1;  // 1 PCM, 0x11 IMA ADPCM
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    uint16_t blockAlign = 0;  // 0: channels * bits / 8
    std::string extra;        // bytes after the 16-byte core (cbSize first)
};

inline std::string fmtChunk(const WaveFormat& f) {
    const uint16_t align = f.blockAlign ? f.blockAlign : uint16_t(f.channels * f.bits / 8);
    std::string b;
    put16(b, f.tag);
    put16(b, f.channels);
    put32(b, f.rate);
    put32(b, f.tag == 1 ? f.rate * align : f.rate * align / 256);
    put16(b, align);
    put16(b, f.bits);
    b += f.extra;
    return chunk("fmt ", b);
}

inline std::string wav(const WaveFormat& f, const std::string& data) { return riff(fmtChunk(f) + chunk("data", data)); }

// Interleaved 16-bit samples of one sine per channel.
inline std::vector<int16_t> sine(uint32_t rate, uint32_t frames, std::vector<double> hz, double amplitude) {
    std::vector<int16_t> out;
    for (uint32_t i = 0; i < frames; ++i)
        for (double f : hz) out.push_back(int16_t(std::lrint(amplitude * std::sin(2 * M_PI * f * i / rate))));
    return out;
}

inline std::string pcm16(const std::vector<int16_t>& samples) {
    std::string s;
    for (int16_t v : samples) put16(s, uint16_t(v));
    return s;
}
inline std::string wav16(uint32_t rate, const std::vector<int16_t>& samples, uint16_t channels = 1) {
    return wav({1, channels, rate, 16, 0, {}}, pcm16(samples));
}

}  // namespace wavfile

// "sound\\0.wav" .. "sound\\19.wav": a tenth of a second each, effect n at
// 300 + 40 n Hz, so a run's effects can be told apart by ear.
inline void writeStartupSounds() {
    for (int n = 0; n < 20; ++n)
        TempDir::write("sound/" + std::to_string(n) + ".wav", wavfile::wav16(22050, wavfile::sine(22050, 2205, {300.0 + 40 * n}, 6000)));
}
