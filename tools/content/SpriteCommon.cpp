#include "Sprites.h"

#include <algorithm>
#include <cmath>

namespace content {

Frame16 drawFrame(int width, int height, const DrawFn& draw, const FrameStyle& style) {
    Canvas c(width, height);
    cairo_translate(c.cr(), width / 2, height / 2);
    draw(c.cr());
    return c.toFrame(style);
}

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

void rotateHeading(cairo_t* cr, double degrees) { cairo_rotate(cr, -degrees * M_PI / 180.0); }

void metal(cairo_t* cr, double y0, double y1, Rgb base) {
    linearFill(cr, 0, y0, 0, y1,
               {{0.0, scaled(base, 0.55)},
                {0.18, mix(base, rgb8(255, 255, 255), 0.65)},
                {0.42, base},
                {0.8, scaled(base, 0.6)},
                {1.0, scaled(base, 0.35)}});
}

Frame16 debrisFrame(int width, int height, Rgb hull, Rgb dark, uint32_t seed, bool heavy) {
    Rng rng(seed);
    return drawFrame(width, height, [&](cairo_t* cr) {
        const int n = heavy ? 9 : 6;
        const double rx = width * 0.45, ry = height * 0.42;
        std::vector<std::pair<double, double>> pts;
        for (int i = 0; i < n; ++i) {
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
        cairo_clip(cr);  // burn marks stay on the piece
        // scorch marks and glowing torn edge
        for (int i = 0; i < (heavy ? 4 : 2); ++i) {
            ellipse(cr, rng.range(-rx, rx) * 0.6, rng.range(-ry, ry) * 0.6, rx * 0.25, ry * 0.3);
            setColour(cr, scaled(dark, 0.6), 0.8);
            cairo_fill(cr);
        }
        ellipse(cr, pts[0].first * 0.8, pts[0].second * 0.8, rx * 0.18, ry * 0.22);
        setColour(cr, rgb8(255, 150, 40));
        cairo_fill(cr);
    });
}

std::vector<SequenceArt> allSequences() {
    std::vector<SequenceArt> all;
    for (auto* part : {&playerSequences, &enemySequences, &bossSequences, &effectSequences})
        for (SequenceArt& s : (*part)()) all.push_back(std::move(s));
    std::sort(all.begin(), all.end(), [](const SequenceArt& a, const SequenceArt& b) { return a.index < b.index; });
    return all;
}

}  // namespace content
