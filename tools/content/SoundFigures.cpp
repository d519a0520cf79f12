/*
 * Turns a sound effect into comparable numbers, and pulls the samples for that out of WAV bytes.
 * measureSound scales the samples to a full scale of 1.0, takes peak and overall level in one
 * pass, asks loudestRms for the strongest short stretch, then sums power spectra from fft.
 * decodeWav16 is a separate entrance that fills the samples and rate measureSound takes. Nothing
 * is kept between calls.
 */
#include "SoundFigures.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace content {

namespace {

// The floor meets the curve without a jump, since 20 * log10(1e-6) is -120, and silence never
// reaches the logarithm.
double dB(double v) { return v > 1e-6 ? 20 * std::log10(v) : -120; }

// In-place radix-2 transform; n is a power of two.
void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        // j counts up with its bits reversed, carrying from the top bit down. For n = 8, i = 1
        // gives j = 4 and they swap; at i = 4, j is 1 and i < j stops the pair swapping back.
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

}  // namespace

double loudestRms(const std::vector<double>& x, int rate) {
    // 50 ms windows stepped by 5 ms; a shorter effect is one window.
    const size_t n = x.size();
    if (n == 0 || rate <= 0) return 0;
    // The empty check above matters here, because clamp needs an upper bound of at least 1. At
    // 44100 Hz the window is 2205 samples and the hop 220.
    const size_t window = std::clamp<size_t>(size_t(rate / 20), 1, n), hop = std::max<size_t>(1, size_t(rate / 200));
    double loudest = 0;
    for (size_t start = 0; start + window <= n; start += hop) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) sum += x[i] * x[i];
        loudest = std::max(loudest, sum / double(window));
    }
    return std::sqrt(loudest);
}

SoundFigures measureSound(const std::vector<int16_t>& samples, int rate) {
    SoundFigures f;
    if (samples.empty() || rate <= 0) return f;
    const size_t n = samples.size();
    f.seconds = double(n) / rate;
    std::vector<double> x(n);
    double peak = 0, sum = 0;
    for (size_t i = 0; i < n; ++i) {
        x[i] = samples[i] / 32768.0;
        peak = std::max(peak, std::abs(x[i]));
        sum += x[i] * x[i];
        if (samples[i] >= 32767 || samples[i] <= -32767) ++f.clipped;
    }
    f.peakDb = dB(peak);
    f.rmsDb = dB(std::sqrt(sum / double(n)));
    f.loudestDb = dB(loudestRms(x, rate));
    // Power spectrum summed over Hann-windowed frames, half overlapping.
    const size_t size = 1024;
    std::vector<double> power(size / 2, 0);
    // Frames start every 512 samples; one that runs past the end keeps zeros in its remainder.
    for (size_t start = 0; start < n; start += size / 2) {
        std::vector<std::complex<double>> frame(size);
        for (size_t k = 0; k < size && start + k < n; ++k)
            frame[k] = x[start + k] * (0.5 - 0.5 * std::cos(2 * M_PI * double(k) / double(size)));
        fft(frame);
        for (size_t k = 0; k < size / 2; ++k) power[k] += std::norm(frame[k]);
    }
    double total = 0, weighted = 0, low = 0;
    // Bin 0 is left out so a constant offset affects neither figure. At 44100 Hz a bin is about 43
    // Hz wide, so bins 1 to 4 count as low.
    for (size_t k = 1; k < size / 2; ++k) {
        const double hz = double(k) * rate / double(size);
        total += power[k];
        weighted += power[k] * hz;
        if (hz < 200) low += power[k];
    }
    if (total > 0) {
        f.centroidHz = weighted / total;
        f.lowShare = low / total;
    }
    return f;
}

bool decodeWav16(const std::string& b, std::vector<int16_t>& samples, int& rate, std::string& why) {
    // Bytes go through uint8_t because a signed char would spread its sign over the higher bits.
    auto u16 = [&](size_t at) { return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        why = "not a RIFF WAVE file";
        return false;
    }
    int channels = 0, bits = 0;
    rate = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = u32(at + 4);
        // A chunk claiming more bytes than remain ends the search, which keeps the reads below
        // inside b.
        if (at + 8 + size > b.size()) break;
        if (b.compare(at, 4, "fmt ") == 0 && size >= 16) {
            channels = int(u16(at + 10));
            rate = int(u32(at + 12));
            bits = int(u16(at + 22));
        } else if (b.compare(at, 4, "data") == 0) {
            if (channels != 1 || bits != 16) {
                why = "only mono 16-bit effects are measured";
                return false;
            }
            samples.resize(size / 2);
            for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(u16(at + 8 + 2 * i));
            return true;
        }
        // Chunks are padded to even length: a 5-byte chunk moves at by 14.
        at += 8 + size + (size & 1);
    }
    why = "no data chunk after a format chunk";
    return false;
}

}  // namespace content
