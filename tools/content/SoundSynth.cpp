/*
 * Builds an effect by summing layers into one buffer, then levels it and converts it to 16 bits.
 * Each layer is rendered from its start to the end of the buffer, with its curves read in seconds
 * since that start, and then mixed in by add. The random layers share one generator, so changing
 * their order or length changes the sound even with the same seed. saturate bends only what has
 * been mixed so far, and finish comes last because it fades the buffer in place.
 */
#include "SoundSynth.h"

#include "Builder.h"
#include "SoundFigures.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr double Rate = SoundRate;
constexpr double Nyquist = Rate / 2;

// Zavalishin's trapezoidal state-variable filter: stays stable while its
// cut-off moves every sample.
class SvfStage {
public:
    double step(double in, double cutoff, double q, Filter::Kind kind) {
        // k is the damping. Holding the cut-off under 0.9 of Nyquist keeps the tangent's argument
        // away from pi / 2, where g would blow up.
        const double g = std::tan(M_PI * std::clamp(cutoff, 10.0, Nyquist * 0.9) / Rate), k = 1 / q;
        const double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        const double v3 = in - ic2_, v1 = a1 * ic1_ + a2 * v3, v2 = ic2_ + a2 * ic1_ + a3 * v3;
        // Both integrators store twice their output less the old state; this carries the
        // trapezoidal rule to the next sample.
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (kind) {
        case Filter::Low: return v2;
        // Scaling by k makes the gain at the centre 1 whatever q is.
        case Filter::Band: return k * v1;
        default: return in - k * v1 - v2;
        }
    }

private:
    double ic1_ = 0, ic2_ = 0;
};

class Svf {
public:
    double step(double in, double cutoff, const Filter& f) {
        const double once = first_.step(in, cutoff, f.q, f.kind);
        return f.steep ? second_.step(once, cutoff, f.q, f.kind) : once;
    }

private:
    SvfStage first_, second_;
};

// The step correction that removes the aliasing of a hard edge.
double polyBlep(double t, double dt) {
    // t is the phase in 0..1 and dt its step per sample, so only samples within one step of the
    // wrap are corrected. A saw at phase 0 goes from -1 to 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double oscillator(Wave wave, double phase, double dt) {
    switch (wave) {
    case Wave::Sine: return std::sin(2 * M_PI * phase);
    case Wave::Saw: return 2 * phase - 1 - polyBlep(phase, dt);
    case Wave::Square: {
        double v = phase < 0.5 ? 1 : -1;
        v += polyBlep(phase, dt);
        // The falling edge sits half a cycle later, hence the shifted phase and the opposite sign.
        v -= polyBlep(std::fmod(phase + 0.5, 1.0), dt);
        return v;
    }
    case Wave::Triangle: {
        double v = 0;
        // Odd harmonics alternate in sign and fall as 1 / n². With dt = 0.1 just n = 1 and 3 stay
        // under the 0.45 limit.
        for (int n = 1; n <= 15 && n * dt < 0.45; n += 2) v += ((n / 2) % 2 ? -1 : 1) * std::sin(2 * M_PI * n * phase) / (n * n);
        return v * 8 / (M_PI * M_PI);
    }
    }
    return 0;
}

}  // namespace

Curve constant(double v) {
    return [=](double) { return v; };
}

Curve glide(double from, double to, double seconds) {
    // Needs from and to non-zero with the same sign, and seconds above zero. Going from 880 to 55,
    // the halfway value is 220.
    return [=](double t) { return from * std::pow(to / from, std::clamp(t / seconds, 0.0, 1.0)); };
}

Curve hit(double attack, double tau) {
    // An attack of zero skips the rise, so it is never divided by.
    return [=](double t) {
        if (t < 0) return 0.0;
        if (t < attack) return 0.5 - 0.5 * std::cos(M_PI * t / attack);
        return std::exp(-(t - attack) / tau);
    };
}

Curve swell(double rise, double fall, double total) {
    return [=](double t) {
        if (t <= 0 || t >= total) return 0.0;
        // Rise and fall should fit within total; if they overlap, the rise wins and the curve
        // jumps when it ends.
        if (t < rise) return 0.5 - 0.5 * std::cos(M_PI * t / rise);
        if (t > total - fall) return 0.5 - 0.5 * std::cos(M_PI * (total - t) / fall);
        return 1.0;
    };
}

Synth::Synth(double seconds, uint32_t seed) : out_(size_t(std::lround(seconds * Rate)), 0.0), rng_(seed) {}

// Capping at the buffer size gives a late start an empty layer, so the callers' subtraction cannot
// wrap round.
size_t Synth::startOf(double start) const { return std::min(out_.size(), size_t(std::lround(start * Rate))); }

void Synth::add(const std::vector<double>& layer, size_t offset) {
    for (size_t i = 0; i < layer.size() && offset + i < out_.size(); ++i) out_[offset + i] += layer[i];
}

void Synth::tone(Wave wave, const Curve& freq, const Curve& env, double gain, double start, const Filter* filter) {
    const size_t offset = startOf(start);
    std::vector<double> layer(out_.size() - offset);
    Svf svf;
    double phase = 0;
    for (size_t i = 0; i < layer.size(); ++i) {
        const double t = double(i) / Rate, dt = std::min(freq(t), Nyquist * 0.9) / Rate;
        double v = oscillator(wave, phase, dt);
        if (filter) v = svf.step(v, filter->cutoff(t), *filter);
        layer[i] = v * env(t) * gain;
        // Summing the steps keeps the wave continuous while the pitch moves; the wrap keeps phase
        // in the 0..1 range oscillator expects.
        phase += dt;
        phase -= std::floor(phase);
    }
    add(layer, offset);
}

void Synth::partials(const Curve& freq, const std::vector<std::pair<double, double>>& ratioGain, double tau, double gain,
                     double start) {
    for (const auto& [ratio, partGain] : ratioGain) {
        const Curve f = [freq, ratio = ratio](double t) { return freq(t) * ratio; };
        // A partial starting too high is dropped, since tone would hold it at the limit and sound
        // a wrong pitch.
        if (f(0) >= Nyquist * 0.9) continue;
        tone(Wave::Sine, f, hit(0.001, tau / std::sqrt(ratio)), gain * partGain, start);
    }
}

void Synth::noise(const Filter& filter, const Curve& env, double gain, double start) {
    const size_t offset = startOf(start);
    std::vector<double> layer(out_.size() - offset);
    Svf svf;
    for (size_t i = 0; i < layer.size(); ++i) {
        const double t = double(i) / Rate;
        layer[i] = svf.step(rng_.unit() * 2 - 1, filter.cutoff(t), filter) * env(t) * gain;
    }
    add(layer, offset);
}

void Synth::crackle(const Curve& density, double centreHz, const Curve& env, double gain, double start) {
    const size_t offset = startOf(start);
    std::vector<double> layer(out_.size() - offset);
    const size_t grain = size_t(Rate * 0.012);
    for (size_t i = 0; i < layer.size(); ++i) {
        const double t = double(i) / Rate;
        if (rng_.unit() >= density(t) / Rate) continue;
        const double hz = std::min(centreHz * rng_.range(0.6, 1.5), Nyquist * 0.8), tau = rng_.range(0.002, 0.005);
        // The envelope is read once, at the grain's start, so each grain keeps its own decay.
        const double amp = rng_.range(0.3, 1.0) * env(t) * gain, phase = rng_.unit();
        const Curve shape = hit(0.0004, tau);
        for (size_t j = 0; j < grain && i + j < layer.size(); ++j) {
            const double u = double(j) / Rate;
            layer[i + j] += amp * shape(u) * std::sin(2 * M_PI * (phase + hz * u));
        }
    }
    add(layer, offset);
}

void Synth::saturate(double drive) {
    double peak = 1e-9;
    for (double v : out_) peak = std::max(peak, std::abs(v));
    // Dividing by the peak makes drive act alike at any mix level, and the peak itself stays put.
    // At drive 2.5 a sample at half the peak rises to about 0.86 of it. drive must not be zero.
    for (double& v : out_) v = std::tanh(drive * v / peak) / std::tanh(drive) * peak;
}

std::vector<int16_t> Synth::finish(double loudestDb) {
    // A soft knee from -4 dBFS that never reaches the -1 dBFS ceiling.
    const double ceiling = std::pow(10.0, -1.0 / 20), knee = std::pow(10.0, -4.0 / 20);
    auto limit = [&](double v) {
        const double a = std::abs(v);
        if (a <= knee) return v;
        // The curve leaves the knee with slope 1, so there is no corner: an input of 1.0 comes out
        // near 0.86, under the 0.891 ceiling.
        return std::copysign(knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee)), v);
    };
    // Click-free ends: a 1 ms fade in, a 5 ms fade out.
    const size_t in = std::min(out_.size() / 4, size_t(Rate * 0.001)), out = std::min(out_.size() / 4, size_t(Rate * 0.005));
    for (size_t i = 0; i < in; ++i) out_[i] *= double(i) / double(in);
    for (size_t i = 0; i < out; ++i) out_[out_.size() - 1 - i] *= 0.5 - 0.5 * std::cos(M_PI * double(i) / double(out));
    // The limiter takes a little off the loudest part: aim again with it.
    const double target = std::pow(10.0, loudestDb / 20);
    double gain = target / std::max(loudestRms(out_, SoundRate), 1e-9);
    std::vector<double> shaped(out_.size());
    for (int pass = 0; pass < 4; ++pass) {
        // Each pass limits the untouched mix afresh; feeding shaped back in would stack the
        // limiting.
        for (size_t i = 0; i < out_.size(); ++i) shaped[i] = limit(out_[i] * gain);
        gain *= target / std::max(loudestRms(shaped, SoundRate), 1e-9);
    }
    std::vector<int16_t> s(shaped.size());
    for (size_t i = 0; i < shaped.size(); ++i) s[i] = int16_t(std::lround(shaped[i] * 32767));
    return s;
}

}  // namespace content
