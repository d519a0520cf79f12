// The twenty sound effects. Explosions are one family graded by the size of
// what blew up: a thump (a falling sine), a crack, a filtered-noise body and
// a rumbling tail, all longer, deeper and louder the bigger the blast. The
// other effects are matched in loudness within their group (weapons, hits,
// cues), the very frequent ones kept short and a little quieter, so a
// restart never sounds chopped and a full screen never drowns the blasts.
#include "Builder.h"
#include "SoundSynth.h"

#include <cmath>

namespace content {

namespace {

// How loud each group strikes: RMS of its loudest 50 ms, in dBFS.
constexpr double LoudHits = -24;     // every few shots
constexpr double LoudWeapons = -20;  // while fire is held; the most frequent a little under
constexpr double LoudCues = -15;     // menu, items, dash, warnings

// The three strokes every blast starts with.
struct Strike {
    double thumpFrom, thumpTo, thumpTau;  // the falling sine under it
    double crackHz, crackTau;             // the first bright snap
    double bodyFrom, bodyTo, bodyTau;     // low-passed noise closing down
    double thumpGain;                     // the bigger the blast, the more weight below
};

struct Blast {
    double seconds;
    Strike strike;
    double tailHz, tailTau;  // rolling rumble after the body (0: none)
    double debris;           // debris crackle: grains per second
    double loudDb;
    uint32_t seed;
};

// A slow, uneven swell for the rumble, so a long tail rolls instead of
// hissing evenly.
Curve rolling(const Curve& env, double depth, double phase) {
    return [=](double t) {
        return env(t) * (1 + depth * (0.6 * std::sin(2 * M_PI * 5.3 * t + phase) + 0.4 * std::sin(2 * M_PI * 8.9 * t + 2 * phase)));
    };
}

void strike(Synth& s, const Strike& k, double start, double scale) {
    s.tone(Wave::Sine, glide(k.thumpFrom, k.thumpTo, k.thumpTau * 3), hit(0.002, k.thumpTau), k.thumpGain * scale, start);
    s.noise({Filter::High, constant(k.crackHz), 0.8}, hit(0.0008, k.crackTau), 0.9 * scale, start);
    s.noise({Filter::Low, glide(k.bodyFrom, k.bodyTo, k.bodyTau * 3), 0.9}, hit(0.003, k.bodyTau), 1.4 * scale, start);
}

void tail(Synth& s, const Blast& b) {
    if (b.tailTau > 0)
        s.noise({Filter::Low, constant(b.tailHz), 1.2, true}, rolling(hit(0.04, b.tailTau), 0.5, b.seed), 1.1, 0.02);
    if (b.debris > 0) s.crackle(glide(b.debris, b.debris * 0.3, b.seconds), 1800, swell(0.02, b.seconds * 0.4, b.seconds), 0.12);
}

std::vector<int16_t> explosion(const Blast& b) {
    Synth s(b.seconds, b.seed);
    strike(s, b.strike, 0, 1);
    tail(s, b);
    return s.finish(b.loudDb);
}

}  // namespace

std::vector<std::vector<int16_t>> soundEffects() {
    std::vector<std::vector<int16_t>> fx(20);
    {  // 0 menu: a clean two-note blip, the second a fourth up
        Synth s(0.09, 1);
        for (auto [at, f] : {std::pair{0.0, 987.8}, std::pair{0.035, 1318.5}}) {
            s.tone(Wave::Sine, constant(f), swell(0.002, 0.03, 0.055), 1.0, at);
            s.tone(Wave::Sine, constant(2 * f), swell(0.002, 0.02, 0.045), 0.2, at);
        }
        fx[0] = s.finish(LoudCues + 1);
    }
    // 7 small pop, 1 medium, 2 large, 3 huge: size follows the enemy.
    fx[7] = explosion({0.22, {260, 90, 0.025, 3500, 0.006, 4200, 900, 0.035, 0.8}, 0, 0, 0, -17, 8});
    fx[1] = explosion({0.38, {150, 52, 0.06, 2500, 0.010, 3200, 380, 0.07, 0.7}, 220, 0.08, 120, -15, 2});
    fx[2] = explosion({0.68, {115, 40, 0.11, 1800, 0.014, 2400, 260, 0.13, 0.85}, 160, 0.16, 200, -13, 3});
    {  // 3 huge: the main blast, two secondary ones, and a long rolling rumble
        const Blast b{1.45, {95, 30, 0.2, 1400, 0.02, 1900, 180, 0.22, 1.0}, 110, 0.35, 260, -11, 4};
        Synth s(b.seconds, b.seed);
        strike(s, b.strike, 0, 1);
        strike(s, {80, 34, 0.12, 1600, 0.012, 2200, 220, 0.12, 1.0}, 0.21, 0.6);
        strike(s, {70, 30, 0.14, 1200, 0.012, 1700, 170, 0.14, 1.0}, 0.47, 0.45);
        tail(s, b);
        fx[3] = s.finish(b.loudDb);
    }
    {  // 4 player ship destroyed: a heavy blast, torn metal and a power-down whine
        const Blast b{0.95, {120, 38, 0.12, 2000, 0.015, 2800, 300, 0.15, 0.9}, 140, 0.25, 0, -11, 5};
        Synth s(b.seconds, b.seed);
        strike(s, b.strike, 0, 1);
        tail(s, b);
        const Filter whine{Filter::Low, glide(3000, 300, 0.8), 2.0};
        s.tone(Wave::Saw, glide(880, 55, 0.85), swell(0.01, 0.3, 0.92), 0.35, 0, &whine);
        s.tone(Wave::Saw, glide(890, 56, 0.85), swell(0.01, 0.3, 0.92), 0.25, 0, &whine);
        s.partials(constant(523), {{1, 0.5}, {2.49, 0.35}, {3.96, 0.25}, {5.41, 0.15}}, 0.3, 0.35, 0.01);
        fx[4] = s.finish(b.loudDb);
    }
    {  // 5 rapid fire: a tight pulse tick with a falling pitch
        Synth s(0.045, 6);
        const Filter soft{Filter::Low, constant(5000), 0.7};
        s.tone(Wave::Square, glide(1700, 600, 0.04), hit(0.001, 0.012), 0.6, 0, &soft);
        s.noise({Filter::Band, constant(4000), 1.5}, hit(0.0005, 0.003), 0.8);
        fx[5] = s.finish(LoudWeapons - 1);
    }
    {  // 6 charged burst: short, heavy and gritty
        Synth s(0.04, 7);
        s.tone(Wave::Saw, glide(320, 110, 0.035), hit(0.001, 0.014), 0.7);
        s.tone(Wave::Sine, glide(160, 70, 0.035), hit(0.001, 0.012), 0.3);
        s.noise({Filter::Band, constant(1200), 1.0}, hit(0.0005, 0.006), 0.7);
        s.saturate(2.5);
        fx[6] = s.finish(LoudWeapons);
    }
    {  // 8 dash and entry: a rising band of air over an engine surge
        Synth s(0.38, 9);
        s.noise({Filter::Band, glide(350, 3800, 0.3), 2.0}, swell(0.12, 0.2, 0.38), 1.0);
        s.noise({Filter::High, constant(5000), 0.7}, swell(0.15, 0.15, 0.36), 0.08);
        const Filter engine{Filter::Low, constant(700), 0.9};
        s.tone(Wave::Saw, glide(90, 240, 0.3), swell(0.08, 0.22, 0.38), 0.3, 0, &engine);
        fx[8] = s.finish(LoudCues);
    }
    {  // 9 never played: a faint tick
        Synth s(0.05, 10);
        s.tone(Wave::Sine, constant(1000), hit(0.001, 0.01), 1.0);
        fx[9] = s.finish(-36);
    }
    {  // 10 power-up: a rising arpeggio of bells, the last one ringing
        Synth s(0.38, 11);
        const double notes[4] = {659.3, 880.0, 1108.7, 1318.5};
        for (int i = 0; i < 4; ++i)
            s.partials(constant(notes[i]), {{1, 1.0}, {2, 0.35}, {2.76, 0.2}, {4.07, 0.1}}, i == 3 ? 0.18 : 0.08, 0.6,
                       i * 0.055);
        fx[10] = s.finish(LoudCues + 1);
    }
    {  // 11 spread: three quick falling zaps, one per shot
        Synth s(0.18, 12);
        const Filter soft{Filter::Low, constant(4500), 0.8};
        for (int i = 0; i < 3; ++i) {
            const double f = 1300 - 170 * i;
            s.tone(Wave::Square, glide(f, f * 0.45, 0.05), hit(0.001, 0.02), 0.5 * (1 - 0.15 * i), 0.04 * i, &soft);
            s.noise({Filter::Band, constant(2500), 2.0}, hit(0.0008, 0.006), 0.5 * (1 - 0.15 * i), 0.04 * i);
        }
        fx[11] = s.finish(LoudWeapons + 1);
    }
    {  // 12 laser: a falling "pew", resonant filter riding above the pitch
        Synth s(0.17, 13);
        const Curve pitch = [](double t) { return 2600 * std::pow(500.0 / 2600.0, std::min(t / 0.15, 1.0)) * (1 + 0.03 * std::sin(2 * M_PI * 55 * t)); };
        const Filter sweep{Filter::Low, [pitch](double t) { return pitch(t) * 2.2; }, 3.0};
        s.tone(Wave::Saw, pitch, hit(0.002, 0.05), 0.6, 0, &sweep);
        s.tone(Wave::Sine, [pitch](double t) { return pitch(t) / 2; }, hit(0.002, 0.05), 0.4);
        fx[12] = s.finish(LoudWeapons + 1);
    }
    {  // 13 rapid hit: a tiny struck-metal tick
        Synth s(0.035, 14);
        s.partials(constant(2400), {{1, 1.0}, {1.62, 0.6}, {2.76, 0.4}}, 0.012, 0.6);
        s.noise({Filter::High, constant(6000), 0.7}, hit(0.0003, 0.0015), 0.5);
        fx[13] = s.finish(LoudHits);
    }
    {  // 14 spread hit: a soft, duller "thip"
        Synth s(0.04, 15);
        s.noise({Filter::Band, constant(1600), 3.0}, hit(0.0005, 0.009), 1.0);
        s.tone(Wave::Sine, glide(1100, 500, 0.03), hit(0.001, 0.01), 0.4);
        fx[14] = s.finish(LoudHits);
    }
    {  // 15 impact zap: an electric crackle closing down
        Synth s(0.11, 16);
        const Filter buzz{Filter::Low, glide(4000, 900, 0.1), 1.5};
        s.tone(Wave::Square, glide(700, 160, 0.1), hit(0.001, 0.03), 0.4, 0, &buzz);
        s.noise({Filter::Band, glide(3000, 800, 0.1), 1.5}, hit(0.001, 0.025), 0.7);
        s.crackle(constant(300), 3500, hit(0.001, 0.04), 0.5);
        fx[15] = s.finish(LoudHits + 2);
    }
    {  // 16 homing lasers: a rising, beating shimmer with sparkle
        Synth s(0.24, 17);
        const Curve env = [](double t) { return swell(0.012, 0.12, 0.24)(t) * (0.8 + 0.2 * std::sin(2 * M_PI * 28 * t)); };
        for (auto [f, g] : {std::pair{1200.0, 0.5}, std::pair{1212.0, 0.4}, std::pair{1795.0, 0.3}})
            s.tone(Wave::Sine, glide(f, f * 1.6, 0.2), env, g);
        s.crackle(constant(500), 6500, swell(0.01, 0.12, 0.24), 0.5);
        fx[16] = s.finish(LoudWeapons + 1.5);
    }
    {  // 17 Dropper bomb: a falling whistle with breath in it, steepening
        Synth s(0.48, 18);
        const Curve pitch = [](double t) {
            const double u = std::min(t / 0.46, 1.0);
            return 2100 * std::pow(700.0 / 2100.0, std::pow(u, 1.4)) * (1 + 0.006 * std::sin(2 * M_PI * 7 * t));
        };
        s.tone(Wave::Sine, pitch, swell(0.06, 0.08, 0.48), 1.0);
        s.noise({Filter::Band, pitch, 6.0, true}, swell(0.06, 0.08, 0.48), 1.2);
        fx[17] = s.finish(LoudCues);
    }
    {  // 18 burst ready: a soft glide up, then a fifth blooms above it
        Synth s(0.38, 19);
        s.tone(Wave::Triangle, glide(440, 660, 0.15), swell(0.03, 0.12, 0.38), 0.6);
        s.tone(Wave::Sine, constant(990), swell(0.08, 0.12, 0.24), 0.35, 0.14);
        fx[18] = s.finish(LoudCues - 2);
    }
    {  // 19 missile launch: an ignition thud and a hiss that rises away
        Synth s(0.24, 20);
        s.tone(Wave::Sine, glide(150, 60, 0.03), hit(0.001, 0.015), 0.6);
        s.noise({Filter::Band, glide(1500, 4500, 0.2), 2.5, true}, [](double t) { return hit(0.008, 0.08)(t) * swell(0.001, 0.05, 0.24)(t); },
                1.0);
        fx[19] = s.finish(LoudWeapons + 1.5);
    }
    return fx;
}

}  // namespace content
