// The stage's enemies, their bullets and the item carrier.
#include "Sprites.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// Light hulls with crimson stripes: the dusk sky, the hills and the trees
// are all mid to dark, so light, warm-lit shapes inside an ink outline
// stand off every layer.
const Rgb EnemyHull = rgb8(214, 44, 52);     // crimson stripes and armour
const Rgb FighterHull = rgb8(226, 218, 200); // bone white
const Rgb EnemyDark = rgb8(60, 20, 30);
const Rgb EnemyGlow = rgb8(255, 200, 60);    // amber lights
const Rgb EnemyPlate = rgb8(172, 182, 196);  // light steel
const Rgb DroneHull = rgb8(246, 196, 52);    // hazard yellow: the item carrier
const Rgb DartHull = rgb8(70, 200, 212);
const Rgb CruiserHull = rgb8(164, 174, 196);
const Rgb CarrierHull = rgb8(152, 162, 180);

// Appends box-less debris to a finished sequence, heavy pieces first and then small ones. It takes
// the sequence by value and returns it, so callers move theirs in. Call it after the animation
// frames are pushed, since debris frame numbers follow on from them. With heavy at 0 the heavy
// sizes are not used.
SequenceArt withDebris(SequenceArt s, int heavy, int heavyW, int heavyH, int small, int smallSize, Rgb hull) {
    for (int i = 0; i < heavy; ++i)
        s.frames.push_back({debrisFrame(heavyW, heavyH, hull, EnemyDark, uint32_t(s.index * 100 + i), true), {}});
    // Small pieces cycle through three sizes: a smallSize of 12 gives 12, 10, 8, 12. Their seeds
    // start 50 above the heavy ones, so sequence 20 uses 2000 onward for heavy pieces and 2050
    // onward for small ones. The two ranges stay apart as long as there are at most 50 heavy
    // pieces.
    for (int i = 0; i < small; ++i)
        s.frames.push_back({debrisFrame(smallSize - (i % 3) * 2, smallSize - (i % 3) * 2, hull, EnemyDark,
                                        uint32_t(s.index * 100 + 50 + i), false), {}});
    return s;
}

void lamp(cairo_t* cr, double x, double y, double r, Rgb c) {
    ellipse(cr, x, y, r, r);
    // The highlight is shifted up and right, toward the sun direction in Sprites.h. For r = 3 its
    // centre moves 0.9 px each way and the gradient radius is 3.6.
    radialFill(cr, x + r * 0.3, y - r * 0.3, r * 1.2, {{0, rgb8(255, 255, 240)}, {0.5, c}, {1, scaled(c, 0.5)}});
    cairo_fill(cr);
}

// Frames 0 to 5 are the flight loop, 6 to 8 small debris and 9 one heavy piece. Rotor, capsule and
// lamps all follow f, and every flight frame uses the same box.
SequenceArt carrierDrone() {
    SequenceArt s;
    s.index = 7;
    s.modifier = "derivedadd colour 65535";
    for (int f = 0; f < 6; ++f) {
        Frame16 img = drawOutlined(64, 40, [&](cairo_t* cr) {
            // two-bladed rotor: a faint disc and the blades turning 30 degrees
            // a frame, seen from the side
            ellipse(cr, 4, -15, 24, 2.2);
            setColour(cr, rgb8(230, 230, 236), 0.5);
            cairo_fill(cr);
            // Half the blade's visible length: 24, 20.8, 12, 0, -12 and -20.8 px for frames 0 to
            // 5. Six steps of 30 degrees make half a turn, and a two-bladed rotor looks the same
            // after that, so the loop closes without a jump.
            const double blade = std::cos(f * M_PI / 6) * 24;
            cairo_move_to(cr, 4 - blade, -15 - 0.6 * std::sin(f * M_PI / 6));
            cairo_line_to(cr, 4 + blade, -15 + 0.6 * std::sin(f * M_PI / 6));
            setColour(cr, rgb8(60, 60, 70));
            cairo_set_line_width(cr, 2.4);
            cairo_stroke(cr);
            cairo_rectangle(cr, 2.5, -15, 3, 6);
            setColour(cr, rgb8(70, 70, 80));
            cairo_fill(cr);
            polygon(cr, {{-30, 0}, {-20, -9}, {24, -11}, {30, -4}, {30, 6}, {22, 10}, {-18, 10}});
            plate(cr, -11, 10, DroneHull);
            cairo_fill_preserve(cr);
            setColour(cr, rgb8(60, 40, 10));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            for (int i = 0; i < 4; ++i) {  // hazard chevrons
                polygon(cr, {{-12.0 + i * 8, -6}, {-8.0 + i * 8, -6}, {-12.0 + i * 8, 4}, {-16.0 + i * 8, 4}});
                setColour(cr, rgb8(150, 70, 20));
                cairo_fill(cr);
            }
            // carried capsule
            roundedRect(cr, -9, 6, 18, 12, 4);
            plate(cr, 6, 18, rgb8(190, 200, 220));
            cairo_fill(cr);
            // The capsule lamp changes colour every frame. The nose lamp below is bright for three
            // frames and dim for three, so both patterns fit the six-frame loop.
            lamp(cr, 0, 12, 3, f % 2 ? rgb8(255, 230, 90) : rgb8(255, 90, 40));
            lamp(cr, -22, -2, 3, f < 3 ? rgb8(120, 255, 200) : rgb8(40, 120, 90));
        });
        s.frames.push_back({std::move(img), {Box{-26, -15, 26, 15}}});
    }
    s = withDebris(std::move(s), 0, 0, 0, 3, 12, DroneHull);
    // Pushed by hand because withDebris puts heavy pieces before small ones, and here the heavy
    // piece comes last. Its seed 790 lies clear of the 750 to 752 used by the small pieces.
    s.frames.push_back({debrisFrame(32, 20, DroneHull, EnemyDark, 790, true), {}});
    return s;
}

// Bullets: bright core inside an ink outline; readable on sky and ground
// alike.
Frame16 orb(int size, double r, Rgb core, Rgb rim, double phase) {
    return drawOutlined(size, size, [&](cairo_t* cr) {
        ellipse(cr, 0, 0, r, r);
        // Only the highlight moves: its centre circles 1.2 px around the middle as phase advances,
        // while the ellipse stays still. The shot seems to spin without changing its outline.
        radialFill(cr, std::cos(phase) * 1.2, std::sin(phase) * 1.2, r, {{0, rgb8(255, 255, 255)}, {0.45, core}, {1, rim}});
        cairo_fill(cr);
    }, Finish{0.5, 0.85, true});
}

// Impact pops: sparks flying out from a fading core; 'spent' 0..1 moves
// them outward and thins them.
Frame16 sparkPop(int size, double r, Rgb c, uint32_t seed, double spent) {
    // All random values are drawn here, before any pixel is painted. The paint function below runs
    // once per pixel and must see the same sparks each time.
    Rng rng(seed);
    struct Spark {
        double dx, dy, from, to;
    };
    std::vector<Spark> sparks;
    const int n = 7;
    for (int i = 0; i < n; ++i) {
        // Each spark owns a seventh of the circle, about 51 degrees, and strays at most 0.3 of
        // that to either side. Neighbours therefore stay at least 20 degrees apart.
        const double a = 2 * M_PI * (i + rng.range(-0.3, 0.3)) / n;
        // As spent goes from 0 to 1 the inner end moves from about 0.15 to 0.6 of the radius, and
        // the next line cuts the length by up to 40 percent. The sparks travel outward and get
        // shorter.
        const double from = r * (0.15 + 0.45 * spent) * rng.range(0.8, 1.1);
        sparks.push_back({std::cos(a), std::sin(a), from, std::min(r, from + r * rng.range(0.3, 0.55) * (1 - 0.4 * spent))});
    }
    return pixelFrame(size, size, [&](double x, double y, Rgb& colour) {
        const double d = std::hypot(x, y);
        // The core radius shrinks with spent and is zero at 1, when this test can no longer pass.
        // The colour is still scaled by the full radius, so a shrinking core loses its coloured
        // edge first and stays white in the middle. For r = 9.5 the core starts at 3.6 px.
        if (d < r * 0.38 * (1 - spent)) {
            colour = mix(rgb8(255, 255, 245), c, d / (r * 0.38));
            return true;
        }
        for (const Spark& s : sparks) {
            // Splits the pixel position into the distance along the spark and the distance off its
            // line. Because along must reach the positive inner end, a spark shows on one side of
            // the centre only. The limit of 0.75 makes it 1.5 px wide.
            const double along = x * s.dx + y * s.dy, across = std::abs(-x * s.dy + y * s.dx);
            if (along < s.from || along > s.to || across > 0.75) continue;
            // White at the inner end, fading to the pop's colour at the tip. The added 0.01 keeps
            // the divisor above zero even for a spark of no length.
            colour = mix(rgb8(255, 250, 220), c, (along - s.from) / (s.to - s.from + 0.01));
            return true;
        }
        return false;
    });
}

// Frame numbers follow push order: 0-3 round shot, 4 its burst, 5-8 its pop, 9-10 the long shot,
// 11 its burst, 12-15 fireballs, 16-19 needles, 20-23 their pop, 24 their burst, 25 the bomb.
// Where a seed is given it is 1300 plus the frame number, so inserting a frame breaks that match
// as well as moving the later frames. Only the shots and the bomb have boxes.
SequenceArt bullets() {
    SequenceArt s;
    s.index = 13;
    s.modifier = "derivedadd colour 65535";
    const Rgb pink = rgb8(255, 80, 160), pinkRim = rgb8(200, 20, 90);
    const Rgb hot = rgb8(255, 236, 90), hotRim = rgb8(230, 90, 20);  // needles
    for (int f = 0; f < 4; ++f) s.frames.push_back({orb(12, 4.6, pink, pinkRim, f * M_PI / 2), {Box{-4, -4, 4, 4}}});
    s.frames.push_back({starBurst(16, 16, 7.5, 5, pink, 1304), {}});
    // The frame shrinks along with the pop: sizes 20, 18, 16, 14 and radii 9.5, 8.5, 7.5, 6.5.
    // Dividing by 3.0 matters, since integer division would hold spent at 0 until the last frame.
    for (int f = 0; f < 4; ++f) s.frames.push_back({sparkPop(20 - f * 2, 9.5 - f, rgb8(255, 120, 190), 1305 + f, f / 3.0), {}});
    for (int f = 0; f < 2; ++f)
        s.frames.push_back({drawOutlined(40, 12, [&](cairo_t* cr) {
                                polygon(cr, {{-18, 0}, {-11, -4.2}, {16, -4.2}, {16, 4.2}, {-11, 4.2}});
                                linearFill(cr, 0, -4, 0, 4, {{0, rgb8(255, 250, 200)}, {0.5, rgb8(255, 150, 40)}, {1, rgb8(170, 50, 10)}});
                                cairo_fill(cr);
                                // The white band sits at x = 10 in one frame and 13 in the other,
                                // which makes the tail flicker. The pointed nose is on the left.
                                cairo_rectangle(cr, 10 + f * 3, -4, 2, 8);
                                setColour(cr, rgb8(255, 255, 255));
                                cairo_fill(cr);
                            }), {Box{-16, -4, 16, 4}}});
    s.frames.push_back({starBurst(32, 32, 15, 6, rgb8(255, 170, 60), 1311), {}});
    for (int f = 0; f < 4; ++f) {
        // Sizes run 48, 40, 32, 24 and the radius is always half the size less 1, giving 23, 19,
        // 15, 11. Age rises from 0.2 to 0.86 meanwhile, so each later frame is both smaller and
        // more broken up.
        const int size = 48 - f * 8;
        s.frames.push_back({fireFrame(size, size, Fire{size / 2.0 - 1, 0.2 + f * 0.22, uint32_t(1312 + f), 0.95}), {}});
    }
    for (int f = 0; f < 4; ++f)
        s.frames.push_back({drawOutlined(10, 10, [&](cairo_t* cr) {
                                // Four steps of 45 degrees are enough for a full tumble, because
                                // the diamond looks the same after half a turn.
                                cairo_rotate(cr, f * M_PI / 4);
                                polygon(cr, {{4.4, 0}, {0, -2.4}, {-4.4, 0}, {0, 2.4}});
                                radialFill(cr, 0, 0, 4.6, {{0, rgb8(255, 255, 255)}, {0.5, hot}, {1, hotRim}});
                                cairo_fill(cr);
                            }, Finish{0.3, 0.85, true}), {Box{-3, -3, 3, 3}}});
    for (int f = 0; f < 4; ++f) s.frames.push_back({sparkPop(16 - f * 2, 7.5 - f, hot, 1320 + f, f / 3.0), {}});
    s.frames.push_back({starBurst(14, 14, 6.5, 4, hot, 1324), {}});
    // The bomb hangs nose down: the point is at y = 12 and the red tail fins are at the top.
    s.frames.push_back({drawOutlined(20, 28, [](cairo_t* cr) {
                            polygon(cr, {{0, 12}, {-6.5, 2}, {-6.5, -8}, {-3, -12}, {3, -12}, {6.5, -8}, {6.5, 2}});
                            plate(cr, -12, 12, rgb8(190, 186, 200));
                            cairo_fill(cr);
                            for (int i = 0; i < 3; ++i) {  // hazard bands
                                cairo_rectangle(cr, -6.5, -4 + i * 4, 13, 2);
                                setColour(cr, i % 2 ? rgb8(40, 30, 30) : rgb8(250, 200, 40));
                                cairo_fill(cr);
                            }
                            polygon(cr, {{-6.5, -8}, {-9, -12.5}, {9, -12.5}, {6.5, -8}});
                            setColour(cr, rgb8(220, 60, 60));
                            cairo_fill(cr);
                            lamp(cr, 0, 6, 2.4, rgb8(255, 60, 40));
                        }), {Box{-8, -11, 8, 11}}});
    return s;
}

// Paths are built turned to the heading, fills are set on the screen axes,
// so the sun lights every heading from the same side.
void fighterShape(cairo_t* cr, double heading) {
    // Cairo stores path points already transformed and does not include the path in cairo_save and
    // cairo_restore. The turned outline therefore survives the restore, and the fill that follows
    // is set up on unrotated axes. Filling inside the callback would turn the shading with the
    // ship.
    auto turned = [&](const std::function<void()>& path) {
        cairo_save(cr);
        rotateHeading(cr, heading);
        path();
        cairo_restore(cr);
    };
    turned([&] { polygon(cr, {{19, 0}, {2, -6}, {-10, -18}, {-15, -17}, {-9, -5}, {-14, 0}, {-9, 5}, {-15, 17}, {-10, 18}, {2, 6}}); });
    plate(cr, -18, 18, FighterHull);
    cairo_fill_preserve(cr);
    setColour(cr, rgb8(90, 70, 70));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // crimson wing stripes
    for (double side : {-1.0, 1.0}) {
        // Both stripes come from one set of points, with side flipping y to the other wing.
        turned([&] { polygon(cr, {{-3, side * 8}, {-7, side * 12}, {-11, side * 12}, {-7, side * 8}}); });
        setColour(cr, EnemyHull);
        cairo_fill(cr);
    }
    turned([&] { ellipse(cr, 3, 0, 7, 3.4); });
    // The gradient runs from upper right to lower left on the screen, so the canopy is lit from
    // the sun's side at every heading.
    linearFill(cr, 3, -3, -3, 3, {{0, rgb8(200, 240, 255)}, {1, rgb8(40, 80, 140)}});
    cairo_fill(cr);
    cairo_save(cr);
    rotateHeading(cr, heading);
    lamp(cr, -12, 0, 2.5, EnemyGlow);
    cairo_restore(cr);
}

// Frames 0 to 15 are headings, then come 3 heavy and 4 small debris pieces.
SequenceArt fighter() {
    SequenceArt s;
    s.index = 20;
    s.modifier = "derivedadd colour 65535";
    // Frame k points k * 22.5 degrees counter-clockwise from right, so frame 4 points straight up
    // and frame 8 left. The outermost hull point is about 22.7 px from the centre and the frame
    // reaches 24, so no heading is cut off. The square box suits all of them.
    for (int k = 0; k < 16; ++k)
        s.frames.push_back({drawOutlined(48, 48, [&](cairo_t* cr) { fighterShape(cr, k * 22.5); }), {Box{-14, -14, 14, 14}}});
    return withDebris(std::move(s), 3, 24, 16, 4, 12, FighterHull);
}

// Three frames of a flickering engine: flame shape, intake glow and the
// wing-tip strobe all change.
SequenceArt dart() {
    // Frames 0 to 2 are the flight loop, 3 and 4 heavy debris, 5 to 8 small debris. The hull faces
    // left and keeps its shape.
    SequenceArt s;
    s.index = 21;
    s.modifier = "derivedadd colour 65535";
    // Flame length and half-width per frame. The longest flame starts at x = 20 and ends at 31,
    // one pixel short of the frame's edge at 32, so a longer one needs a wider frame.
    const double flames[3] = {8, 11, 5.5}, spread[3] = {3.2, 4.2, 2.6};
    for (int f = 0; f < 3; ++f)
        s.frames.push_back({drawOutlined(64, 24, [&](cairo_t* cr) {
                                // engine flame at the rear (right)
                                const double flame = flames[f], w = spread[f];
                                polygon(cr, {{20, -w}, {20 + flame * 0.6, -w * 0.7}, {20 + flame, f == 1 ? -1.0 : 0.5},
                                             {20 + flame * 0.7, w * 0.5}, {20, w}});
                                linearFill(cr, 20, 0, 20 + flame, 0, {{0, rgb8(255, 255, 220)}, {0.5, rgb8(255, 190, 60)}, {1, rgb8(230, 80, 30)}});
                                cairo_fill(cr);
                                polygon(cr, {{-28, 0}, {-8, -5}, {14, -9}, {22, -9}, {20, 0}, {22, 9}, {14, 9}, {-8, 5}});
                                plate(cr, -9, 9, DartHull);
                                cairo_fill_preserve(cr);
                                setColour(cr, rgb8(20, 50, 60));
                                cairo_set_line_width(cr, 1);
                                cairo_stroke(cr);
                                cairo_rectangle(cr, -6, -1.2, 22, 2.4);
                                setColour(cr, EnemyHull);
                                cairo_fill(cr);
                                ellipse(cr, 17, 0, 2.2, 2.6 + f % 2);
                                setColour(cr, f == 1 ? rgb8(255, 255, 200) : rgb8(255, 170, 60));
                                cairo_fill(cr);
                                // The strobe is red on the upper tip in frame 0, green there in
                                // frame 1, and green on the lower tip in frame 2.
                                lamp(cr, 16, f == 2 ? 7 : -7, 1.8, f == 0 ? rgb8(255, 60, 40) : rgb8(120, 255, 160));
                            }), {Box{-26, -8, 26, 8}}});
    return withDebris(std::move(s), 2, 28, 14, 4, 10, DartHull);
}

// One left-facing gunboat in pose 0, 1 or 2, or its wreck. The wreck path returns early, after the
// burning hull, so it has neither gun barrels nor lamps.
Frame16 gunboat(int pose, bool wreck) {
    return drawOutlined(72, 48, [&](cairo_t* cr) {
        // Pose 1 raises the whole drawing by 4 px. The boxes in gunboats() do not move with it.
        const double lift = pose == 1 ? -4 : 0;
        cairo_translate(cr, 0, lift);
        // hull facing left
        polygon(cr, {{-34, 4}, {-24, -6}, {26, -6}, {33, 2}, {30, 12}, {-26, 12}});
        plate(cr, -6, 12, wreck ? scaled(EnemyPlate, 0.5) : EnemyPlate);
        cairo_fill_preserve(cr);
        setColour(cr, rgb8(30, 32, 40));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_rectangle(cr, -22, 4, 44, 3);
        setColour(cr, wreck ? rgb8(60, 30, 30) : EnemyHull);
        cairo_fill(cr);
        if (wreck) {
            ellipse(cr, 6, 2, 8, 5);
            setColour(cr, rgb8(255, 130, 30));
            cairo_fill(cr);
            return;
        }
        // turret: barrel up in cruise, swinging through the attack posture
        ellipse(cr, 4, -8, 9, 6);
        plate(cr, -14, -2, rgb8(170, 176, 186));
        cairo_fill(cr);
        // Degrees counter-clockwise from right: 160 points left and slightly up, 120 is steeper
        // and 90 is straight up. The belly gun uses the negative angle, so it mirrors the upper
        // one downward.
        const double angle = pose == 0 ? 160 : pose == 1 ? 120 : 90;
        cairo_save(cr);
        // Moving the origin to the barrel's root makes it the pivot. The rectangle starts at x =
        // 0, so the root stays on the turret at every angle.
        cairo_translate(cr, 4, -9);
        rotateHeading(cr, angle);
        cairo_rectangle(cr, 0, -2, 14, 4);
        setColour(cr, rgb8(96, 100, 112));
        cairo_fill_preserve(cr);
        setColour(cr, Ink);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, 4, 12);
        rotateHeading(cr, -angle);
        cairo_rectangle(cr, 0, -2, 10, 4);
        setColour(cr, rgb8(96, 100, 112));
        cairo_fill_preserve(cr);
        setColour(cr, Ink);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
        for (int i = 0; i < 3; ++i) lamp(cr, -14 + i * 10, 0, 2, pose == 2 ? rgb8(255, 80, 40) : EnemyGlow);
    });
}

// Frames 0 to 2 are the poses and 3 the wreck; 4 to 7 repeat them mirrored, so a mirrored frame is
// always its original plus 4. Small debris follows from frame 8.
SequenceArt gunboats() {
    SequenceArt s;
    s.index = 22;
    s.modifier = "derivedadd colour 65535";
    // The box is symmetric about the frame centre, so the mirrored frames can share it. An uneven
    // box would have to be mirrored too.
    const Box box{-30, -14, 30, 14};
    for (int p = 0; p < 3; ++p) s.frames.push_back({gunboat(p, false), {box}});
    s.frames.push_back({gunboat(0, true), {}});
    for (int p = 0; p < 3; ++p) s.frames.push_back({mirrored(gunboat(p, false)), {box}});
    s.frames.push_back({mirrored(gunboat(0, true)), {}});
    return withDebris(std::move(s), 0, 0, 0, 4, 12, EnemyPlate);
}

// Frames 0 to 4 are one wing cycle, 5 and 6 heavy debris, 7 and 8 small debris.
SequenceArt weaver() {
    SequenceArt s;
    s.index = 23;
    s.modifier = "derivedadd colour 65535";
    for (int f = 0; f < 5; ++f)
        s.frames.push_back({drawOutlined(40, 32, [&](cairo_t* cr) {
                                // The wings use the absolute value, so both open equally: about 0,
                                // 0.95, 0.59, 0.59 and 0.95. The tips move from 6 px off the axis
                                // to 14.6. The body is painted afterwards and covers the wing
                                // roots.
                                const double flap = std::sin(f * 2 * M_PI / 5);
                                for (int side : {-1, 1}) {
                                    polygon(cr, {{-4, 0}, {8, side * (6 + 9 * std::abs(flap))}, {14, side * (4 + 10 * std::abs(flap))}, {6, 0}});
                                    setColour(cr, rgb8(90, 210, 200));
                                    cairo_fill_preserve(cr);
                                    setColour(cr, rgb8(20, 70, 70));
                                    cairo_set_line_width(cr, 1);
                                    cairo_stroke(cr);
                                }
                                ellipse(cr, 0, 0, 15, 7);
                                radialFill(cr, 4, -2, 16, {{0, rgb8(255, 250, 220)}, {0.5, rgb8(240, 186, 60)}, {1, rgb8(130, 70, 20)}});
                                cairo_fill(cr);
                                lamp(cr, -8, 0, 3, rgb8(255, 80, 80));
                            }), {Box{-16, -12, 16, 12}}});
    return withDebris(std::move(s), 2, 20, 14, 2, 10, rgb8(240, 186, 60));
}

// Frames 1-5 loop: the radar turns, the engine plume flickers, the running
// lights chase and the twin guns rock.
Frame16 cruiser(int f, bool firing) {
    // Each frame has its own seed, so the plume differs from frame to frame but stays the same on
    // every build.
    Rng rng(2450 + uint32_t(f));
    return drawOutlined(128, 64, [&](cairo_t* cr) {
        // launch tubes on back and belly
        for (int side : {-1, 1}) {
            cairo_save(cr);
            cairo_translate(cr, 6, side * 20);
            // The tube above the hull points up and to the right, the one below mirrors it. They
            // are drawn before the hull, which hides their inner ends.
            rotateHeading(cr, side < 0 ? 56 : -56);
            cairo_rectangle(cr, -3, -4, 14, 8);
            setColour(cr, rgb8(70, 74, 86));
            cairo_fill(cr);
            cairo_restore(cr);
        }
        // engine plume behind the stern
        const double plume = 4 + rng.range(0, 3);
        // Two more random values are drawn inside this list. Braced lists are evaluated left to
        // right, unlike function arguments, so their order is fixed.
        polygon(cr, {{58, -6}, {58 + plume, -3 - rng.range(0, 2)}, {58 + plume + 1, 2}, {58 + plume, 7 + rng.range(0, 2)}, {58, 10}});
        linearFill(cr, 58, 0, 63, 0, {{0, rgb8(230, 250, 255)}, {1, rgb8(90, 170, 255)}});
        cairo_fill(cr);
        polygon(cr, {{-62, 6}, {-48, -14}, {-10, -22}, {40, -22}, {60, -10}, {60, 14}, {40, 24}, {-30, 22}, {-58, 16}});
        plate(cr, -22, 24, CruiserHull);
        cairo_fill_preserve(cr);
        setColour(cr, rgb8(25, 28, 40));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        cairo_rectangle(cr, -40, -4, 90, 4);
        setColour(cr, EnemyHull);
        cairo_fill(cr);
        // bridge
        polygon(cr, {{0, -22}, {8, -30}, {30, -30}, {36, -22}});
        plate(cr, -30, -22, rgb8(150, 160, 180));
        cairo_fill(cr);
        cairo_rectangle(cr, 10, -28, 16, 3);
        setColour(cr, rgb8(120, 230, 255));
        cairo_fill(cr);
        // radar mast, the dish seen turning
        const double dish = std::cos(f * 2 * M_PI / 5) * 6;
        cairo_rectangle(cr, 19, -31, 1.6, 1);
        setColour(cr, rgb8(60, 64, 74));
        cairo_fill(cr);
        ellipse(cr, 20, -31, std::abs(dish) + 1, 1);
        setColour(cr, dish > 0 ? rgb8(220, 226, 236) : rgb8(120, 126, 140));
        cairo_fill(cr);
        // main cannon and twin guns
        cairo_rectangle(cr, firing ? -58 : -64, 8, 30, 6);
        setColour(cr, rgb8(50, 52, 62));
        cairo_fill(cr);
        for (int side : {-1, 1}) {
            // The guns shift 1 px right in frames 1 and 5 only; in frame 3 the two terms cancel.
            // They have no colour call of their own and use the one set for the main cannon, so a
            // colour set in between would repaint them.
            cairo_rectangle(cr, -14 + (f % 2) - (f == 3 ? 1 : 0), side * 9 - 1.5, 12, 3);
            cairo_fill(cr);
        }
        // running lights and engine glow
        for (int i = 0; i < 5; ++i) {
            // One lamp is lit per frame: number 4 in frame 1, number 3 in frame 2, down to number
            // 0 in frame 5. The light runs from stern to bow and then starts again.
            const bool on = (i + f) % 5 == 0;
            lamp(cr, -30 + i * 16, 14, 2.2, on ? rgb8(255, 255, 160) : rgb8(160, 100, 40));
        }
        ellipse(cr, 58, 2, 3.5, 8 + (f % 3) * 0.6);
        radialFill(cr, 58, 2, 10, {{0, rgb8(255, 255, 255)}, {1, rgb8(90, 160, 255)}});
        cairo_fill(cr);
        if (firing) {
            // The flash is centred on the barrel's axis at y = 11 and overlaps its drawn-back
            // muzzle at x = -58.
            ellipse(cr, -56, 11, 6, 5);
            setColour(cr, rgb8(255, 240, 160));
            cairo_fill(cr);
        }
    });
}

// Frame 0 is the firing picture, 1 to 5 the cruise loop, 6 the heavy wreck piece and 7 to 10 small
// debris. An animation that loops must leave out frame 0, or the cannon would flash and jump.
SequenceArt cruisers() {
    SequenceArt s;
    s.index = 24;
    s.modifier = "derivedadd colour 65535";
    // One box for the hull and one for the bridge, meeting at y = -20. All six live frames share
    // them.
    const std::vector<Box> boxes = {{-56, -20, 56, 20}, {2, -30, 34, -20}};
    s.frames.push_back({cruiser(0, true), boxes});
    for (int f = 1; f <= 5; ++f) s.frames.push_back({cruiser(f, false), boxes});
    s.frames.push_back({debrisFrame(72, 36, CruiserHull, EnemyDark, 2400, true), {}});
    return withDebris(std::move(s), 0, 0, 0, 4, 16, CruiserHull);
}

// Frames 0 to 7 are aiming directions, followed by 3 heavy and 4 small debris pieces.
SequenceArt snipers() {
    SequenceArt s;
    s.index = 25;
    s.modifier = "derivedadd colour 65535";
    // Directions in 64ths of a circle, counter-clockwise from right; multiplied by 5.625 they
    // become degrees. Frames 0 to 3 go from 180 (left) up to 146.25, and frames 4 to 7 come back
    // from 225 (down left) to 191.25. The order is not one steady sweep, so a frame must be looked
    // up rather than computed from the angle.
    const int dirs[8] = {32, 30, 28, 26, 40, 38, 36, 34};
    for (int p = 0; p < 8; ++p)
        s.frames.push_back({drawOutlined(64, 56, [&](cairo_t* cr) {
                                // hovering pod with stabilisers
                                polygon(cr, {{-14, 8}, {-20, 22}, {-8, 14}});
                                polygon(cr, {{14, 8}, {22, 22}, {10, 14}});
                                setColour(cr, rgb8(100, 80, 60));
                                cairo_fill(cr);
                                ellipse(cr, 0, 2, 20, 15);
                                plate(cr, -13, 17, rgb8(190, 150, 70));
                                cairo_fill_preserve(cr);
                                setColour(cr, rgb8(50, 36, 20));
                                cairo_set_line_width(cr, 1.2);
                                cairo_stroke(cr);
                                cairo_save(cr);
                                // Only the barrel turns. Pod and stabilisers are painted before it
                                // on the screen axes, and the lens is painted after the restore,
                                // covering the barrel's inner end.
                                rotateHeading(cr, dirs[p] * 5.625);
                                // a light barrel inside an ink line reads on the pod
                                // and on every background
                                cairo_rectangle(cr, 4, -2.5, 25, 5);
                                linearFill(cr, 0, -2.5, 0, 2.5, {{0, rgb8(240, 244, 250)}, {0.5, rgb8(190, 196, 210)}, {1, rgb8(110, 116, 130)}});
                                cairo_fill_preserve(cr);
                                setColour(cr, Ink);
                                cairo_set_line_width(cr, 1.2);
                                cairo_stroke(cr);
                                cairo_rectangle(cr, 26, -4, 4.5, 8);
                                setColour(cr, rgb8(255, 70, 50));
                                cairo_fill_preserve(cr);
                                setColour(cr, Ink);
                                cairo_stroke(cr);
                                cairo_restore(cr);
                                ellipse(cr, 0, 0, 8, 8);
                                radialFill(cr, 2, -2, 9, {{0, rgb8(255, 255, 255)}, {0.5, rgb8(255, 90, 60)}, {1, rgb8(120, 20, 20)}});
                                cairo_fill(cr);
                            }), {Box{-20, -18, 20, 18}}});
    return withDebris(std::move(s), 3, 26, 18, 4, 12, rgb8(190, 150, 70));
}

// The carrier's front section at a damage level; the rear section is its
// own frame, drawn 192 px behind.
Frame16 carrierFront(int damage) {
    // Each damage level has its own seed, so its holes lie in new places; a higher level does not
    // keep the holes of the one before.
    Rng rng(2600 + uint32_t(damage));
    return drawOutlined(192, 112, [&](cairo_t* cr) {
        // The right side ends flat at x = 96, the edge of the frame, between y = -36 and 44. The
        // rear section begins with the same flat edge at its own x = -96, so at 192 px apart the
        // two hulls join. Change either edge, or the stripe at y = 8, in both drawings together.
        polygon(cr, {{-95, 10}, {-80, -20}, {-40, -36}, {96, -36}, {96, 44}, {-60, 44}, {-88, 30}});
        plate(cr, -36, 44, CarrierHull);
        cairo_fill_preserve(cr);
        setColour(cr, rgb8(24, 26, 34));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        for (int i = 0; i < 6; ++i) {
            cairo_rectangle(cr, -60 + i * 26, -28, 20, 8);
            setColour(cr, rgb8(70, 76, 90));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, -80, 8, 176, 6);
        setColour(cr, EnemyHull);
        cairo_fill(cr);
        // bridge tower
        polygon(cr, {{-20, -36}, {-12, -52}, {30, -52}, {40, -36}});
        plate(cr, -52, -36, rgb8(140, 150, 166));
        cairo_fill(cr);
        cairo_rectangle(cr, -8, -48, 32, 4);
        setColour(cr, rgb8(120, 230, 255));
        cairo_fill(cr);
        // dorsal gun, bomb bay and ring cannon
        ellipse(cr, 60, -36, 9, 6);
        plate(cr, -42, -30, rgb8(170, 176, 186));
        cairo_fill(cr);
        cairo_rectangle(cr, 44, -38, 12, 3);
        setColour(cr, rgb8(50, 52, 62));
        cairo_fill(cr);
        cairo_rectangle(cr, 18, 26, 24, 12);
        setColour(cr, rgb8(30, 30, 36));
        cairo_fill(cr);
        ellipse(cr, 92, 16, 7, 10);
        radialFill(cr, 92, 16, 10, {{0, rgb8(255, 160, 220)}, {1, rgb8(120, 20, 70)}});
        cairo_fill(cr);
        for (int i = 0; i < 4; ++i) lamp(cr, -70 + i * 40, 30, 2.5, EnemyGlow);
        // damage: holes and fire
        for (int d = 0; d < damage * 3; ++d) {
            const double x = rng.range(-80, 80), y = rng.range(-30, 36);
            // As in the boss core, separate variables fix the order of the random draws; inside
            // the ellipse call it would depend on the compiler.
            const double ry = rng.range(4, 7), rx = rng.range(5, 9);  // drawn in this order
            ellipse(cr, x, y, rx, ry);
            setColour(cr, rgb8(30, 20, 20));
            cairo_fill(cr);
            ellipse(cr, x, y, 3, 2.5);
            // Green rises by 5 per hole, so later fires are more yellow. With at most nine holes
            // it ends at 180, well inside the byte range.
            setColour(cr, rgb8(255, 140 + d * 5, 30));
            cairo_fill(cr);
        }
    });
}

// Frames 0 to 3 are the front section by damage level, 4 is the rear section, and 5 to 7 hold one
// and the same debris picture.
SequenceArt carrier() {
    SequenceArt s;
    s.index = 26;
    s.modifier = "derivedadd colour 65535";
    // These are measured from the centre of the front section, so the second box reaches out over
    // the rear hull: with that hull's centre at x = 192, 100 to 280 covers -92 to 88 of its
    // drawing. The third box is the bridge tower.
    const std::vector<Box> boxes = {{-92, -36, 92, 40}, {100, -36, 280, 40}, {-20, -52, 40, -36}};
    for (int d = 0; d < 4; ++d) s.frames.push_back({carrierFront(d), boxes});
    s.frames.push_back({drawOutlined(192, 112, [](cairo_t* cr) {
                            polygon(cr, {{-96, -36}, {60, -36}, {92, -20}, {92, 34}, {60, 44}, {-96, 44}});
                            plate(cr, -36, 44, CarrierHull);
                            cairo_fill_preserve(cr);
                            setColour(cr, rgb8(24, 26, 34));
                            cairo_set_line_width(cr, 1.6);
                            cairo_stroke(cr);
                            cairo_rectangle(cr, -96, 8, 170, 6);
                            setColour(cr, EnemyHull);
                            cairo_fill(cr);
                            for (int i = 0; i < 3; ++i) {
                                // Three engine nozzles at y = -14, 6 and 26, near the stern on the
                                // right.
                                ellipse(cr, 88, -14 + i * 20, 6, 8);
                                radialFill(cr, 88, -14 + i * 20, 9, {{0, rgb8(255, 255, 255)}, {1, rgb8(80, 150, 255)}});
                                cairo_fill(cr);
                            }
                            polygon(cr, {{10, -36}, {40, -58}, {64, -58}, {56, -36}});
                            plate(cr, -58, -36, EnemyHull);
                            cairo_fill(cr);
                        }), boxes});
    s.frames.push_back({debrisFrame(240, 96, CarrierHull, EnemyDark, 2650, true), {}});
    // Passing back() of the same vector is allowed: push_back must copy the element correctly even
    // if it has to reallocate.
    s.frames.push_back(s.frames.back());
    s.frames.back().boxes.clear();
    s.frames.push_back(s.frames.back());
    return s;
}

}  // namespace

// Collects the sequences in ascending index order: 7, 13 and then 20 to 26. Each builder draws its
// frames afresh and returns them by value, so nothing is shared between calls. A new enemy needs a
// builder with an index of its own and a line here.
std::vector<SequenceArt> enemySequences() {
    std::vector<SequenceArt> v;
    v.push_back(carrierDrone());
    v.push_back(bullets());
    v.push_back(fighter());
    v.push_back(dart());
    v.push_back(gunboats());
    v.push_back(weaver());
    v.push_back(cruisers());
    v.push_back(snipers());
    v.push_back(carrier());
    return v;
}

}  // namespace content
