// A small synthesizer for the sound effects: band-limited oscillators,
// seeded noise through state-variable filters, and envelopes that start and
// end at zero, mixed into one buffer and matched to a loudness.
#pragma once

#include "Canvas.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace content {

// A value over the seconds since its layer started.
using Curve = std::function<double(double)>;

Curve constant(double v);
// Exponential glide from one value to another over the given time, then held.
Curve glide(double from, double to, double seconds);
// A raised-cosine attack, then an exponential decay with time constant tau.
Curve hit(double attack, double tau);
// Raised-cosine rise, hold, and raised-cosine fall ending at total.
Curve swell(double rise, double fall, double total);

enum class Wave { Sine, Triangle, Square, Saw };

struct Filter {
    enum Kind { Low, Band, High } kind = Low;
    Curve cutoff = constant(20000);  // Hz; clamped below the Nyquist frequency
    double q = 0.7071;               // band-pass: unity gain at the centre
    bool steep = false;              // two stages: 24 dB an octave
};

class Synth {
public:
    Synth(double seconds, uint32_t seed);

    // An oscillator whose pitch follows freq, shaped by env, optionally
    // filtered. Square and saw are band-limited (polyBLEP), the triangle is
    // built from its harmonics below the Nyquist frequency.
    void tone(Wave wave, const Curve& freq, const Curve& env, double gain, double start = 0,
              const Filter* filter = nullptr);
    // Several sine partials of one pitch (freq × ratio, each with its gain),
    // decaying faster the higher they are: bells and struck metal.
    void partials(const Curve& freq, const std::vector<std::pair<double, double>>& ratioGain, double tau, double gain,
                  double start = 0);
    // Seeded white noise through a filter.
    void noise(const Filter& filter, const Curve& env, double gain, double start = 0);
    // Sparse grains (density per second): tiny decaying blips of random
    // pitch around centreHz, for debris crackle and sparkle.
    void crackle(const Curve& density, double centreHz, const Curve& env, double gain, double start = 0);
    // Soft saturation for grit; keeps small signals as they are.
    void saturate(double drive);

    // Scaled so its loudest 50 ms has the given RMS (dBFS), softly limited
    // below -1 dBFS, with click-free ends.
    std::vector<int16_t> finish(double loudestDb);

private:
    void add(const std::vector<double>& layer, size_t offset);
    size_t startOf(double start) const;

    std::vector<double> out_;
    Rng rng_;
};

}  // namespace content
