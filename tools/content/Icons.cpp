#include "Icons.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "Canvas.h"

namespace content {

namespace {

// The player ship's colours, so the icon matches the ship on screen.
const Rgb Hull = rgb8(176, 190, 206);
const Rgb Wing = rgb8(40, 84, 170);
const Rgb Accent = rgb8(230, 60, 50);
const Rgb Canopy = rgb8(90, 220, 255);
const Rgb Night = rgb8(14, 20, 52);
const Rgb Steel = rgb8(150, 160, 178);
const Rgb Ink = rgb8(10, 10, 20);

// Drawing happens on a 256-unit square; pixel is one pixel of the real
// size in those units, so that outlines never thin below what reads.
struct Pen {
    cairo_t* cr;
    double pixel;
    void outline(double units, double minimumPixels) const {
        cairo_set_line_width(cr, std::max(units, minimumPixels * pixel));
    }
};

// Streaks behind the ship (nose along +x): it is moving.
void drawSpeedLines(const Pen& pen) {
    cairo_t* cr = pen.cr;
    for (const auto& [y, length] : {std::pair{-40.0, 60.0}, {40.0, 60.0}, {-14.0, 40.0}, {14.0, 40.0}}) {
        cairo_move_to(cr, -86, y);
        cairo_line_to(cr, -86 - length, y);
        pen.outline(5, 1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColour(cr, Canopy, 0.55);
        cairo_stroke(cr);
    }
}

// A top view of the fighter, nose along +x, about 200 units long.
void drawShip(const Pen& pen) {
    cairo_t* cr = pen.cr;
    // exhaust flame
    polygon(cr, {{-64, -11}, {-108, 0}, {-64, 11}});
    linearFill(cr, -108, 0, -60, 0, {{0, rgb8(255, 110, 30)}, {0.6, rgb8(255, 200, 60)}, {1, rgb8(255, 255, 220)}});
    cairo_fill(cr);
    // wings: a wide delta, darker underneath the hull
    const std::vector<std::pair<double, double>> wings = {{34, 0},   {-16, -22}, {-56, -92}, {-80, -90}, {-60, -18},
                                                          {-60, 18}, {-80, 90},  {-56, 92},  {-16, 22}};
    polygon(cr, wings);
    linearFill(cr, 0, -82, 0, 82, {{0, mix(Wing, rgb8(255, 255, 255), 0.35)}, {0.45, Wing}, {1, scaled(Wing, 0.55)}});
    cairo_fill_preserve(cr);
    setColour(cr, Ink);
    pen.outline(6, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // red stripes along the leading edges
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, -26, side * 30);
        cairo_line_to(cr, -58, side * 82);
        pen.outline(9, 1.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColour(cr, Accent);
        cairo_stroke(cr);
    }
    // hull: a long pointed body over the wings
    polygon(cr, {{98, 0}, {60, -13}, {-10, -20}, {-66, -15}, {-66, 15}, {-10, 20}, {60, 13}});
    linearFill(
        cr, 0, -20, 0, 20,
        {{0, scaled(Hull, 0.7)}, {0.3, mix(Hull, rgb8(255, 255, 255), 0.7)}, {0.6, Hull}, {1, scaled(Hull, 0.45)}});
    cairo_fill_preserve(cr);
    setColour(cr, Ink);
    pen.outline(6, 1.2);
    cairo_stroke(cr);
    // canopy
    ellipse(cr, 36, 0, 24, 9);
    linearFill(cr, 0, -9, 0, 9, {{0, mix(Canopy, rgb8(255, 255, 255), 0.7)}, {1, scaled(Canopy, 0.5)}});
    cairo_fill_preserve(cr);
    setColour(cr, Ink);
    pen.outline(3, 0.8);
    cairo_stroke(cr);
}

// A round night-sky badge with a steel rim.
void drawRoundBadge(const Pen& pen) {
    cairo_t* cr = pen.cr;
    ellipse(cr, 128, 128, 120, 120);
    radialFill(cr, 110, 100, 150, {{0, rgb8(44, 66, 140)}, {0.7, Night}, {1, scaled(Night, 0.6)}});
    cairo_fill_preserve(cr);
    linearFill(cr, 0, 8, 0, 248, {{0, mix(Steel, rgb8(255, 255, 255), 0.6)}, {0.5, Steel}, {1, scaled(Steel, 0.5)}});
    pen.outline(12, 2);
    cairo_stroke(cr);
    // a few stars, where there are pixels enough to show them
    if (pen.pixel <= 2) {
        Rng rng(7);
        for (int i = 0; i < 18; ++i) {
            const double a = rng.range(0, 2 * M_PI), r = rng.range(30, 100);
            ellipse(cr, 128 + r * std::cos(a), 128 + r * std::sin(a), 2.2, 2.2);
            setColour(cr, rgb8(220, 230, 255), rng.range(0.4, 0.9));
            cairo_fill(cr);
        }
    }
}

// A toothed steel wheel round the night disc: the settings of the game.
void drawGearBadge(const Pen& pen) {
    cairo_t* cr = pen.cr;
    constexpr int Teeth = 10;
    std::vector<std::pair<double, double>> outline;
    for (int i = 0; i < Teeth; ++i) {
        const double step = 2 * M_PI / Teeth, a = i * step - M_PI / 2;
        for (const auto& [da, r] : {std::pair{-0.3, 104.0}, {-0.18, 124.0}, {0.18, 124.0}, {0.3, 104.0}})
            outline.push_back({128 + r * std::cos(a + da * step), 128 + r * std::sin(a + da * step)});
    }
    polygon(cr, outline);
    linearFill(cr, 0, 4, 0, 252, {{0, mix(Steel, rgb8(255, 255, 255), 0.55)}, {0.5, Steel}, {1, scaled(Steel, 0.45)}});
    cairo_fill_preserve(cr);
    setColour(cr, Ink);
    pen.outline(5, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    ellipse(cr, 128, 128, 90, 90);
    radialFill(cr, 110, 100, 120, {{0, rgb8(44, 66, 140)}, {0.7, Night}, {1, scaled(Night, 0.6)}});
    cairo_fill_preserve(cr);
    setColour(cr, Ink);
    pen.outline(5, 1);
    cairo_stroke(cr);
}

void drawIcon(Canvas& canvas, bool settings) {
    cairo_t* cr = canvas.cr();
    const double scale = canvas.width() / 256.0;
    cairo_scale(cr, scale, scale);
    const Pen pen{cr, 1.0 / scale};
    if (settings) drawGearBadge(pen);
    else drawRoundBadge(pen);
    // the ship climbs to the upper right, across the badge
    const double shipScale = settings ? 0.86 : 1.02;
    auto shipSpace = [&] {
        cairo_translate(cr, 128, 132);
        cairo_rotate(cr, -35 * M_PI / 180);
        cairo_scale(cr, shipScale, shipScale);
    };
    const Pen shipPen{cr, pen.pixel / shipScale};
    if (!settings && scale >= 0.25) {
        cairo_save(cr);
        ellipse(cr, 128, 128, 112, 112);
        cairo_clip(cr);
        shipSpace();
        drawSpeedLines(shipPen);
        cairo_restore(cr);
    }
    cairo_save(cr);
    shipSpace();
    drawShip(shipPen);
    cairo_restore(cr);
}

}  // namespace

bool writeIcons(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    for (int size : {32, 64, 128, 256}) {
        const fs::path folder =
            fs::path(dir) / "hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot create the folder " + folder.string() + " (" + ec.message() + ")";
            return false;
        }
        for (const auto& [name, settings] : {std::pair{"varnak", false}, {"rigset", true}}) {
            Canvas canvas(size, size);
            drawIcon(canvas, settings);
            const std::string file = (folder / (std::string(name) + ".png")).string();
            if (!canvas.writePng(file)) {
                error = "cannot write the icon " + file;
                return false;
            }
        }
    }
    return true;
}

}  // namespace content
