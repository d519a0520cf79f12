// The twenty sound effects, synthesized: oscillators, filtered noise and
// envelopes. Frequent effects are short so restarts never sound chopped.
#include "Builder.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace content {

namespace {

constexpr double Rate = SoundRate;

using Signal = std::function<double(double t, double phase)>;

class Synth {
public:
    explicit Synth(double seconds, uint32_t seed) : out_(size_t(seconds * Rate), 0.0), rng_(seed) {}

    double noise() { return rng_.unit() * 2 - 1; }

    // Adds an oscillator whose frequency follows freq(t), shaped by env(t).
    void tone(const std::function<double(double)>& freq, const std::function<double(double)>& env,
              int shape, double gain, double start = 0) {
        double phase = 0;
        for (size_t i = size_t(start * Rate); i < out_.size(); ++i) {
            const double t = double(i) / Rate - start;
            phase += freq(t) / Rate;
            phase -= std::floor(phase);
            double v;
            switch (shape) {
            case 0: v = std::sin(2 * M_PI * phase); break;
            case 1: v = phase < 0.5 ? 1 : -1; break;                     // square
            case 2: v = 2 * phase - 1; break;                           // saw
            default: v = 1 - 4 * std::abs(phase - 0.5); break;          // triangle
            }
            out_[i] += v * env(t) * gain;
        }
    }

    // Noise through a one-pole low-pass whose cut-off follows cutoff(t).
    void noiseBurst(const std::function<double(double)>& cutoff, const std::function<double(double)>& env,
                    double gain, double start = 0, bool highPass = false) {
        double lp = 0;
        for (size_t i = size_t(start * Rate); i < out_.size(); ++i) {
            const double t = double(i) / Rate - start;
            const double a = 1 - std::exp(-2 * M_PI * cutoff(t) / Rate);
            const double n = noise();
            lp += a * (n - lp);
            out_[i] += (highPass ? n - lp : lp) * env(t) * gain;
        }
    }

    // Peak-normalised to leave headroom for many effects at once.
    std::vector<int16_t> finish(double peak) {
        double m = 1e-9;
        for (double v : out_) m = std::max(m, std::abs(v));
        std::vector<int16_t> s(out_.size());
        const size_t fade = std::min<size_t>(out_.size() / 4, size_t(Rate * 0.004));
        for (size_t i = 0; i < out_.size(); ++i) {
            double v = out_[i] / m * peak;
            if (i >= out_.size() - fade) v *= double(out_.size() - i) / double(fade);  // click-free end
            s[i] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        }
        return s;
    }

private:
    std::vector<double> out_;
    Rng rng_;
};

std::function<double(double)> decay(double attack, double rate) {
    return [=](double t) { return t < attack ? t / attack : std::exp(-(t - attack) * rate); };
}
std::function<double(double)> sweep(double from, double to, double seconds) {
    return [=](double t) { return from * std::pow(to / from, std::min(t / seconds, 1.0)); };
}
std::function<double(double)> constant(double v) {
    return [=](double) { return v; };
}

std::vector<int16_t> explosion(double seconds, double cutoff, double thump, double rumble, uint32_t seed, double peak) {
    Synth s(seconds, seed);
    s.noiseBurst(sweep(cutoff, cutoff * 0.12, seconds), decay(0.004, 4.0 / seconds), 1.0);
    s.tone(sweep(thump, thump * 0.5, seconds), decay(0.003, 6.0 / seconds), 0, 0.7);
    if (rumble > 0) s.noiseBurst(constant(rumble), decay(0.05, 2.5 / seconds), 1.2, 0.08);
    return s.finish(peak);
}

}  // namespace

std::vector<std::vector<int16_t>> soundEffects() {
    std::vector<std::vector<int16_t>> fx(20);
    {  // 0 menu blip
        Synth s(0.09, 1);
        s.tone([](double t) { return t < 0.035 ? 880.0 : 1320.0; }, decay(0.002, 30), 1, 0.35);
        s.tone([](double t) { return t < 0.035 ? 880.0 : 1320.0; }, decay(0.002, 30), 0, 0.6);
        fx[0] = s.finish(0.5);
    }
    fx[1] = explosion(0.38, 3500, 110, 0, 2, 0.6);
    fx[2] = explosion(0.68, 2200, 70, 400, 3, 0.65);
    fx[3] = explosion(1.45, 1500, 50, 250, 4, 0.7);
    {  // 4 player ship destroyed: heavy blast with a falling tone
        Synth s(0.95, 5);
        s.noiseBurst(sweep(3000, 300, 0.9), decay(0.003, 3.5), 1.0);
        s.tone(sweep(700, 70, 0.9), decay(0.01, 2.5), 2, 0.5);
        s.tone(sweep(90, 40, 0.9), decay(0.003, 4), 0, 0.7);
        fx[4] = s.finish(0.65);
    }
    {  // 5 rapid fire tick
        Synth s(0.05, 6);
        s.tone(sweep(2200, 700, 0.05), decay(0.001, 70), 1, 0.5);
        s.noiseBurst(constant(6000), decay(0.0005, 150), 0.3);
        fx[5] = s.finish(0.35);
    }
    {  // 6 burst shot: short heavy zap
        Synth s(0.042, 7);
        s.tone(sweep(600, 160, 0.042), decay(0.001, 50), 2, 0.7);
        s.noiseBurst(constant(2500), decay(0.0005, 80), 0.5);
        fx[6] = s.finish(0.45);
    }
    fx[7] = explosion(0.22, 5000, 180, 0, 8, 0.5);
    {  // 8 dash whoosh
        Synth s(0.38, 9);
        s.noiseBurst(sweep(400, 5000, 0.3), [](double t) { return std::sin(M_PI * std::min(t / 0.38, 1.0)); }, 1.0);
        s.tone(sweep(120, 360, 0.38), [](double t) { return 0.5 * std::sin(M_PI * std::min(t / 0.38, 1.0)); }, 2, 0.2);
        fx[8] = s.finish(0.5);
    }
    {  // 9 never played: a faint tick
        Synth s(0.05, 10);
        s.tone(constant(1000), decay(0.001, 80), 0, 1.0);
        fx[9] = s.finish(0.05);
    }
    {  // 10 power-up: rising arpeggio chime
        Synth s(0.38, 11);
        const double notes[4] = {659.3, 880.0, 1108.7, 1318.5};
        for (int i = 0; i < 4; ++i) {
            s.tone(constant(notes[i]), decay(0.003, 9), 0, 0.6, i * 0.06);
            s.tone(constant(notes[i] * 2), decay(0.003, 14), 3, 0.15, i * 0.06);
        }
        fx[10] = s.finish(0.5);
    }
    {  // 11 spread: three quick zaps
        Synth s(0.18, 12);
        for (int i = 0; i < 3; ++i) s.tone(sweep(1500 - i * 200, 500, 0.05), decay(0.001, 60), 1, 0.4, i * 0.045);
        fx[11] = s.finish(0.4);
    }
    {  // 12 laser: falling beam zap with vibrato
        Synth s(0.17, 13);
        s.tone([](double t) { return 2400 * std::pow(0.25, t / 0.17) * (1 + 0.04 * std::sin(t * 2 * M_PI * 60)); }, decay(0.002, 16), 2, 0.5);
        s.tone(sweep(1200, 300, 0.17), decay(0.002, 16), 0, 0.5);
        fx[12] = s.finish(0.4);
    }
    {  // 13 rapid hit: tiny metallic tick
        Synth s(0.04, 14);
        s.tone(constant(3200), decay(0.0005, 120), 0, 0.6);
        s.tone(constant(4700), decay(0.0005, 140), 0, 0.3);
        s.noiseBurst(constant(8000), decay(0.0003, 200), 0.3, 0, true);
        fx[13] = s.finish(0.3);
    }
    {  // 14 spread hit
        Synth s(0.04, 15);
        s.tone(constant(2100), decay(0.0005, 110), 3, 0.7);
        s.noiseBurst(constant(5000), decay(0.0003, 180), 0.3);
        fx[14] = s.finish(0.3);
    }
    {  // 15 impact zap
        Synth s(0.11, 16);
        s.noiseBurst(sweep(6000, 800, 0.11), decay(0.001, 30), 0.8);
        s.tone(sweep(900, 200, 0.11), decay(0.001, 30), 1, 0.4);
        fx[15] = s.finish(0.45);
    }
    {  // 16 homing laser launch: shimmer
        Synth s(0.24, 17);
        s.tone([](double t) { return 1200 + 600 * t / 0.24 + 300 * std::sin(t * 2 * M_PI * 45); }, decay(0.01, 10), 0, 0.6);
        s.tone([](double t) { return 1800 + 900 * t / 0.24; }, decay(0.01, 14), 3, 0.3);
        fx[16] = s.finish(0.4);
    }
    {  // 17 dropper whistle
        Synth s(0.48, 18);
        s.tone(sweep(1900, 650, 0.48), [](double t) { return std::min(t / 0.05, 1.0) * (1 - t / 0.5); }, 0, 0.8);
        s.noiseBurst(constant(3000), [](double t) { return 0.15 * (1 - t / 0.5); }, 0.3);
        fx[17] = s.finish(0.45);
    }
    {  // 18 charge ready: soft rising tone
        Synth s(0.38, 19);
        s.tone(sweep(440, 880, 0.3), [](double t) { return std::sin(M_PI * std::min(t / 0.38, 1.0)); }, 3, 0.6);
        s.tone(sweep(660, 1320, 0.3), [](double t) { return 0.5 * std::sin(M_PI * std::min(t / 0.38, 1.0)); }, 0, 0.4);
        fx[18] = s.finish(0.4);
    }
    {  // 19 missile launch hiss
        Synth s(0.24, 20);
        s.noiseBurst(constant(2500), [](double t) { return std::min(t / 0.01, 1.0) * std::exp(-t * 9); }, 1.0, 0, true);
        s.tone(sweep(300, 120, 0.24), decay(0.005, 15), 2, 0.3);
        fx[19] = s.finish(0.45);
    }
    return fx;
}

}  // namespace content
