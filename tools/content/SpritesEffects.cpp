// Explosions, smoke, blasts, motes and the banner letters.
#include "Sprites.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// Frames 0-6 a fireball that flares, swells, breaks up and thins out;
// 7-11 embers, each smaller and cooler than the last.
SequenceArt explosions(int index, const std::string& modifier) {
    // The seeds do not depend on the index, so two calls with different arguments paint identical
    // frames and differ in index and modifier alone.
    SequenceArt s;
    s.index = index;
    s.modifier = modifier;
    const int sizes[7] = {24, 48, 72, 76, 76, 72, 68};
    const double ages[7] = {0.0, 0.12, 0.28, 0.46, 0.62, 0.78, 0.92};
    for (int f = 0; f < 7; ++f) {
        // sizes holds fireball diameters; the extra 4 px leave a 2 px margin on each side. Frame 3
        // is 76 across on an 80 px canvas, with radius 38.
        const int side = sizes[f] + 4;
        s.frames.push_back({fireFrame(side, side, Fire{sizes[f] / 2.0, ages[f], uint32_t(900 + f)}), {}});
    }
    for (int f = 0; f < 5; ++f) {
        // Ember canvases are 20, 17, 14, 11 and 8 px. The heat argument stays at 0.9, so the
        // cooling comes from the age, which rises from 0.3 to 0.9.
        const int size = 20 - f * 3;
        s.frames.push_back({fireFrame(size, size, Fire{size * 0.5 - 1, 0.3 + f * 0.15, uint32_t(950 + f), 0.9, 2}), {}});
    }
    return s;
}

SequenceArt smoke() {
    SequenceArt s;
    s.index = 11;
    // Drawn opaque, so smoke looks thin through sparse pixels: a soft noisy
    // density dithered by a fixed pattern, denser at the heart.
    auto cloud = [](int size, double density, Rgb c, uint32_t seed) {
        const double r = size * 0.5 - 0.5;
        return pixelFrame(size, size, [&](double x, double y, Rgb& colour) {
            static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
            // Dividing by 0.45 r ties the noise cells to the puff's size, so small and large puffs
            // have equally coarse lumps.
            const double n = fractalNoise(x / (r * 0.45), y / (r * 0.45), seed);
            const double d = std::hypot(x, y) / r;
            // Density falls linearly from the centre, with noise adding up to 0.4 either way. The
            // last term starts at 80% of the radius and reaches 0.8 at the edge, which outweighs
            // the noise, so no puff is cut off by a hard rim.
            const double body = 1 - d + (n - 0.5) * 0.8 - std::max(0.0, d - 0.8) * 4;
            if (body <= 0) return false;
            const double thick = std::min(1.0, body * 2.2) * density;
            // Adding size makes both coordinates positive, since % on negative values would give a
            // negative array index.
            const int px = int(std::floor(x + size)), py = int(std::floor(y + size));
            // A pixel is kept when its threshold lies below the thickness in sixteenths: thickness
            // 0.5 keeps the cells 0 to 7, half of them.
            if (bayer[py % 4][px % 4] >= thick * 16) return false;
            const double lit = std::clamp((x * LightX + y * LightY) / r, -1.0, 1.0);
            colour = scaled(mix(c, SunLight, 0.1 + 0.12 * lit), 0.72 + 0.36 * n);
            return true;
        });
    };
    for (int i = 0; i < 6; ++i) s.frames.push_back({cloud(8 + i * 2 + 2, 1.0 - i * 0.12, rgb8(150, 146, 140), uint32_t(1100 + i)), {}});
    // Frames 6 to 13 are darker puffs growing from 28 to 56 px while density drops from 0.95 to
    // 0.32.
    for (int i = 0; i < 8; ++i) s.frames.push_back({cloud(24 + i * 4 + 4, 0.95 - i * 0.09, rgb8(90, 86, 86), uint32_t(1150 + i)), {}});
    return s;
}

// The bomb's blast: the largest fire, white hot at first with a shock ring,
// cooling into smoke on its last frame.
SequenceArt blast() {
    SequenceArt s;
    s.index = 16;
    const int sizes[5] = {40, 72, 104, 128, 120};
    // Half-sides of the square collision box, about 35% of the frame width, so the thin outer fire
    // does not count as a hit.
    const int boxes[5] = {14, 25, 36, 44, 42};
    const double ages[5] = {0.0, 0.08, 0.18, 0.32, 0.55};
    for (int f = 0; f < 5; ++f)
        s.frames.push_back({fireFrame(sizes[f], sizes[f], Fire{sizes[f] / 2.0 - 1, ages[f], uint32_t(1600 + f), 1.15, -1, f < 4}),
                            {Box{-boxes[f], -boxes[f], boxes[f], boxes[f]}}});
    return s;
}

SequenceArt mote() {
    SequenceArt s;
    s.index = 60;
    s.modifier = "derivedfill colour 65535";
    Frame16 f;
    f.width = f.height = 3;
    f.pixels.assign(9, to565Safe(255, 214, 140));
    // The mask leaves a plus shape by dropping the four corners. Pixel 4 is the centre and gets a
    // lighter colour below.
    f.opaque = {0, 1, 0, 1, 1, 1, 0, 1, 0};
    f.pixels[4] = to565Safe(255, 246, 210);
    s.frames.push_back({f, {}});
    return s;
}

SequenceArt banners() {
    SequenceArt s;
    s.index = 127;
    const Rgb outline = rgb8(20, 10, 40);
    // Digits come first so that the frame number equals the digit. CONTINUE?, GAME OVER and STAGE
    // 1 follow as frames 10, 11 and 12.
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
