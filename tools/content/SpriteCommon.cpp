/*
 * Builds sprite frames as 5-6-5 pixels with a separate opacity mask, by two routes. Vector
 * drawings go through a cairo canvas and are then outlined and rim-lit pixel by pixel; fire and
 * star bursts are computed directly, one pixel centre at a time. Both routes put the origin at the
 * frame's middle, which the box measurement also uses. Random shapes draw their numbers from a
 * seeded generator in a fixed order, so adding or moving a draw changes the shapes that follow it.
 * The sequences built elsewhere are finally gathered into one list ordered by index.
 */
#include "Sprites.h"

#include <algorithm>
#include <cmath>

namespace content {

// The halves are integer divisions, so the origin falls on a whole pixel boundary: a 33 wide frame
// has it at 16. opaqueBox and pixelFrame halve the same way and must stay in step.
Frame16 drawFrame(int width, int height, const DrawFn& draw, const FrameStyle& style) {
    Canvas c(width, height);
    cairo_translate(c.cr(), width / 2, height / 2);
    draw(c.cr());
    return c.toFrame(style);
}

// The right and bottom edges are exclusive, and the box shrinks about its own centre before it is
// made relative to the frame's. In a 32 wide frame with columns 4 to 27 opaque, x0 is 4 and x1 is
// 28; a fraction of 0.5 gives -6 to 6.
Box opaqueBox(const Frame16& f, double fraction) {
    int x0 = f.width, y0 = f.height, x1 = -1, y1 = -1;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (f.isOpaque(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
    // With no opaque pixel the bounds are still inverted, so a small box around the origin stands
    // in for them.
    if (x1 < 0) return {-1, -1, 1, 1};
    const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
    const double hw = (x1 - x0) * fraction / 2, hh = (y1 - y0) * fraction / 2;
    const int ox = f.width / 2, oy = f.height / 2;
    return {int(std::lround(cx - hw)) - ox, int(std::lround(cy - hh)) - oy, int(std::lround(cx + hw)) - ox,
            int(std::lround(cy + hh)) - oy};
}

Frame16 mirrored(const Frame16& f) {
    Frame16 m = f;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const size_t to = size_t(y) * size_t(f.width) + size_t(x);
            const size_t from = size_t(y) * size_t(f.width) + size_t(f.width - 1 - x);
            m.pixels[to] = f.pixels[from];
            m.opaque[to] = f.opaque[from];
        }
    return m;
}

// Cairo's positive angles turn clockwise on a canvas whose y runs down; the minus makes positive
// degrees turn counter-clockwise.
void rotateHeading(cairo_t* cr, double degrees) { cairo_rotate(cr, -degrees * M_PI / 180.0); }

const Rgb SunLight = rgb8(255, 214, 150);
const Rgb Ink = rgb8(16, 10, 24);

namespace {

// A panel gradient tilted so its bright band rises toward the sun on the
// right; the shades say how dark its top, lower and bottom edges go.
void litPanel(cairo_t* cr, double y0, double y1, Rgb base, double top, double shine, double low, double bottom) {
    // The gradient's ends are shifted sideways in opposite directions: for y0 = -10 and y1 = 10 it
    // runs from (5, -10) to (-5, 10).
    const double lean = (y1 - y0) * 0.25;
    linearFill(cr, lean, y0, -lean, y1,
               {{0.0, scaled(base, top)},
                {0.18, mix(base, rgb8(255, 255, 255), shine)},
                {0.42, base},
                {0.8, scaled(base, low)},
                {1.0, scaled(base, bottom)}});
}

}  // namespace

void metal(cairo_t* cr, double y0, double y1, Rgb base) { litPanel(cr, y0, y1, base, 0.55, 0.65, 0.6, 0.35); }

// Same stops as metal, but the edges keep 0.8 and 0.62 of the base instead of 0.55 and 0.35, for a
// flatter surface.
void plate(cairo_t* cr, double y0, double y1, Rgb base) { litPanel(cr, y0, y1, base, 0.8, 0.6, 0.82, 0.62); }

Frame16 debrisFrame(int width, int height, Rgb hull, Rgb dark, uint32_t seed, bool heavy) {
    Rng rng(seed);
    return drawOutlined(width, height, [&](cairo_t* cr) {
        const int n = heavy ? 9 : 6;
        const double rx = width * 0.45, ry = height * 0.42;
        std::vector<std::pair<double, double>> pts;
        for (int i = 0; i < n; ++i) {
            // The jitter of 0.25 radians stays below half a step (about 0.35 with nine corners,
            // 0.52 with six), so the corners keep their order round the piece and its outline does
            // not cross itself.
            const double a = 2 * M_PI * i / n + rng.range(-0.25, 0.25);
            const double k = rng.range(0.55, 1.0);
            pts.push_back({std::cos(a) * rx * k, std::sin(a) * ry * k});
        }
        polygon(cr, pts);
        metal(cr, -ry, ry, hull);
        cairo_fill_preserve(cr);
        setColour(cr, dark);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke_preserve(cr);
        // The fill and stroke above preserve the path for this call, which consumes it, so the
        // ellipses below start from an empty path.
        cairo_clip(cr);  // burn marks stay on the piece
        // scorch marks and glowing torn edge
        for (int i = 0; i < (heavy ? 4 : 2); ++i) {
            // Drawn in this order (an argument's order is the compiler's
            // choice, and must not change the picture).
            const double y = rng.range(-ry, ry) * 0.6, x = rng.range(-rx, rx) * 0.6;
            ellipse(cr, x, y, rx * 0.25, ry * 0.3);
            setColour(cr, scaled(dark, 0.6), 0.8);
            cairo_fill(cr);
        }
        ellipse(cr, pts[0].first * 0.8, pts[0].second * 0.8, rx * 0.18, ry * 0.22);
        setColour(cr, rgb8(255, 150, 40));
        cairo_fill(cr);
    }, Finish{0.45, 0.8, true});
}

namespace {

Rgb colourOf(uint16_t v) {
    // The top bits are repeated in the low ones so that full scale reaches 255: a red of 31
    // becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
    const int r = v >> 11 & 31, g = v >> 5 & 63, b = v & 31;
    return {(r << 3 | r >> 2) / 255.0, (g << 2 | g >> 4) / 255.0, (b << 3 | b >> 2) / 255.0};
}

uint16_t pixelOf(Rgb c) {
    auto v = [](double x) { return int(std::lround(std::clamp(x, 0.0, 1.0) * 255)); };
    return to565Safe(v(c.r), v(c.g), v(c.b));
}

// Unsigned arithmetic wraps by definition, so negative coordinates are valid here and give
// repeatable values.
uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

}  // namespace

// Neighbours and colours are read from f while results go to out. Working in place would let fresh
// outline pixels count as shape, and the ink would spread along the scan.
Frame16 finished(const Frame16& f, const Finish& finish) {
    Frame16 out = f;
    const int w = f.width, h = f.height;
    // Positions beyond the frame count as empty, so a shape touching the edge is still lit or
    // shaded there.
    auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && f.isOpaque(x, y); };
    const uint16_t ink = pixelOf(Ink);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (f.isOpaque(x, y)) {
                const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                if (finish.outline && border) {
                    out.pixels[i] = ink;  // the silhouette closes inside the frame
                    continue;
                }
                Rgb c = colourOf(f.pixel(x, y));
                // the outline sits outside the shape, so the edge pixels
                // themselves carry the light
                const bool lit = !in(x + 1, y) || !in(x + 1, y - 1);
                // On a straight-sided shape covering columns 4 to 9, column 9 takes the full rim
                // light, column 8 takes 40 percent of it, column 4 is darkened and the rest keep
                // their colour.
                const bool litInner = !lit && (!in(x + 2, y) || !in(x + 2, y - 1));
                const bool dark = !in(x - 1, y) || !in(x - 1, y + 1);
                // Light is tested before shade, so a part one pixel wide, open on both sides, is
                // lit rather than darkened.
                if (lit) c = mix(c, SunLight, finish.rim);
                else if (litInner) c = mix(c, SunLight, finish.rim * 0.4);
                else if (dark) c = scaled(c, finish.shade);
                out.pixels[i] = pixelOf(c);
            } else if (finish.outline) {
                bool touches = false;
                // Diagonal neighbours count too, which closes the outline at corners. The outline
                // makes the opaque area up to one pixel larger on each side, and a box measured
                // afterwards includes it.
                for (int dy = -1; dy <= 1 && !touches; ++dy)
                    for (int dx = -1; dx <= 1 && !touches; ++dx) touches = in(x + dx, y + dy);
                if (touches) {
                    out.opaque[i] = 1;
                    out.pixels[i] = ink;
                }
            }
        }
    return out;
}

Frame16 drawOutlined(int width, int height, const DrawFn& draw, const Finish& finish) {
    return finished(drawFrame(width, height, draw, FrameStyle{110, Ink}), finish);
}

// The painter gets pixel centres relative to the origin, -15.5 to 15.5 across a 32 wide frame.
// Returning false leaves the pixel transparent; returning true without setting the colour leaves
// it black.
Frame16 pixelFrame(int width, int height, const PixelFn& paint) {
    Frame16 f;
    f.width = width;
    f.height = height;
    f.pixels.assign(size_t(width) * size_t(height), 0);
    f.opaque.assign(size_t(width) * size_t(height), 0);
    const int ox = width / 2, oy = height / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgb c{0, 0, 0};
            if (!paint(x - ox + 0.5, y - oy + 0.5, c)) continue;
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            f.opaque[i] = 1;
            f.pixels[i] = pixelOf(c);
        }
    return f;
}

double valueNoise(double x, double y, uint32_t seed) {
    // Floor, unlike a plain cast, keeps cells continuous across zero: -0.3 lies in cell -1 at
    // fraction 0.7.
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    auto corner = [&](int dx, int dy) { return double(hash(ix + dx, iy + dy, seed) & 0xFFFF) / 65535.0; };
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const double tx = smooth(x - fx), ty = smooth(y - fy);
    const double top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * tx;
    const double bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * tx;
    return top + (bottom - top) * ty;
}

// Dividing by the summed weights keeps the result within 0 to 1 for any octave count, which must
// be at least 1. Each octave has its own seed, so the layers do not repeat one pattern where their
// grids meet at the origin.
double fractalNoise(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, weight = 0, amplitude = 1, scale = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += valueNoise(x * scale, y * scale, seed + uint32_t(o) * 101u) * amplitude;
        weight += amplitude;
        amplitude *= 0.5;
        scale *= 2.03;
    }
    return sum / weight;
}

Rgb fireColour(double heat) {
    static const std::pair<double, Rgb> ramp[] = {
        {0.0, rgb8(58, 34, 36)},   {0.16, rgb8(120, 36, 22)}, {0.34, rgb8(214, 74, 20)},
        {0.52, rgb8(250, 140, 34)}, {0.72, rgb8(255, 206, 90)}, {0.88, rgb8(255, 244, 190)},
        {1.0, rgb8(255, 255, 250)}};
    heat = std::clamp(heat, 0.0, 1.0);
    // The stops must stay in ascending order. A heat of 0.43 lies halfway between 0.34 and 0.52
    // and gives about (232, 107, 27).
    for (size_t i = 1; i < std::size(ramp); ++i)
        if (heat <= ramp[i].first)
            return mix(ramp[i - 1].second, ramp[i].second, (heat - ramp[i - 1].first) / (ramp[i].first - ramp[i - 1].first));
    return ramp[std::size(ramp) - 1].second;
}

// Age does not change how many random numbers are drawn, so frames sharing a seed, radius and
// speck count keep the same lumps and only move, cool and break them up.
Frame16 fireFrame(int width, int height, const Fire& fire) {
    struct Puff {
        double x, y, r, heat;
    };
    Rng rng(fire.seed);
    const double R = fire.radius, age = fire.age;
    // a hot centre and lumps around it that drift apart as it ages
    std::vector<Puff> puffs{{rng.range(-0.06, 0.06) * R, rng.range(-0.06, 0.06) * R, R * (0.62 - 0.12 * age), 1.0}};
    const int lumps = 7;
    for (int i = 0; i < lumps; ++i) {
        const double a = 2 * M_PI * (i + rng.range(-0.3, 0.3)) / lumps;
        const double r = R * rng.range(0.26, 0.4);
        // The cap keeps a whole lump inside the radius, or inside 0.8 of it when a shock ring
        // needs room outside. For R = 20 and r = 6 the centre goes no further than 14, or 10 with
        // the ring.
        const double d = std::min(R * (fire.shock ? 0.8 : 1.0) - r, R * rng.range(0.3, 0.5) * (1 + 0.55 * age));
        puffs.push_back({std::cos(a) * d, std::sin(a) * d, r, rng.range(0.55, 0.85)});
    }
    struct Speck {
        double x, y, size;
        bool hot;
    };
    std::vector<Speck> specks;
    // A negative count means choose by size: a radius of 20 gives 5 specks. Zero gives none.
    const int count = fire.specks >= 0 ? fire.specks : int(3 + R / 7);
    for (int i = 0; i < count; ++i) {
        const double a = rng.range(0, 2 * M_PI), d = R * rng.range(0.68, 0.9);
        specks.push_back({std::cos(a) * d, std::sin(a) * d, rng.range(0.7, 1.6), rng.unit() > age});
    }
    const uint32_t seed = fire.seed * 7u + 3u;
    const double grain = std::max(2.5, R * 0.32);
    return pixelFrame(width, height, [&](double x, double y, Rgb& c) {
        double shape = -1, core = 0;
        // Puffs merge by maximum: shape is 1 at a puff's centre, 0 on its rim and negative
        // outside, while core also weighs in that puff's heat.
        for (const Puff& p : puffs) {
            const double d2 = ((x - p.x) * (x - p.x) + (y - p.y) * (y - p.y)) / (p.r * p.r);
            shape = std::max(shape, 1 - d2);
            core = std::max(core, p.heat * std::max(0.0, 1 - d2));
        }
        const double n = fractalNoise(x / grain, y / grain, seed);
        // lumps fade out before the radius, so no frame edge cuts the fire
        const double lumpy = shape + (n - 0.5) * 0.95 - std::max(0.0, std::hypot(x, y) / R - 0.8) * 5;
        for (const Speck& s : specks)
            if (std::abs(x - s.x) < s.size && std::abs(y - s.y) < s.size && lumpy < 0.05 && std::hypot(x, y) < R) {
                c = s.hot ? rgb8(255, 226, 120) : rgb8(44, 30, 30);
                return true;
            }
        // breaking up: holes open where the noise is low, the edge frays
        if (fire.shock) {
            // The ring is tested before the holes, so ageing does not open it; the noise alone
            // breaks it into arcs.
            const double d = std::hypot(x, y) / R;
            if (d > 0.9 && d < 0.96 && n > 0.5) {
                c = mix(rgb8(255, 180, 80), rgb8(255, 250, 220), n);
                return true;
            }
        }
        const double hole = fractalNoise(x / grain + 17, y / grain - 9, seed + 5u, 2);
        // Up to age 0.45 the hole threshold is not above zero, so no holes open; by age 1 it
        // reaches 0.495. The edge threshold meanwhile climbs from 0.02 to 0.32.
        if (lumpy < 0.02 + age * 0.3 || hole < (age - 0.45) * 0.9) return false;
        const double heat = (core * 1.05 + (n - 0.5) * 0.45) * fire.heat * (1 - 0.7 * age);
        // The smoke band widens with age, its inner limit moving from 0.24 to 0.64, so smoke takes
        // over from flame.
        const double smokeEdge = 0.24 + 0.4 * age;
        if (lumpy < smokeEdge || heat < 0.12) {
            // sooty smoke, lit on the side facing the sun
            const double lit = std::clamp((x * LightX + y * LightY) / R, -1.0, 1.0);
            c = mix(rgb8(46, 36, 40), rgb8(120, 96, 88), 0.45 + 0.35 * lit + (n - 0.5) * 0.5);
            return true;
        }
        c = fireColour(heat);
        return true;
    });
}

Frame16 starBurst(int width, int height, double radius, int spikes, Rgb rim, uint32_t seed, double core) {
    Rng rng(seed);
    struct Spike {
        double dx, dy, length, width;
    };
    std::vector<Spike> rays;
    const double turn = rng.range(0, 2 * M_PI);
    for (int i = 0; i < spikes; ++i) {
        // A jitter of 0.18 of a step either way leaves neighbouring spikes at least 0.64 of a step
        // apart.
        const double a = turn + 2 * M_PI * (i + rng.range(-0.18, 0.18)) / spikes;
        rays.push_back({std::cos(a), std::sin(a), radius * (i % 2 ? rng.range(0.5, 0.75) : rng.range(0.85, 1.0)),
                        std::max(1.0, radius * rng.range(0.16, 0.24))});
    }
    return pixelFrame(width, height, [&](double x, double y, Rgb& c) {
        double v = std::max(0.0, 1 - std::hypot(x, y) / (radius * core));
        for (const Spike& s : rays) {
            // The direction has unit length, so these are distances in pixels along the spike and
            // sideways from its axis.
            const double along = x * s.dx + y * s.dy, across = std::abs(-x * s.dy + y * s.dx);
            if (along < 0 || along > s.length) continue;
            const double taper = 1 - along / s.length;
            // The 0.35 keeps the narrowing tip from vanishing between pixel centres, and the added
            // 0.1 lifts each spike pixel to the cut-off below, so the spike shows along its full
            // length.
            if (across < s.width * taper + 0.35) v = std::max(v, taper * (1 - across / (s.width * taper + 0.8)) + 0.1);
        }
        if (v < 0.1) return false;
        c = v > 0.55 ? mix(rgb8(255, 255, 240), rgb8(255, 255, 255), v - 0.55)
                     : mix(scaled(rim, 0.8), mix(rim, rgb8(255, 255, 240), 0.6), (v - 0.1) / 0.45);
        return true;
    });
}

std::vector<SequenceArt> allSequences() {
    std::vector<SequenceArt> all;
    for (auto* part : {&playerSequences, &enemySequences, &bossSequences, &effectSequences})
        for (SequenceArt& s : (*part)()) all.push_back(std::move(s));
    // Order between equal indices is unspecified, as this sort is not stable, so each index should
    // be used once.
    std::sort(all.begin(), all.end(), [](const SequenceArt& a, const SequenceArt& b) { return a.index < b.index; });
    return all;
}

}  // namespace content
