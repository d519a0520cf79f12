// The further scenery sets the stage fades through (command 1001): night
// over a coast, a burning fortress town, and dawn over the hills. Each set
// is three pictures of the sizes and kinds of the stage's own: the far and
// middle layers (640 x 340, opaque), the near layer (a 1920-px panorama
// folded into 640 x 480, keyed) and the foreground strip (2560 px folded
// into 640 x 480, keyed, its ground rows opaque).
#include "Builder.h"
#include "Sprites.h"
#include "stage/StageScript.h"

#include <cmath>

namespace content {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Periodic noise whose periods divide the loop, so every layer wraps.
double swell(double x, double loop, const std::vector<std::pair<int, double>>& harmonics, double phase) {
    // Each harmonic swings between -amp and amp, so the result stays within the sum of the
    // amplitudes: {{5, 12}, {11, 6}, {23, 3}} moves an edge by at most 21 px either way. A
    // whole-number k gives x and x + loop the same height; a fractional one would leave a step at
    // the seam.
    double v = 0;
    // Scaling phase by k slides the whole curve sideways and keeps its shape. A phase of 0.4 on a
    // 1920-px loop shifts it by 0.4 / (2 * Pi) * 1920, about 122 px.
    for (const auto& [k, amp] : harmonics) v += amp * std::sin(2 * Pi * k * x / loop + phase * k);
    return v;
}

// A band of land from a wavy top edge down to bottom, graded top to low.
void land(cairo_t* cr, double loop, double base, const std::vector<std::pair<int, double>>& harm, double bottom,
          Rgb top, Rgb low, double phase) {
    cairo_new_path(cr);
    cairo_move_to(cr, -1, bottom);
    // The outline runs one pixel past both ends of the loop, so its upright sides and their soft
    // edges fall outside the canvas. Y grows downward, so a negative swell is a crest.
    for (int x = -1; x <= int(loop) + 1; ++x) cairo_line_to(cr, x, base + swell(x, loop, harm, phase));
    cairo_line_to(cr, loop + 1, bottom);
    cairo_close_path(cr);
    // The grade is fixed to base and bottom, not to the wavy edge, so crests come out nearer to
    // top and hollows nearer to low. With base 132 and bottom 160 it runs from 102 to 160: a crest
    // at 111 is about 16% of the way down, a hollow at 153 about 88%.
    linearFill(cr, 0, base - 30, 0, bottom, {{0, top}, {1, low}});
    cairo_fill(cr);
}

// Folds a panorama of bands x bandHeight into a 640 x 480 picture.
Picture folded(const Picture& pano, int bands, int bandHeight) {
    // Rows that no band reaches would stay key green. The calls here fill the picture exactly, 3
    // bands of 160 or 4 of 120 rows; bands * bandHeight must not pass 480, and the panorama must
    // be at least bands * 640 wide.
    Picture out{640, 480, std::vector<uint32_t>(640 * 480, KeyGreen)};
    // Band b takes the panorama columns from b * 640 and stacks them below the band before. In a
    // near layer with 160-row bands, panorama pixel (700, 10) lands at (60, 170).
    for (int b = 0; b < bands; ++b)
        for (int y = 0; y < bandHeight; ++y)
            for (int x = 0; x < 640; ++x) out.set(x, b * bandHeight + y, pano.at(b * 640 + x, y));
    return out;
}

// Covers only rows 0 to h. The callers pass 180 and must paint the rest of their 340 rows
// themselves.
void skyGradient(cairo_t* cr, double h, const std::vector<std::pair<double, Rgb>>& stops) {
    cairo_rectangle(cr, 0, 0, 640, h);
    linearFill(cr, 0, 0, 0, h, stops);
    cairo_fill(cr);
}

// Draws f at x, x - loop and x + loop, so a shape near an edge wraps.
template <class F>
void wrapped(double loop, double x, F f) {
    // A 40-px shape starting at x = 630 on a 640 loop is drawn again at -10, which supplies the 30
    // px cut off at the right edge. Since f runs three times, values that must agree between the
    // copies have to be drawn from a generator before the call; a draw inside f also advances the
    // generator three times.
    for (double dx : {0.0, -loop, loop}) f(x + dx);
}

// Long flat clouds, lit from below by the given colour.
void streaks(cairo_t* cr, int count, double top, double bottom, Rgb lit, Rgb shade, double alpha, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // The four draws run left to right, so reordering them, or adding one, gives different
        // clouds for the same seed.
        const double x = rng.range(0, 640), y = rng.range(top, bottom), len = rng.range(60, 160), h = rng.range(3, 7);
        wrapped(640, x, [&](double cx) {
            ellipse(cr, cx, y, len * 0.5, h);
            // The gradient spans just this cloud's height, with shade at its upper edge and lit at
            // its lower one, so it has to be rebuilt for each cloud.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, y - h, 0, y + h);
            cairo_pattern_add_color_stop_rgba(p, 0, shade.r, shade.g, shade.b, alpha);
            cairo_pattern_add_color_stop_rgba(p, 1, lit.r, lit.g, lit.b, alpha);
            cairo_set_source(cr, p);
            // The context holds its own reference once the source is set, so dropping this one
            // before the fill is correct and avoids a leak.
            cairo_pattern_destroy(p);
            cairo_fill(cr);
        });
    }
}

// ---- night over the coast ----

Picture nightLayers() {
    Canvas c(640, 340);
    cairo_t* cr = c.cr();
    skyGradient(cr, 180, {{0, rgb8(6, 8, 26)}, {0.55, rgb8(18, 26, 66)}, {1, rgb8(44, 58, 110)}});
    Rng stars(71);
    for (int i = 0; i < 150; ++i) {
        const double x = stars.range(0, 640), y = stars.range(2, 130), r = stars.range(0.5, 1.4);
        ellipse(cr, x, y, r, r);
        // Stars thin out toward the horizon: the last factor is about 0.99 at y = 2 and falls to
        // 0.5 at y = 130.
        setColour(cr, mix(rgb8(170, 180, 230), rgb8(255, 250, 220), stars.unit()), 0.5 + 0.5 * (1 - y / 130));
        cairo_fill(cr);
    }
    ellipse(cr, 210, 58, 60, 60);  // the moon's halo, then the moon
    radialFill(cr, 210, 58, 60, {{0, rgb8(200, 210, 240)}, {1, rgb8(40, 56, 110)}}, {0.45, 0});
    cairo_fill(cr);
    ellipse(cr, 210, 58, 20, 20);
    // The gradient's centre sits 6 px up and left of the disc's, which puts the shading on the
    // lower right limb.
    radialFill(cr, 204, 52, 22, {{0, rgb8(255, 252, 236)}, {0.8, rgb8(226, 228, 214)}, {1, rgb8(190, 196, 200)}});
    cairo_fill(cr);
    // Painted after the moon and stars so that the clouds drift across them, and before the
    // headlands so that the land stays in front.
    streaks(cr, 7, 40, 120, rgb8(120, 130, 180), rgb8(20, 26, 60), 0.55, 72);
    // distant headlands, then the sea from the horizon down
    land(cr, 640, 150, {{2, 8}, {5, 5}, {9, 2}}, 168, rgb8(30, 34, 70), rgb8(22, 26, 56), 0.9);
    // The sea starts at 164, above the headlands' lower edge at 168, and hides that straight edge.
    // With the sky down to 180 and the sea from 164 to 340, no row of the picture is left
    // unpainted.
    cairo_rectangle(cr, 0, 164, 640, 176);
    linearFill(cr, 0, 164, 0, 340, {{0, rgb8(40, 54, 100)}, {0.12, rgb8(30, 44, 88)}, {1, rgb8(10, 18, 44)}});
    cairo_fill(cr);
    // swell lines and moonlit glints on the water
    Rng sea(73);
    for (int i = 0; i < 260; ++i) {
        // The power above 1 crowds the glints toward the horizon: a draw of 0.5 gives y of about
        // 232 instead of the midpoint 252. The range runs from 168 to 336.
        const double y = 168 + std::pow(sea.unit(), 1.4) * 168, x = sea.range(0, 640);
        // Glints lengthen toward the viewer, from 4 px at the horizon to between 16 and 32 px at
        // the bottom, which gives the water its depth.
        const double len = 4 + (y - 168) * 0.12 * sea.range(0.6, 1.4);
        wrapped(640, x, [&](double cx) {
            cairo_rectangle(cr, cx, y, len, y > 250 ? 2 : 1);
            setColour(cr, sea.unit() < 0.3 ? rgb8(190, 200, 230) : rgb8(70, 90, 140), 0.7);
            cairo_fill(cr);
        });
    }
    // rocky islets with a beacon on the largest
    for (const double x : {90.0, 380.0, 520.0}) {
        // The exact comparison holds because x is one of the literals in the loop's list. Moving
        // the large islet means changing 380 here, in that list and in the beacon below.
        const double w = x == 380 ? 70 : 34;
        wrapped(640, x, [&](double cx) {
            polygon(cr, {{cx - w, 262}, {cx - w * 0.5, 244}, {cx, 236 - w * 0.12}, {cx + w * 0.6, 246}, {cx + w, 262}});
            linearFill(cr, 0, 230, 0, 262, {{0, rgb8(54, 60, 90)}, {1, rgb8(16, 20, 40)}});
            cairo_fill(cr);
        });
    }
    // The beacon's foot at 232 reaches below the large islet's summit, which is at 236 - 70 * 0.12
    // = 227.6, so no gap shows between them. It must be drawn after the islets.
    cairo_rectangle(cr, 376, 210, 8, 22);
    setColour(cr, rgb8(150, 150, 170));
    cairo_fill(cr);
    ellipse(cr, 380, 208, 10, 10);
    radialFill(cr, 380, 208, 10, {{0, rgb8(255, 240, 170)}, {1, rgb8(255, 200, 80)}}, {1, 0});
    cairo_fill(cr);
    return c.toPicture(rgb8(6, 8, 26));
}

// The base is the foot of the trunk and h the full height to the tip. The lit side is the left
// one.
void pine(cairo_t* cr, double x, double base, double h) {
    cairo_rectangle(cr, x - 2, base - h * 0.2, 4, h * 0.2);
    setColour(cr, rgb8(30, 26, 34));
    cairo_fill(cr);
    for (int tier = 0; tier < 4; ++tier) {
        // Tiers start 0.18 h apart but are 0.32 h tall, so each overlaps the one above. The lowest
        // ends at base - 0.14 h, below the trunk's top at base - 0.2 h, which leaves no gap. For h
        // = 100 the half-widths grow from 16 to 37 px.
        const double top = base - h + tier * h * 0.18, w = h * (0.16 + tier * 0.07);
        polygon(cr, {{x, top}, {x + w, top + h * 0.32}, {x - w, top + h * 0.32}});
        linearFill(cr, x - w, 0, x + w, 0, {{0, rgb8(70, 96, 130)}, {0.35, rgb8(24, 44, 52)}, {1, rgb8(10, 22, 28)}});
        cairo_fill(cr);
    }
}

// The body stops 6 px above base, while the roof's tip is 146 px above it. Callers have to allow
// for that offset when they set it on the ground.
void lighthouse(cairo_t* cr, double x, double base) {
    polygon(cr, {{x - 12, base - 6}, {x - 7, base - 120}, {x + 7, base - 120}, {x + 12, base - 6}});
    linearFill(cr, x - 12, 0, x + 12, 0, {{0, rgb8(200, 200, 215)}, {0.5, rgb8(150, 150, 170)}, {1, rgb8(60, 60, 80)}});
    cairo_fill(cr);
    for (double y : {base - 100, base - 60, base - 24}) {
        cairo_rectangle(cr, x - 11, y, 22, 10);
        setColour(cr, rgb8(150, 40, 50));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, x - 9, base - 134, 18, 14);
    setColour(cr, rgb8(255, 230, 140));
    cairo_fill(cr);
    polygon(cr, {{x - 11, base - 134}, {x, base - 146}, {x + 11, base - 134}});
    setColour(cr, rgb8(40, 40, 60));
    cairo_fill(cr);
}

Picture nightNear() {
    const double loop = 1920;
    Canvas c(1920, 160);
    cairo_t* cr = c.cr();
    // cliffs along the shore, with pines on them
    land(cr, loop, 132, {{5, 12}, {11, 6}, {23, 3}}, 160, rgb8(60, 66, 96), rgb8(22, 24, 40), 0.4);
    Rng rng(81);
    for (int i = 0; i < 30; ++i) {
        // Slots are 64 px apart and the jitter is at most 18 px, so neighbours stay at least 28 px
        // apart and in order. The height is drawn for lighthouses too, which don't use it, so
        // turning a slot from one kind to the other leaves the later trees unchanged.
        const double x = i * loop / 30 + rng.range(-18, 18), h = rng.range(60, 120);
        // The harmonics and phase must be the same as those of the cliff above, or the trees float
        // or sink. The 136 here and the 4 added below put a pine's foot 8 px under the cliff edge,
        // and a lighthouse's body, which ends 6 px higher, 2 px under it.
        const double base = 136 + swell(x, loop, {{5, 12}, {11, 6}, {23, 3}}, 0.4);
        // Picks slots 4, 14 and 24, which lie 640 px apart before the jitter, so each folded band
        // holds one lighthouse.
        if (i % 10 == 4)
            wrapped(loop, x, [&](double cx) { lighthouse(cr, cx, base + 4); });
        else
            wrapped(loop, x, [&](double cx) { pine(cr, cx, base + 4, h); });
    }
    return folded(c.toKeyedPicture(FrameStyle{128, {0.06, 0.07, 0.12}}), 3, 160);
}

Picture nightFront() {
    const double loop = 2560;
    Canvas c(2560, 120);
    cairo_t* cr = c.cr();
    // The rectangle begins at 56, a little above the rows that must be solid, so the wavy surf
    // edge drawn later, which ranges from about 54 to 60, always meets sand.
    cairo_rectangle(cr, 0, 56, loop, 64);  // moonlit sand: rows 60-119 covered
    linearFill(cr, 0, 56, 0, 120, {{0, rgb8(120, 120, 140)}, {0.35, rgb8(76, 74, 96)}, {1, rgb8(30, 28, 44)}});
    cairo_fill(cr);
    Rng rng(91);
    for (int i = 0; i < 200; ++i) {
        const double x = rng.range(0, loop), y = rng.range(64, 117), r = rng.range(2, 7);
        wrapped(loop, x, [&](double cx) {
            ellipse(cr, cx, y, r * 1.5, r * 0.6);
            radialFill(cr, cx - r * 0.4, y - r * 0.3, r * 1.5, {{0, rgb8(150, 150, 170)}, {1, rgb8(40, 40, 56)}});
            cairo_fill(cr);
        });
    }
    // the surf line, then reeds, driftwood and rocks above the sand
    cairo_new_path(cr);
    cairo_move_to(cr, -1, 62);
    // The swell adds at most 2.6 px, so the surf's upper edge stays above its lower edge at 62 and
    // the band never closes up.
    for (int x = -1; x <= 2561; ++x) cairo_line_to(cr, x, 57 + swell(x, loop, {{32, 1.6}, {89, 1.0}}, 0));
    cairo_line_to(cr, 2561, 62);
    cairo_close_path(cr);
    setColour(cr, rgb8(170, 180, 200));
    cairo_fill(cr);
    for (int i = 0; i < 52; ++i) {
        const double x = rng.range(0, loop);
        // The kind is drawn outside the lambda so that the copies of a prop on both sides of the
        // seam are the same thing.
        const int kind = rng.below(3);
        wrapped(loop, x, [&](double cx) {
            if (kind == 0) {
                for (int b = -2; b <= 2; ++b) {
                    // Feet are 3 px apart and tips 6 px, so the five blades fan out. The middle
                    // tip reaches y = 30 and the outermost 42. The feet at 62 stand inside the
                    // sand, which hides their ends.
                    polygon(cr, {{cx + b * 3 - 1.5, 62}, {cx + b * 6, 30 + std::abs(b) * 6}, {cx + b * 3 + 1.5, 62}});
                    linearFill(cr, 0, 30, 0, 62, {{0, rgb8(130, 140, 120)}, {1, rgb8(40, 50, 44)}});
                    cairo_fill(cr);
                }
            } else if (kind == 1) {
                ellipse(cr, cx, 57, 16, 8);
                radialFill(cr, cx - 5, 52, 18, {{0, rgb8(140, 146, 170)}, {1, rgb8(40, 42, 60)}});
                cairo_fill(cr);
            } else {
                polygon(cr, {{cx - 24, 60}, {cx + 20, 50}, {cx + 22, 55}, {cx - 22, 63}});
                setColour(cr, rgb8(96, 80, 76));
                cairo_fill(cr);
            }
        });
    }
    return folded(c.toKeyedPicture(FrameStyle{128, {0.08, 0.08, 0.14}}), 4, 120);
}

// ---- the burning fortress town ----

// A flame: a teardrop of yellow into red, leaning a little.
void flame(cairo_t* cr, double x, double base, double h, double lean) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - h * 0.28, base);
    // Everything scales with h except the lean, which moves the tip by its full amount and the
    // control point on the left by half, so the foot stays 0.56 h wide and centred on x.
    cairo_curve_to(cr, x - h * 0.34, base - h * 0.5, x + lean * 0.5, base - h * 0.6, x + lean, base - h);
    cairo_curve_to(cr, x + h * 0.1, base - h * 0.55, x + h * 0.36, base - h * 0.45, x + h * 0.28, base);
    cairo_close_path(cr);
    linearFill(cr, 0, base - h, 0, base,
               {{0, rgb8(255, 120, 40)}, {0.45, rgb8(255, 190, 60)}, {0.8, rgb8(255, 236, 150)}, {1, rgb8(255, 160, 60)}});
    cairo_fill(cr);
}

// A block of houses: a dark wall with lit windows, some of them burning.
void building(cairo_t* cr, double x, double base, double w, double h, Rng& rng, Rgb wall) {
    cairo_rectangle(cr, x, base - h, w, h);
    linearFill(cr, x, 0, x + w, 0, {{0, scaled(wall, 1.3)}, {0.3, wall}, {1, scaled(wall, 0.6)}});
    cairo_fill(cr);
    // Windows are 5 x 7 px on an 11 x 14 grid, and the limits keep them inside the wall. A wall of
    // 30 x 40 gets two rows and two columns.
    for (double wy = base - h + 8; wy < base - 10; wy += 14)
        for (double wx = x + 5; wx < x + w - 8; wx += 11) {
            // A dark window takes one draw and a lit one two. The generator is the caller's, so
            // the number of draws here also decides the sizes of the houses that follow; changing
            // the grid or this chance reshapes the rest of the town.
            if (rng.unit() < 0.45) continue;
            cairo_rectangle(cr, wx, wy, 5, 7);
            setColour(cr, rng.unit() < 0.5 ? rgb8(255, 170, 60) : rgb8(120, 40, 30));
            cairo_fill(cr);
        }
}

Picture fireLayers() {
    Canvas c(640, 340);
    cairo_t* cr = c.cr();
    skyGradient(cr, 180, {{0, rgb8(34, 12, 18)}, {0.5, rgb8(100, 30, 28)}, {0.85, rgb8(200, 80, 36)}, {1, rgb8(240, 130, 50)}});
    // smoke rolling across the glow
    Rng smoke(101);
    for (int i = 0; i < 22; ++i) {
        const double x = smoke.range(0, 640), y = smoke.range(20, 150), r = smoke.range(24, 60);
        wrapped(640, x, [&](double cx) {
            ellipse(cr, cx, y, r * 1.6, r * 0.7);
            radialFill(cr, cx, y, r * 1.6, {{0, rgb8(40, 24, 26)}, {1, rgb8(60, 30, 28)}}, {0.55, 0});
            cairo_fill(cr);
        });
    }
    // the distant town's skyline against the fire
    Rng town(103);
    for (double x = 0; x < 640;) {
        const double w = town.range(14, 40), h = town.range(12, 46);
        // The extra pixel makes each block overlap the next, so no soft vertical line of sky shows
        // between them.
        cairo_rectangle(cr, x, 180 - h, w + 1, h);
        setColour(cr, rgb8(46, 20, 24));
        cairo_fill(cr);
        if (town.unit() < 0.25) {  // a spire
            polygon(cr, {{x + w * 0.3, 180 - h}, {x + w * 0.5, 180 - h - 26}, {x + w * 0.7, 180 - h}});
            // No colour is set here: filling clears the path but keeps the source, so the spire
            // takes the block's colour.
            cairo_fill(cr);
        }
        x += w;
    }
    // middle layer: the burning town below the walls
    cairo_rectangle(cr, 0, 180, 640, 160);
    linearFill(cr, 0, 180, 0, 340, {{0, rgb8(90, 36, 30)}, {0.4, rgb8(60, 28, 26)}, {1, rgb8(40, 24, 22)}});
    cairo_fill(cr);
    Rng houses(107);
    for (int row = 0; row < 3; ++row) {
        // Rows stand at 230, 270 and 310 and are painted from the back, so nearer houses cover the
        // feet of those behind.
        const double base = 230 + row * 40;
        // Starting at -20 lets a house run across the left edge instead of the row beginning flush
        // with it; the last one runs off the right in the same way.
        for (double x = -20; x < 640;) {
            const double w = houses.range(26, 60), h = houses.range(30, 60);
            building(cr, x, base, w, h, houses, mix(rgb8(70, 34, 34), rgb8(40, 24, 26), row / 2.0));
            x += w + houses.range(2, 10);
        }
    }
    Rng fires(109);
    for (int i = 0; i < 12; ++i) {
        const double x = fires.range(20, 620), base = fires.range(230, 330);
        ellipse(cr, x, base - 10, 40, 26);
        radialFill(cr, x, base - 10, 40, {{0, rgb8(255, 150, 60)}, {1, rgb8(200, 60, 30)}}, {0.6, 0});
        cairo_fill(cr);
        // the lean drawn before the height, as the content has always had it
        const double lean = fires.range(-6, 6), height = fires.range(18, 34);
        // Both values are drawn before this call because C++ does not fix the order in which
        // arguments are evaluated, and flame takes them the other way round.
        flame(cr, x, base, height, lean);
    }
    return c.toPicture(rgb8(34, 12, 18));
}

// Uses x as the centre, unlike building. The generator is touched only when burning is set, and
// then takes four draws and is left advanced for the caller.
void tower(cairo_t* cr, double x, double base, double h, bool burning, Rng& rng) {
    const Rgb stone = rgb8(110, 80, 76);
    cairo_rectangle(cr, x - 16, base - h, 32, h);
    linearFill(cr, x - 16, 0, x + 16, 0, {{0, mix(stone, rgb8(255, 150, 80), 0.45)}, {0.5, stone}, {1, scaled(stone, 0.45)}});
    cairo_fill(cr);
    for (int k = 0; k < 4; ++k) {  // battlements, one broken away
        // Skips the third merlon, from x + 2 to x + 8, beside where the second flame stands.
        if (burning && k == 2) continue;
        cairo_rectangle(cr, x - 16 + k * 9, base - h - 8, 6, 8);
        setColour(cr, scaled(stone, 0.8));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, x - 3, base - h * 0.7, 6, 12);  // arrow slit
    setColour(cr, burning ? rgb8(255, 180, 70) : rgb8(30, 20, 20));
    cairo_fill(cr);
    if (burning) {
        // each flame's lean drawn before its height
        const double lean = rng.range(-8, 8), height = rng.range(20, 34);
        flame(cr, x - 6, base - h, height, lean);
        const double lean2 = rng.range(-6, 6), height2 = rng.range(14, 24);
        flame(cr, x + 8, base - h, height2, lean2);
    }
}

Picture fireNear() {
    const double loop = 1920;
    Canvas c(1920, 160);
    cairo_t* cr = c.cr();
    Rng rng(111);
    // the fortress wall: towers joined by stretches of wall, some breached
    for (int i = 0; i < 16; ++i) {
        // The pieces are 120 px apart, just the width of the wall polygon below, so they join end
        // to end. Changing the count of 16 means changing that width too.
        const double x = i * loop / 16;
        const double h = rng.range(80, 130);
        // Pieces 1, 5, 9 and 13 are breached; towers 0, 3, 6, 9, 12 and 15 burn. Number 9 is both.
        const bool breach = i % 4 == 1, burning = i % 3 == 0;
        const double wallTop = breach ? 120 : 96;
        wrapped(loop, x, [&](double cx) {
            polygon(cr, {{cx, 160}, {cx, wallTop}, {cx + 40, wallTop + (breach ? 14 : 0)}, {cx + 80, wallTop},
                         {cx + 120, wallTop}, {cx + 120, 160}});
            linearFill(cr, 0, wallTop, 0, 160, {{0, rgb8(120, 84, 76)}, {1, rgb8(50, 32, 32)}});
            cairo_fill(cr);
        });
        // A generator for each tower, seeded from its index, keeps its flames apart from the
        // heights drawn from rng: changing one tower's fire leaves the other towers as they were.
        Rng local(uint32_t(200 + i));
        wrapped(loop, x, [&](double cx) {
            // The tower advances the generator it is given, so each wrapped copy starts from a
            // fresh duplicate. Without it the two halves of a burning tower on the seam would
            // carry different flames.
            Rng copy = local;
            tower(cr, cx, 160, h, burning, copy);
        });
        if (breach) {
            Rng f(uint32_t(300 + i));
            wrapped(loop, x + 60, [&](double cx) { flame(cr, cx, 122, f.range(22, 36), 4); });
        }
    }
    return folded(c.toKeyedPicture(FrameStyle{128, {0.12, 0.05, 0.04}}), 3, 160);
}

Picture fireFront() {
    const double loop = 2560;
    Canvas c(2560, 120);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 56, loop, 64);  // ash and rubble: rows 60-119 covered
    linearFill(cr, 0, 56, 0, 120, {{0, rgb8(100, 70, 60)}, {0.3, rgb8(70, 50, 46)}, {1, rgb8(30, 22, 22)}});
    cairo_fill(cr);
    Rng rng(121);
    for (int i = 0; i < 170; ++i) {
        const double x = rng.range(0, loop), y = rng.range(64, 116), r = rng.range(3, 10);
        const bool ember = rng.unit() < 0.2;
        wrapped(loop, x, [&](double cx) {
            // The same radius serves both kinds: one of 10 gives an ember of 4 x 3 or a stone of
            // 13 x 7.
            ellipse(cr, cx, y, ember ? r * 0.4 : r * 1.3, ember ? r * 0.3 : r * 0.7);
            if (ember)
                setColour(cr, rgb8(255, 140, 50));
            else
                radialFill(cr, cx - r * 0.4, y - r * 0.3, r * 1.5, {{0, rgb8(140, 110, 96)}, {1, rgb8(50, 36, 34)}});
            cairo_fill(cr);
        });
    }
    cairo_new_path(cr);
    cairo_move_to(cr, -1, 62);
    for (int x = -1; x <= 2561; ++x) cairo_line_to(cr, x, 57 + swell(x, loop, {{36, 1.5}, {83, 1.2}}, 0.5));
    cairo_line_to(cr, 2561, 62);
    cairo_close_path(cr);
    setColour(cr, rgb8(60, 40, 36));
    cairo_fill(cr);
    // burnt stumps, twisted beams and small fires above the ground
    for (int i = 0; i < 48; ++i) {
        const double x = rng.range(0, loop);
        const int kind = rng.below(3);
        // Drawn for all three kinds and used as the height of each, so a prop takes three draws
        // whatever its kind.
        const double h = rng.range(12, 26);
        wrapped(loop, x, [&](double cx) {
            if (kind == 0) {
                polygon(cr, {{cx - 5, 62}, {cx - 3, 62 - h}, {cx + 1, 60 - h}, {cx + 5, 62}});
                setColour(cr, rgb8(40, 28, 26));
                cairo_fill(cr);
            } else if (kind == 1) {
                polygon(cr, {{cx - 20, 62}, {cx + 14, 62 - h}, {cx + 18, 58 - h}, {cx - 14, 62}});
                setColour(cr, rgb8(70, 56, 56));
                cairo_fill(cr);
            } else {
                flame(cr, cx, 62, h, 3);
            }
        });
    }
    return folded(c.toKeyedPicture(FrameStyle{128, {0.14, 0.06, 0.05}}), 4, 120);
}

// ---- dawn over the hills ----

Picture dawnLayers() {
    Canvas c(640, 340);
    cairo_t* cr = c.cr();
    skyGradient(cr, 180, {{0, rgb8(60, 96, 170)}, {0.45, rgb8(150, 150, 190)}, {0.75, rgb8(250, 180, 160)}, {1, rgb8(255, 224, 160)}});
    ellipse(cr, 470, 170, 90, 70);  // the sun coming up, and its glow
    radialFill(cr, 470, 170, 90, {{0, rgb8(255, 250, 220)}, {1, rgb8(255, 210, 150)}}, {0.8, 0});
    cairo_fill(cr);
    // The disc reaches from 142 to 202. Its lower part is covered by the hills and by the middle
    // layer starting at 180, so both must be painted after it for the sun to look half risen.
    ellipse(cr, 470, 172, 30, 30);
    setColour(cr, rgb8(255, 250, 226));
    cairo_fill(cr);
    streaks(cr, 10, 30, 140, rgb8(255, 214, 180), rgb8(170, 130, 170), 0.85, 131);
    land(cr, 640, 150, {{2, 12}, {4, 8}, {9, 3}}, 180, rgb8(120, 130, 180), rgb8(110, 120, 170), 0.6);
    land(cr, 640, 166, {{3, 7}, {7, 4}}, 180, rgb8(100, 120, 160), rgb8(96, 116, 150), 1.4);
    // middle layer: green hills in the morning mist
    cairo_rectangle(cr, 0, 180, 640, 160);
    linearFill(cr, 0, 180, 0, 340, {{0, rgb8(100, 120, 150)}, {1, rgb8(80, 120, 70)}});
    cairo_fill(cr);
    // The three ridges run from far to near and all reach down to 340, so each one covers the
    // lower part of the one before. Their order matters.
    land(cr, 640, 204, {{2, 7}, {5, 4}}, 340, rgb8(120, 150, 140), rgb8(100, 140, 110), 0.8);
    land(cr, 640, 236, {{1, 10}, {3, 6}, {8, 2}}, 340, rgb8(130, 170, 100), rgb8(80, 130, 70), 1.9);
    land(cr, 640, 286, {{2, 8}, {6, 5}}, 340, rgb8(110, 160, 80), rgb8(60, 110, 50), 0.3);
    for (const double y : {214.0, 262.0, 306.0}) {  // mist banks
        cairo_rectangle(cr, 0, y - 10, 640, 20);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y - 10, 0, y + 10);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.92, 0);
        // The mist is strongest on its centre line and clear at both edges of the 20-px bank, so
        // no hard line shows across the hills.
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.95, 0.92, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.92, 0);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
        cairo_fill(cr);
    }
    return c.toPicture(rgb8(60, 96, 170));
}

void poplar(cairo_t* cr, double x, double base, double h) {
    cairo_rectangle(cr, x - 2, base - h * 0.2, 4, h * 0.2);
    setColour(cr, rgb8(70, 50, 40));
    cairo_fill(cr);
    // The crown spans from base - h to base - 0.16 h and so overlaps the trunk's top at base - 0.2
    // h. The light falls from the right here, as on the windmill.
    ellipse(cr, x, base - h * 0.58, h * 0.13, h * 0.42);
    linearFill(cr, x - h * 0.13, 0, x + h * 0.13, 0, {{0, rgb8(30, 70, 40)}, {0.6, rgb8(90, 140, 60)}, {1, rgb8(220, 200, 120)}});
    cairo_fill(cr);
}

// The sails turn about a hub at base - 84 and are 44 px long, so allow 128 px above base and 44 px
// to either side.
void windmill(cairo_t* cr, double x, double base) {
    polygon(cr, {{x - 14, base}, {x - 9, base - 80}, {x + 9, base - 80}, {x + 14, base}});
    linearFill(cr, x - 14, 0, x + 14, 0, {{0, rgb8(170, 150, 130)}, {0.6, rgb8(230, 210, 180)}, {1, rgb8(250, 220, 170)}});
    cairo_fill(cr);
    polygon(cr, {{x - 12, base - 80}, {x, base - 96}, {x + 12, base - 80}});
    setColour(cr, rgb8(120, 70, 60));
    cairo_fill(cr);
    for (int k = 0; k < 4; ++k) {
        // Four sails a quarter turn apart, tilted by 0.4 radians so they don't stand upright. The
        // first ends about 41 px right of the hub and 17 px below it, since y grows downward.
        const double a = k * Pi / 2 + 0.4;
        cairo_new_path(cr);
        cairo_move_to(cr, x, base - 84);
        cairo_line_to(cr, x + 44 * std::cos(a), base - 84 + 44 * std::sin(a));
        cairo_set_line_width(cr, 5);
        setColour(cr, rgb8(110, 90, 80));
        cairo_stroke(cr);
    }
}

Picture dawnNear() {
    const double loop = 1920;
    Canvas c(1920, 160);
    cairo_t* cr = c.cr();
    Rng rng(141);
    for (int i = 0; i < 28; ++i) {
        // Slots are about 68.6 px apart with at most 16 px of jitter, so the order along the loop
        // holds. Slots 3, 12 and 21 become windmills.
        const double x = i * loop / 28 + rng.range(-16, 16), h = rng.range(80, 140);
        if (i % 9 == 3)
            wrapped(loop, x, [&](double cx) { windmill(cr, cx, 158); });
        else
            wrapped(loop, x, [&](double cx) { poplar(cr, cx, 158, h); });
    }
    // Drawn after the trees and mills, unlike the cliffs of the night set. Its edge stays between
    // 143 and 153, so it hides their feet at 158.
    cairo_new_path(cr);  // a hedge bank along the bottom
    cairo_move_to(cr, -1, 160);
    for (int x = -1; x <= 1921; ++x) cairo_line_to(cr, x, 148 + swell(x, loop, {{8, 3}, {19, 2}}, 0.2));
    cairo_line_to(cr, 1921, 160);
    cairo_close_path(cr);
    setColour(cr, rgb8(60, 100, 50));
    cairo_fill(cr);
    return folded(c.toKeyedPicture(FrameStyle{128, {0.1, 0.14, 0.08}}), 3, 160);
}

Picture dawnFront() {
    const double loop = 2560;
    Canvas c(2560, 120);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 56, loop, 64);  // the meadow: rows 60-119 covered
    linearFill(cr, 0, 56, 0, 120, {{0, rgb8(120, 170, 80)}, {0.35, rgb8(80, 130, 56)}, {1, rgb8(36, 70, 34)}});
    cairo_fill(cr);
    Rng rng(151);
    for (int i = 0; i < 220; ++i) {
        const double x = rng.range(0, loop), y = rng.range(64, 117), r = rng.range(1.5, 4);
        // The bloom colour is drawn even for a plain tuft of grass, so each item takes the same
        // number of draws and changing the share of flowers moves nothing.
        const Rgb bloom = rng.unit() < 0.5 ? rgb8(250, 240, 200) : rgb8(240, 170, 190);
        const bool flower = rng.unit() < 0.35;
        wrapped(loop, x, [&](double cx) {
            ellipse(cr, cx, y, flower ? r : r * 2.2, flower ? r : r * 0.8);
            setColour(cr, flower ? bloom : rgb8(56, 100, 44));
            cairo_fill(cr);
        });
    }
    cairo_new_path(cr);
    cairo_move_to(cr, -1, 62);
    for (int x = -1; x <= 2561; ++x) cairo_line_to(cr, x, 57 + swell(x, loop, {{44, 1.4}, {101, 1.1}}, 0.9));
    cairo_line_to(cr, 2561, 62);
    cairo_close_path(cr);
    setColour(cr, rgb8(140, 190, 90));
    cairo_fill(cr);
    for (int i = 0; i < 60; ++i) {
        const double x = rng.range(0, loop);
        const int kind = rng.below(3);
        wrapped(loop, x, [&](double cx) {
            if (kind == 0) {
                for (int b = -3; b <= 3; ++b) {
                    // Seven blades with feet 2 px and tips 4 px apart. The middle tip is at 44 - 3
                    // * 4 = 32 and the outer ones at 44, which is why the gradient starts at 32.
                    polygon(cr, {{cx + b * 2 - 2, 62}, {cx + b * 4, 44 - (3 - std::abs(b)) * 4}, {cx + b * 2 + 2, 62}});
                    linearFill(cr, 0, 32, 0, 62, {{0, rgb8(200, 220, 120)}, {1, rgb8(60, 110, 40)}});
                    cairo_fill(cr);
                }
            } else if (kind == 1) {
                cairo_rectangle(cr, cx - 1, 40, 2, 22);
                setColour(cr, rgb8(70, 120, 50));
                cairo_fill(cr);
                ellipse(cr, cx, 40, 5, 5);
                setColour(cr, rgb8(250, 200, 80));
                cairo_fill(cr);
            } else {
                ellipse(cr, cx, 57, 12, 8);
                radialFill(cr, cx - 4, 53, 14, {{0, rgb8(220, 210, 200)}, {1, rgb8(110, 100, 100)}});
                cairo_fill(cr);
            }
        });
    }
    return folded(c.toKeyedPicture(FrameStyle{128, {0.12, 0.16, 0.08}}), 4, 120);
}

}  // namespace

// Returns nine pictures, three for each set in the order layers, near, front. Each picture seeds
// its own generators with constants, so none depends on another or on the order in which they are
// painted.
std::vector<SceneryPicture> sceneryPictures() {
    std::vector<SceneryPicture> out;
    auto set = [&](int n, const std::string& name, Picture layers, Picture nearLayer, Picture front) {
        // The second argument of sceneryEntry numbers the part within the set: 0 for the layers, 1
        // for the near layer, 2 for the front. The pictures are moved in, since the lambda owns
        // its copies and has no further use for them.
        out.push_back({"cg\\" + name + "_layers.bmp", sceneryEntry(n, 0), std::move(layers)});
        out.push_back({"cg\\" + name + "_near.bmp", sceneryEntry(n, 1), std::move(nearLayer)});
        out.push_back({"cg\\" + name + "_front.bmp", sceneryEntry(n, 2), std::move(front)});
    };
    set(SceneryNight, "night", nightLayers(), nightNear(), nightFront());
    set(SceneryFire, "fire", fireLayers(), fireNear(), fireFront());
    set(SceneryDawn, "dawn", dawnLayers(), dawnNear(), dawnFront());
    return out;
}

}  // namespace content
