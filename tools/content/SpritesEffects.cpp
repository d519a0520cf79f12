// Explosions, smoke, blasts, motes and the banner letters.
#include "Sprites.h"

#include <cmath>

namespace content {

namespace {

const Rgb White = rgb8(255, 255, 255), Yellow = rgb8(255, 236, 120), Orange = rgb8(255, 140, 30),
          Red = rgb8(200, 40, 20), Ember = rgb8(90, 20, 14), Soot = rgb8(70, 60, 60);

// A fireball: hot radial gradient, lumpy outline; 'age' 0..1 cools it down.
void fireball(cairo_t* cr, double r, double age, Rng& rng) {
    const int lumps = 11;
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < lumps * 2; ++i) {
        const double a = M_PI * i / lumps;
        const double k = i % 2 ? rng.range(0.72, 0.86) : rng.range(0.92, 1.0);
        pts.push_back({std::cos(a) * r * k, std::sin(a) * r * k});
    }
    polygon(cr, pts);
    const Rgb core = mix(White, Orange, age), mid = mix(Yellow, Red, age), rim = mix(Red, Soot, age);
    radialFill(cr, -r * 0.15, -r * 0.15, r * 1.05, {{0, core}, {0.35, mid}, {0.8, rim}, {1, mix(rim, Ember, 0.5)}});
    cairo_fill(cr);
}

SequenceArt explosions(int index, const std::string& modifier) {
    SequenceArt s;
    s.index = index;
    s.modifier = modifier;
    const int sizes[7] = {24, 48, 72, 76, 76, 72, 68};
    for (int f = 0; f < 7; ++f) {
        Rng rng(uint32_t(900 + f));
        s.frames.push_back({drawFrame(sizes[f] + 4, sizes[f] + 4, [&](cairo_t* cr) {
                                if (f < 3) {
                                    fireball(cr, sizes[f] / 2.0, f * 0.1, rng);
                                    return;
                                }
                                // breaking up: several smaller, cooling blobs
                                const double age = (f - 3) / 3.0;
                                const int blobs = 7;
                                for (int b = 0; b < blobs; ++b) {
                                    const double a = b * 2 * M_PI / blobs + f;
                                    const double d = sizes[f] * (0.12 + 0.2 * age);
                                    cairo_save(cr);
                                    cairo_translate(cr, std::cos(a) * d, std::sin(a) * d);
                                    fireball(cr, sizes[f] * (0.26 - 0.06 * age), 0.35 + age * 0.6, rng);
                                    cairo_restore(cr);
                                }
                            }), {}});
    }
    for (int f = 0; f < 5; ++f) {
        Rng rng(uint32_t(950 + f));
        const int size = 20 - f * 3;
        s.frames.push_back({drawFrame(size, size, [&](cairo_t* cr) { fireball(cr, size * 0.42, f * 0.2, rng); }), {}});
    }
    return s;
}

SequenceArt smoke() {
    SequenceArt s;
    s.index = 11;
    // opaque smoke looks thin through sparse pixels: dither by a fixed pattern
    auto cloud = [](int size, double density, Rgb c, uint32_t seed) {
        Rng rng(seed);
        Canvas canvas(size, size);
        cairo_t* cr = canvas.cr();
        cairo_translate(cr, size / 2, size / 2);
        for (int i = 0; i < 6; ++i) {
            const double a = i * 1.05 + rng.range(0, 0.5);
            const double d = size * 0.16;
            ellipse(cr, std::cos(a) * d, std::sin(a) * d, size * 0.25, size * 0.25);
            radialFill(cr, std::cos(a) * d - 2, std::sin(a) * d - 2, size * 0.3, {{0, mix(c, White, 0.3)}, {1, scaled(c, 0.6)}});
            cairo_fill(cr);
        }
        Frame16 f = canvas.toFrame(FrameStyle{90, {0.2, 0.2, 0.2}});
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
                if (bayer[y % 4][x % 4] >= density * 16) f.opaque[size_t(y) * size_t(f.width) + size_t(x)] = 0;
            }
        return f;
    };
    for (int i = 0; i < 6; ++i) s.frames.push_back({cloud(8 + i * 2 + 2, 1.0 - i * 0.12, rgb8(150, 146, 140), uint32_t(1100 + i)), {}});
    for (int i = 0; i < 8; ++i) s.frames.push_back({cloud(24 + i * 4 + 4, 0.95 - i * 0.09, rgb8(90, 86, 86), uint32_t(1150 + i)), {}});
    return s;
}

SequenceArt blast() {
    SequenceArt s;
    s.index = 16;
    const int sizes[5] = {40, 72, 104, 128, 120};
    const int boxes[5] = {14, 25, 36, 44, 42};
    for (int f = 0; f < 5; ++f) {
        Rng rng(uint32_t(1600 + f));
        s.frames.push_back({drawFrame(sizes[f], sizes[f], [&](cairo_t* cr) {
                                fireball(cr, sizes[f] / 2.0 - 1, f == 4 ? 0.15 : 0.0, rng);
                                ellipse(cr, 0, 0, sizes[f] * 0.18, sizes[f] * 0.18);
                                setColour(cr, White);
                                cairo_fill(cr);
                            }), {Box{-boxes[f], -boxes[f], boxes[f], boxes[f]}}});
    }
    return s;
}

SequenceArt mote() {
    SequenceArt s;
    s.index = 60;
    s.modifier = "derivedfill colour 65535";
    Frame16 f;
    f.width = f.height = 3;
    f.pixels.assign(9, to565Safe(255, 214, 140));
    f.opaque = {0, 1, 0, 1, 1, 1, 0, 1, 0};
    f.pixels[4] = to565Safe(255, 246, 210);
    s.frames.push_back({f, {}});
    return s;
}

SequenceArt banners() {
    SequenceArt s;
    s.index = 127;
    const Rgb outline = rgb8(20, 10, 40);
    for (int d = 0; d < 10; ++d)
        s.frames.push_back({drawFrame(24, 32, [&](cairo_t* cr) {
                                outlinedText(cr, std::to_string(d), 0, 0, 30, rgb8(255, 255, 200), rgb8(255, 150, 30), outline, 4, 23, 31);
                            }), {}});
    s.frames.push_back({drawFrame(115, 25, [&](cairo_t* cr) {
                            outlinedText(cr, "CONTINUE?", 0, 0, 22, rgb8(200, 255, 255), rgb8(40, 170, 255), outline, 4, 113, 23);
                        }), {}});
    s.frames.push_back({drawFrame(256, 48, [&](cairo_t* cr) {
                            outlinedText(cr, "GAME OVER", 0, 0, 42, rgb8(255, 220, 220), rgb8(230, 30, 40), outline, 6, 252, 44);
                        }), {}});
    s.frames.push_back({drawFrame(256, 48, [&](cairo_t* cr) {
                            outlinedText(cr, "STAGE 1", 0, 0, 42, rgb8(255, 255, 210), rgb8(255, 140, 20), outline, 6, 252, 44);
                        }), {}});
    return s;
}

}  // namespace

std::vector<SequenceArt> effectSequences() {
    std::vector<SequenceArt> v;
    v.push_back(explosions(9, "nothing"));
    v.push_back(explosions(10, "derivedadd colour 32799"));
    v.push_back(smoke());
    v.push_back(blast());
    v.push_back(mote());
    v.push_back(banners());
    return v;
}

}  // namespace content
