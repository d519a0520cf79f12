// The player's ships, shots, missiles and pick-ups.
#include "Sprites.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// Paints sprite frames in code with cairo and gathers them into numbered animation sequences. Each
// builder fills one SequenceArt with an index, usually a modifier string, and frames that pair an
// image with a list of boxes; that list is empty for purely visual frames. Shapes are laid out
// around a centre at 0,0 with the nose toward +x and up toward -y. A frame is identified only by
// its place in the list, so inserting or reordering one renumbers those after it. Control starts
// at playerSequences, while drawPlayerShip can also be called directly to paint a ship at a chosen
// roll.
constexpr double Deg = M_PI / 180.0;

// Measurements are pixels from the ship's centre, so tailX is negative. podLength is also a
// switch: above zero drawWing adds the wing-tip pods, and exactly zero makes drawHull add a nose
// gun instead.
struct ShipLook {
    double noseX, tailX, halfHeight;
    double span, podLength;  // pod z and length (0: no pods)
    Rgb hull, wing, accent, canopy;
};

// Values follow the field order of ShipLook. The ship number passed to drawPlayerShip is a direct
// index here, so it must be 0 or 1. The first ship has a wing span of 26 and pods 80 long; the
// second has a span of 19 and a nose gun.
const ShipLook ShipLooks[2] = {
    {60, -58, 9, 26, 80, rgb8(176, 190, 206), rgb8(40, 84, 170), rgb8(230, 60, 50), rgb8(90, 220, 255)},
    {50, -48, 8, 19, 0, rgb8(236, 150, 52), rgb8(150, 40, 60), rgb8(255, 224, 90), rgb8(170, 110, 255)},
};

// Paints one wing, with side +1 or -1 choosing which and roll in radians. The ship is seen from
// the side, so a level wing is edge-on: its polygon collapses to a line, and the outline stroke is
// what keeps it visible.
void drawWing(cairo_t* cr, const ShipLook& s, double side, double roll) {
    const double sr = std::sin(roll), cr_ = std::cos(roll);
    // Flattens a wing point at depth z onto the screen. Roll moves it only vertically, and the -2
    // sets the wing root slightly above the centre line. With z 26 and a roll of 30 degrees the
    // sine is 0.5, so side +1 lands at y -15 and side -1 at y 11.
    auto project = [&](double x, double z) { return std::pair<double, double>{x, -side * z * sr - 2}; };
    const double span = s.span;
    // Corners run root rear, root front, tip front, tip rear. The front edge sweeps back from x 8
    // to x -12, and the accent stripe below relies on that slope.
    std::vector<std::pair<double, double>> wing = {project(-38, 0), project(8, 0), project(-12, span),
                                                   project(-34, span)};
    polygon(cr, wing);
    // How much of the wing's surface faces the viewer: 0 edge-on, 1 at a roll of 90 degrees. It
    // lifts the colour from 55 percent brightness to the full wing colour.
    const double face = std::abs(sr);
    const Rgb c = mix(scaled(s.wing, 0.55), s.wing, face);
    linearFill(cr, -38, 0, 8, 0, {{0, scaled(c, 0.7)}, {0.6, mix(c, rgb8(255, 255, 255), 0.25)}, {1, c}});
    // The path must survive this fill, because the outline stroke below uses the same polygon.
    cairo_fill_preserve(cr);
    // The outline is thickest when the wing is edge-on and has no filled area: 2.4 at roll 0,
    // thinning to 0.96 at 90 degrees.
    cairo_set_line_width(cr, 2.4 * (0.4 + 0.6 * std::abs(cr_)));
    setColour(cr, scaled(s.wing, 0.45));
    cairo_stroke(cr);
    // accent stripe along the leading edge
    cairo_move_to(cr, project(2, span * 0.15).first, project(2, span * 0.15).second);
    cairo_line_to(cr, project(-14, span * 0.9).first, project(-14, span * 0.9).second);
    cairo_set_line_width(cr, 1.6);
    setColour(cr, s.accent);
    cairo_stroke(cr);
    if (s.podLength > 0) {
        // The pod runs back from the nose position at the wing tip, and both ends go through
        // project so it rises and falls with the wing. For the first ship it spans x 60 back to
        // -20.
        const auto tip = project(s.noseX, span);
        const auto rear = project(s.noseX - s.podLength, span);
        // The body stops 4 pixels short of the tip to leave room for the gun barrel. The barrel is
        // 6 long, so it overlaps the body by 2 and no gap shows.
        roundedRect(cr, rear.first, tip.second - 3.5, s.podLength - 4, 7, 3.5);
        metal(cr, tip.second - 3.5, tip.second + 3.5, s.hull);
        cairo_fill(cr);
        cairo_rectangle(cr, tip.first - 6, tip.second - 1.5, 6, 3);
        setColour(cr, rgb8(60, 64, 72));
        cairo_fill(cr);
        ellipse(cr, rear.first + 4, tip.second, 3, 3);
        setColour(cr, s.accent);
        cairo_fill(cr);
    }
}

// The body outline is the same at every roll; only the fin, the highlight and the canopy move to
// suggest rotation. Parts are painted back to front, so the order of the fills matters.
void drawHull(cairo_t* cr, const ShipLook& s, double roll) {
    const double n = s.noseX, t = s.tailX, h = s.halfHeight;
    const double cr_ = std::cos(roll);
    // dorsal fin, folded by the roll
    const double finUp = -h - 9 * cr_;
    // Drawn before the body so that the body covers its root. With a half height of 9 the fin's
    // top is at y -18 when level and at -13.5 at a roll of 60 degrees.
    polygon(cr, {{t + 4, -h * cr_ * 0.6}, {t + 22, -h * cr_ * 0.6}, {t + 8, finUp}, {t, finUp}});
    setColour(cr, scaled(s.wing, 0.8 + 0.2 * std::abs(cr_)));
    cairo_fill(cr);
    polygon(cr, {{n, 0},
                 {n - 18, -h * 0.55},
                 {n - 40, -h},
                 {t + 12, -h},
                 {t, -h * 0.5},
                 {t, h * 0.6},
                 {t + 14, h},
                 {n - 34, h * 0.9},
                 {n - 14, h * 0.4}});
    // the highlight follows the roll: light comes from above the screen
    const double hl = 0.2 + 0.15 * std::sin(roll);
    // The highlight stop hl stays between 0.05 and 0.35 for any roll, so it never passes its
    // neighbours at 0 and 0.5 and the stops remain in ascending order.
    linearFill(cr, 0, -h, 0, h,
               {{0, scaled(s.hull, 0.6)},
                {hl, mix(s.hull, rgb8(255, 255, 255), 0.7)},
                {0.5, s.hull},
                {0.85, scaled(s.hull, 0.55)},
                {1, scaled(s.hull, 0.35)}});
    cairo_fill_preserve(cr);
    setColour(cr, scaled(s.hull, 0.3));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // accent band and engine nozzle
    cairo_rectangle(cr, t + 14, -1.5, n - t - 40, 3);
    setColour(cr, s.accent);
    cairo_fill(cr);
    ellipse(cr, t + 1, 0, 3, h * 0.55);
    radialFill(cr, t + 1, 0, h * 0.6, {{0, rgb8(255, 255, 210)}, {1, rgb8(255, 120, 30)}});
    cairo_fill(cr);
    // canopy on top (or underneath when inverted), foreshortened by the roll
    const double cy = -h * 0.72 * cr_;
    // The fixed 2 keeps a sliver of canopy visible at 90 degrees, where the cosine is zero. The
    // half height grows to 5 when the ship is level or inverted.
    const double ry = 2.0 + 3.0 * std::abs(cr_);
    ellipse(cr, n - 30, cy, 12, ry);
    linearFill(cr, 0, cy - ry, 0, cy + ry, {{0, mix(s.canopy, rgb8(255, 255, 255), 0.6)}, {1, scaled(s.canopy, 0.5)}});
    cairo_fill(cr);
    // An exact comparison is enough here because podLength comes straight from a literal in
    // ShipLooks and is never computed.
    if (s.podLength == 0) {  // nose gun
        cairo_rectangle(cr, n - 12, -1.5, 12, 3);
        setColour(cr, rgb8(70, 70, 84));
        cairo_fill(cr);
    }
}

}  // namespace

// Takes the roll in degrees and converts it once; the helpers expect radians. Level flight is 0,
// and ship must be a valid index into ShipLooks.
void drawPlayerShip(cairo_t* cr, int ship, double rollDegrees) {
    const ShipLook& s = ShipLooks[ship];
    const double roll = rollDegrees * Deg;
    // the wing whose surface faces away from the viewer is drawn behind the hull
    const double nearSide = std::cos(roll) >= 0 ? -1 : 1;
    // Back-to-front order: far wing, hull, near wing. Swapping these calls would let the far wing
    // cover the hull or hide the near wing behind it.
    drawWing(cr, s, -nearSide, roll);
    drawHull(cr, s, roll);
    drawWing(cr, s, nearSide, roll);
}

namespace {

// Declared ahead of its definition because burst() uses it earlier in the file than flare() does.
Frame16 jetFlame(int w, int h, double length, double fade, uint32_t seed, bool blue);

// Twelve frames, one full turn in steps of 30 degrees. Frame k has a roll of (k - 3) * 30, so
// frame 0 is -90, frame 3 is level and frame 11 is 240. The same core box goes on every frame and
// does not change with the roll.
SequenceArt ship(int index, int ship, int w, int h, Box core) {
    SequenceArt s;
    s.index = index;
    s.modifier = "derivedadd colour 65535";
    for (int k = 0; k < 12; ++k)
        s.frames.push_back({finished(drawFrame(w, h, [&](cairo_t* cr) { drawPlayerShip(cr, ship, (k - 3) * 30.0); }),
                                    Finish{0.45, 0.85, false}),
                           {core}});
    return s;
}

// A hot flash: a short star burst, white core, uneven spikes in 'rim'.
Frame16 flash(int size, double r, Rgb rim, int points, double rotation) {
    // The rotation is not handed over as an angle; it only feeds the last number, which also
    // depends on size and point count. The result is repeatable for equal arguments: size 16, 4
    // points and a quarter of pi give 2096 + 68 + 78 = 2242.
    return starBurst(size, size, r, points, rim, uint32_t(size * 131 + points * 17 + int(rotation * 100)));
}

// len and thick are full sizes, halved here into radii. The gradient is circular with radius len /
// 2, so on a long thin bolt the colour changes mainly along its length.
Frame16 bolt(int w, int h, double len, double thick, Rgb core, Rgb rim) {
    return drawFrame(w, h, [&](cairo_t* cr) {
        ellipse(cr, 0, 0, len / 2, thick / 2);
        radialFill(cr, 0, 0, len / 2, {{0, rgb8(255, 255, 255)}, {0.5, core}, {1, rim}});
        cairo_fill(cr);
        // The white core sits forward of centre by a tenth of the length, which gives the bolt a
        // direction. For len 24 it covers x -4.8 to 9.6.
        ellipse(cr, len * 0.1, 0, len * 0.3, thick * 0.22);
        setColour(cr, rgb8(255, 255, 255));
        cairo_fill(cr);
    });
}

// Frames 0-1 are the bolt in flight and the only ones with a box. Frame 2 is a star burst, 3-4 are
// flashes and 5-8 are shrinking sparks.
SequenceArt rapidShot() {
    SequenceArt s;
    s.index = 2;
    s.modifier = "derivedadd colour 65535";
    const Box box{-12, -3, 12, 3};
    s.frames.push_back({bolt(24, 6, 24, 6, rgb8(255, 230, 90), rgb8(240, 120, 20)), {box}});
    // Slightly smaller and paler than frame 0, so alternating the two makes the bolt shimmer. The
    // box stays the same, so the shimmer does not alter it.
    s.frames.push_back({bolt(24, 6, 22, 5, rgb8(255, 250, 160), rgb8(250, 150, 30)), {box}});
    s.frames.push_back({starBurst(24, 16, 7.5, 5, rgb8(255, 150, 30), 202), {}});
    s.frames.push_back({flash(20, 8, rgb8(255, 170, 40), 4, 0), {}});
    s.frames.push_back({flash(16, 7, rgb8(255, 200, 60), 4, M_PI / 4), {}});
    for (int i = 0; i < 4; ++i) {
        const int size = 14 - 2 * i;
        // Dividing by 3.0 rather than 3 matters: integer division would keep the first colour
        // until the last spark. The radius is 0.45 of the size, so each spark fits its shrinking
        // frame.
        s.frames.push_back({flash(size, size * 0.45, mix(rgb8(255, 200, 80), rgb8(200, 90, 30), i / 3.0), 4, i * 0.4), {}});
    }
    return s;
}

// Frame layout: 0-1 the shot with its box, 2-5 small flashes, 6-9 large star bursts, 10-12 muzzle
// flames, 13 a long streak, 14-19 a pulsing ball.
SequenceArt burst() {
    SequenceArt s;
    s.index = 3;
    const Box box{-44, -9, 44, 9};
    for (int f = 0; f < 2; ++f)
        s.frames.push_back({drawFrame(96, 24, [&](cairo_t* cr) {
                                // Frame 1 pulls the shoulders in from 10 to 9 while the white core
                                // below thickens from 3 to 4, so the two frames throb when
                                // alternated.
                                polygon(cr, {{47, 0}, {30, -10 + f}, {-40, -7}, {-47, 0}, {-40, 7}, {30, 10 - f}});
                                radialFill(cr, 20, 0, 60, {{0, rgb8(255, 255, 255)}, {0.35, rgb8(140, 240, 255)}, {1, rgb8(40, 90, 230)}});
                                cairo_fill(cr);
                                ellipse(cr, 14, 0, 30, 3 + f);
                                setColour(cr, rgb8(255, 255, 255));
                                cairo_fill(cr);
                            }), {box}});
    for (int i = 0; i < 4; ++i) s.frames.push_back({flash(12 - i * 2 + 2, 6 - i, rgb8(120, 220, 255), 4, i * 0.5), {}});
    for (int i = 0; i < 4; ++i) {
        // Sizes run 64, 60, 56, 52. The radius is 0.48 of the size, which leaves a small margin
        // inside the frame.
        const int size = 64 - i * 4;
        s.frames.push_back({starBurst(size, size, size * 0.48, 8, rgb8(70, 140, 240), uint32_t(306 + i), 0.3 + 0.05 * i), {}});
    }
    // 10-12: backward flame from the nose; right edge is the anchor
    for (int i = 0; i < 3; ++i) s.frames.push_back({jetFlame(64, 32, 60 - i * 10, 1.0 - i * 0.15, 310u + uint32_t(i), true), {}});
    s.frames.push_back({drawFrame(160, 12, [](cairo_t* cr) {
                            for (int x = -80; x < 80; x += 3) {
                                // The divisions are integer on purpose of the stepped shape: bars
                                // grow from 2 pixels high at the left to 7 at the right. Each is 2
                                // wide with a gap of 1, and all of them collect in one path for
                                // the single fill after the loop.
                                cairo_rectangle(cr, x, -1 - (x + 80) / 60, 2, 2 + (x + 80) / 30);
                            }
                            setColour(cr, rgb8(120, 200, 255));
                            cairo_fill(cr);
                        }), {}});
    // Six steps of 60 degrees make one whole sine cycle, so the frame after the last would equal
    // the first radius and the pulse can loop without a jump.
    for (int i = 0; i < 6; ++i)
        s.frames.push_back({drawFrame(56, 56, [&](cairo_t* cr) {
                                // pulses between 13 and 21 (+6 of glow), inside the frame
                                const double r = 17 + 4 * std::sin(i * M_PI / 3);
                                ellipse(cr, 0, 0, r + 6, r + 6);
                                radialFill(cr, 0, 0, r + 6, {{0, rgb8(255, 255, 255)}, {0.35, rgb8(170, 240, 255)}, {0.75, rgb8(60, 120, 240)}, {1, rgb8(30, 30, 120)}});
                                cairo_fill(cr);
                                for (int k = 0; k < 3; ++k) {
                                    cairo_save(cr);
                                    // The three rings sit about 120 degrees apart and advance by
                                    // 0.5 radians per frame. The save and restore around them stop
                                    // each rotation from adding to the previous one.
                                    cairo_rotate(cr, i * 0.5 + k * 2.1);
                                    ellipse(cr, 0, 0, r + 3, 3);
                                    setColour(cr, rgb8(220, 250, 255), 0.8);
                                    cairo_set_line_width(cr, 1.2);
                                    cairo_stroke(cr);
                                    cairo_restore(cr);
                                }
                            }, FrameStyle{60, {0.1, 0.1, 0.3}}), {}});
    return s;
}

// The two missiles differ in every feature: the player's is slim, silver
// with blue fins and a blue glow; the enemy's is fat, red with a striped
// warhead, big dark fins and an orange flame. Paths turn with the heading,
// fills stay on the screen axes so the sun lights them from one side.
struct MissileLook {
    // Selects the geometry and the shading as well as the extra markings, so the two kinds differ
    // in more than the three colours.
    bool enemy;
    Rgb body, fins, glow;
};

void missileShape(cairo_t* cr, double heading, const MissileLook& m) {
    // Only the path is built under the rotation. Cairo keeps a path's points in place when the
    // state is restored, so the shape stays turned while a gradient set afterwards follows the
    // screen axes. Setting the fill inside the callback would make the light turn with the
    // missile.
    auto turned = [&](const std::function<void()>& path) {
        cairo_save(cr);
        rotateHeading(cr, heading);
        path();
        cairo_restore(cr);
    };
    const double h = m.enemy ? 3.4 : 2.0;
    // The glow is painted first, then fins, then body, so each later part covers the inner end of
    // the one before.
    turned([&] {
        ellipse(cr, m.enemy ? -11 : -11.5, 0, m.enemy ? 2.5 : 2.2, m.enemy ? 2.6 : 1.6);
    });
    setColour(cr, m.glow);
    cairo_fill(cr);
    turned([&] {
        if (m.enemy)
            polygon(cr, {{-4, -3}, {-9, -7.5}, {-11, -7.5}, {-9, -3}, {-9, 3}, {-11, 7.5}, {-9, 7.5}, {-4, 3}});
        else
            polygon(cr, {{-6, -2}, {-10, -5}, {-11, -5}, {-9.5, -2}, {-9.5, 2}, {-11, 5}, {-10, 5}, {-6, 2}});
    });
    setColour(cr, m.fins);
    cairo_fill(cr);
    turned([&] { polygon(cr, {{m.enemy ? 9.0 : 10.5, 0}, {5, -h}, {-9.5, -h}, {-9.5, h}, {5, h}}); });
    if (m.enemy)  // bright all over: a dark missile vanishes over the trees
        linearFill(cr, 1.2, -h, -1.2, h, {{0, mix(m.body, rgb8(255, 240, 220), 0.55)}, {0.5, m.body}, {1, scaled(m.body, 0.75)}});
    else
        metal(cr, -h, h, m.body);
    cairo_fill(cr);
    if (m.enemy) {
        for (int i = 0; i < 2; ++i) {
            // Slanted bands: the lower edge lies 3 pixels behind the upper one, and the second
            // band repeats the first 3 pixels further back.
            turned([&] { polygon(cr, {{4.0 - i * 3, -h}, {2.5 - i * 3, -h}, {1.0 - i * 3, h}, {2.5 - i * 3, h}}); });
            setColour(cr, rgb8(255, 214, 40));
            cairo_fill(cr);
        }
        turned([&] { polygon(cr, {{9, 0}, {5, -h}, {5, h}}); });
        setColour(cr, rgb8(40, 30, 30));
    } else {
        turned([&] { polygon(cr, {{10.5, 0}, {6, -2}, {6, 2}}); });
        setColour(cr, rgb8(60, 140, 255));
    }
    // Shared by both branches above, so each must finish with its nose path built and its colour
    // set.
    cairo_fill(cr);
}

// Frame f shows a heading of f * 11.25 degrees, so 32 frames make a full turn and frame 8 is 90
// degrees. The box is a square around the centre, which lets one size serve every heading; a
// fractional radius is cut down to a whole number.
SequenceArt missiles(int index, const MissileLook& look, double radius, const std::string& modifier) {
    SequenceArt s;
    s.index = index;
    s.modifier = modifier;
    const int r = int(radius);
    for (int f = 0; f < 32; ++f)
        s.frames.push_back({drawOutlined(24, 24, [&](cairo_t* cr) { missileShape(cr, f * 11.25, look); },
                                         Finish{0.5, 0.8, true}),
                            {Box{-r, -r, r, r}}});
    return s;
}

// A trail that cools in stages: frames 0-15 hot, 16-31 dull orange, 32-39 grey smoke, 40 a round
// puff, 41 its broken-up remainder. No frame has a box.
SequenceArt exhaust() {
    SequenceArt s;
    s.index = 6;
    s.modifier = "derivedalpha colour 63488 16";
    // Here len and thick are radii, unlike in bolt, so a len of 6 gives a streak 12 pixels long. A
    // streak looks the same after half a turn, so the loops below cover only 180 degrees: 16 steps
    // of 11.25 or 8 of 22.5.
    auto streak = [](double axis, double len, double thick, Rgb core, Rgb rim, int size) {
        return drawFrame(size, size, [&](cairo_t* cr) {
            rotateHeading(cr, axis);
            ellipse(cr, 0, 0, len, thick);
            radialFill(cr, 0, 0, len, {{0, core}, {1, rim}});
            cairo_fill(cr);
        });
    };
    // Thin trails, so an enemy bullet crossing one stays in sight.
    for (int f = 0; f < 16; ++f) s.frames.push_back({streak(f * 11.25, 6, 1.6, rgb8(255, 250, 200), rgb8(255, 140, 30), 16), {}});
    for (int f = 0; f < 16; ++f) s.frames.push_back({streak(f * 11.25, 8, 2.2, rgb8(250, 190, 110), rgb8(190, 90, 40), 20), {}});
    for (int f = 0; f < 8; ++f) s.frames.push_back({streak(f * 22.5, 9, 2.6, rgb8(170, 168, 164), rgb8(110, 106, 104), 24), {}});
    s.frames.push_back({drawFrame(20, 20, [](cairo_t* cr) {
                            ellipse(cr, 0, 0, 4.5, 4.5);
                            radialFill(cr, 2, -2, 9, {{0, rgb8(200, 196, 192)}, {1, rgb8(100, 98, 100)}});
                            cairo_fill(cr);
                        }), {}});
    // the fading puff: soft noise thinning toward its edge
    s.frames.push_back({pixelFrame(16, 16, [](double x, double y, Rgb& c) {
                            const double n = fractalNoise(x / 2.5, y / 2.5, 641);
                            const double body = 1 - std::hypot(x, y) / 5 + (n - 0.5) * 0.9;
                            // Drops pixels where the puff is too thin, and every other remaining
                            // pixel in a checkerboard to make it look sparse. With n at 0.5 the
                            // cut falls at a distance of 3.75; higher noise pushes the edge
                            // outward and lower noise pulls it in.
                            if (body < 0.25 || (int(std::floor(x + 16)) + int(std::floor(y + 16))) % 2 == 0) return false;
                            c = scaled(mix(rgb8(140, 136, 134), SunLight, 0.15 + 0.1 * (x * LightX + y * LightY) / 7), 0.8 + 0.4 * n);
                            return true;
                        }),
                        {}});
    return s;
}

// A jet flame from the right edge back over 'length' pixels: white-hot at
// the nozzle with shock diamonds, thickest behind it, a flickering pointed
// tip. Fire colours, or blue for the charged shot's muzzle blast.
Frame16 jetFlame(int w, int h, double length, double fade, uint32_t seed, bool blue) {
    return pixelFrame(w, h, [&](double x, double y, Rgb& c) {
        const double right = w - w / 2;
        const double t = (right - x) / length;  // 0 at the nozzle, 1 at the tip
        // Must come before the powers below: outside 0 to 1 one of them would raise a negative
        // number to a fractional exponent and yield NaN.
        if (t < 0 || t > 1) return false;
        // The seed both selects the noise and shifts the sample position, so frames with
        // neighbouring seeds get different ragged edges.
        const double flicker = fractalNoise(t * 6 + seed * 0.37, y * 0.25, seed, 2);
        // The two powers pinch the flame to nothing at both ends and peak at t = 0.44. For h 40
        // and a flicker of 0.5 the half thickness there is about 12.5 pixels.
        const double thick = (h * 0.46) * std::pow(t, 0.55) * std::pow(1 - t, 0.7) * 1.6 * (0.75 + 0.5 * flicker);
        // The floor of 0.8 prevents a division by zero at the nozzle and the tip, where thick is
        // 0, and keeps a thin line of flame along the axis.
        const double across = std::abs(y) / std::max(thick, 0.8);
        if (across > 1) return false;
        // Heat falls off from the axis outward and from nozzle to tip. On the axis with fade 1 and
        // flicker 0.5 it is 1.15 at the nozzle, clamped to 1, and 0.15 at the tip. A lower fade
        // cools the colour without changing the shape.
        const double heat = std::clamp((1 - across * across) * (1.15 - t) * fade + (flicker - 0.5) * 0.25, 0.0, 1.0);
        // Two colour ramps that meet at heat 0.5, where both give the same light blue, so no seam
        // shows.
        if (blue)
            c = heat < 0.5 ? mix(rgb8(40, 70, 200), rgb8(130, 220, 255), heat * 2)
                           : mix(rgb8(130, 220, 255), rgb8(255, 255, 255), heat * 2 - 1);
        else
            c = fireColour(0.25 + heat * 0.8);
        // The absolute sine repeats about every 0.092 of t, roughly 10 pixels for a flame 111
        // long. The test below keeps these bright bands near the axis in the first 45 percent of
        // the flame.
        const double diamond = std::abs(std::sin(t * 34));
        if (t < 0.45 && across < 0.35 && diamond > 0.6) c = mix(c, blue ? rgb8(255, 255, 255) : rgb8(200, 230, 255), 0.7);
        return true;
    });
}

// The engine flare, drawn by its right edge at the ship's centre: it swells
// over frames 0-2 and dies down after.
SequenceArt flare() {
    SequenceArt s;
    s.index = 8;
    // Read in step with heights, one entry per frame; a change in the number of frames must be
    // made in both tables and in the loop. Frames 2 and 3 share a size and differ only by seed.
    const int widths[7] = {48, 80, 112, 112, 96, 72, 48};
    const int heights[7] = {24, 32, 40, 40, 36, 30, 24};
    for (int i = 0; i < 7; ++i) {
        // Full strength through frame 3, then 0.8, 0.6 and 0.4. The first three frames grow by
        // size alone.
        const double fade = i < 3 ? 1.0 : 1.0 - (i - 3) * 0.2;
        s.frames.push_back({jetFlame(widths[i], heights[i], widths[i] - 1.0, fade, 800u + uint32_t(i), false), {}});
    }
    return s;
}

SequenceArt bomb() {
    SequenceArt s;
    s.index = 12;
    s.frames.push_back({drawOutlined(32, 16, [](cairo_t* cr) {
                            // The tail fins go first so that the body ellipse covers the point
                            // where they join.
                            polygon(cr, {{-8, 0}, {-14, -6}, {-11, 0}, {-14, 6}});
                            setColour(cr, rgb8(70, 70, 84));
                            cairo_fill(cr);
                            ellipse(cr, 2, 0, 11.5, 5.5);
                            metal(cr, -5.5, 5.5, rgb8(120, 124, 140));
                            cairo_fill(cr);
                            cairo_rectangle(cr, 5, -5.5, 2.5, 11);
                            setColour(cr, rgb8(250, 200, 40));
                            cairo_fill(cr);
                            ellipse(cr, 13, 0, 1.8, 1.8);  // lit fuse on the nose
                            setColour(cr, rgb8(255, 240, 160));
                            cairo_fill(cr);
                        }), {}});
    return s;
}


// 32 steps of 5.625 degrees cover only half a turn, since the bolt looks the same from either end.
// A lookup by heading therefore differs from that of missiles(), whose 32 frames span the full
// circle.
SequenceArt energyBolts() {
    SequenceArt s;
    s.index = 14;
    s.modifier = "derivedalpha colour 63488 20";
    for (int f = 0; f < 32; ++f)
        s.frames.push_back({drawOutlined(28, 28, [&](cairo_t* cr) {
                                rotateHeading(cr, f * 5.625);
                                ellipse(cr, 0, 0, 11, 2.2);
                                radialFill(cr, 0, 0, 12, {{0, rgb8(255, 255, 255)}, {0.45, rgb8(170, 250, 255)}, {1, rgb8(80, 196, 250)}});
                                cairo_fill(cr);
                            }), {Box{-5, -5, 5, 5}}});
    return s;
}

// Frames 0-1 are the beam with its box, 2 a tiny flash, 3 a dark-rimmed glow, 4 a small bright
// one, 5-8 blue flashes and 9-11 violet ones.
SequenceArt laser() {
    SequenceArt s;
    s.index = 17;
    const Box box{-56, -4, 56, 4};
    for (int f = 0; f < 2; ++f)
        s.frames.push_back({drawFrame(120, 8, [&](cairo_t* cr) {
                                // Frame 1 starts half a pixel lower and is one pixel thinner, so
                                // the beam narrows evenly about its centre line.
                                roundedRect(cr, -59, -2.5 + f * 0.5, 118, 5 - f, 2.5);
                                linearFill(cr, 0, -4, 0, 4, {{0, rgb8(40, 90, 255)}, {0.5, rgb8(220, 250, 255)}, {1, rgb8(40, 90, 255)}});
                                cairo_fill(cr);
                            }), {box}});
    s.frames.push_back({flash(8, 3.5, rgb8(100, 180, 255), 4, 0), {}});
    s.frames.push_back({drawFrame(40, 24, [](cairo_t* cr) {
                            ellipse(cr, 0, 0, 19, 11);
                            radialFill(cr, 0, 0, 19, {{0, rgb8(230, 250, 255)}, {0.5, rgb8(90, 160, 255)}, {1, rgb8(30, 40, 150)}});
                            cairo_fill(cr);
                        }, FrameStyle{50, {0.05, 0.05, 0.25}}), {}});
    s.frames.push_back({drawFrame(24, 12, [](cairo_t* cr) {
                            ellipse(cr, 0, 0, 11, 5);
                            radialFill(cr, 0, 0, 11, {{0, rgb8(255, 255, 255)}, {1, rgb8(140, 210, 255)}});
                            cairo_fill(cr);
                        }), {}});
    for (int i = 0; i < 4; ++i) s.frames.push_back({flash(24 - i * 4, 11 - i * 2, rgb8(90, 150, 255), 6, i * 0.3), {}});
    for (int i = 0; i < 3; ++i) s.frames.push_back({flash(32 - i * 6, 15 - i * 3, rgb8(170, 120, 255), 5, i * 0.6), {}});
    return s;
}

// Frames 0-1 are the round shot with its box. Frames 2-5 and 6-9 are two bursts of equal sizes,
// told apart by colour and number of points.
SequenceArt spread() {
    SequenceArt s;
    s.index = 18;
    s.modifier = "derivedadd colour 65535";
    const Box box{-5, -5, 5, 5};
    for (int f = 0; f < 2; ++f)
        s.frames.push_back({drawFrame(14, 14, [&](cairo_t* cr) {
                                ellipse(cr, 0, 0, 6.3 - f * 0.5, 6.3 - f * 0.5);
                                radialFill(cr, 1.5, -1.5, 7, {{0, rgb8(255, 255, 255)}, {0.45, rgb8(140, 255, 150)}, {1, rgb8(20, 150, 70)}});
                                cairo_fill(cr);
                            }), {box}});
    for (int i = 0; i < 4; ++i) s.frames.push_back({flash(20 - i * 3, 9 - i * 1.5, rgb8(110, 240, 120), 4, 0.3 * i), {}});
    for (int i = 0; i < 4; ++i) s.frames.push_back({flash(20 - i * 3, 9 - i * 1.5, rgb8(230, 255, 120), 6, 0.2 * i), {}});
    return s;
}

struct ItemLook {
    const char* text;
    Rgb colour;
};

// Frame 0 is the capsule and the only one with a box. Frames 1-8 alternate letter and halo for L,
// S, R and P; after that the pairing ends, with letters at 9-12, a lone halo at 13 and letters at
// 14 and 15.
SequenceArt items() {
    SequenceArt s;
    s.index = 19;
    s.modifier = "derivedadd colour 65535";
    auto halo = [](Rgb c) {
        return drawFrame(56, 56, [&](cairo_t* cr) {
            ellipse(cr, 0, 0, 27, 27);
            radialFill(cr, 0, 0, 27, {{0, mix(c, rgb8(255, 255, 255), 0.6)}, {0.5, c}, {1, scaled(c, 0.25)}});
            cairo_fill(cr);
        });
    };
    // The fill colours are a pale tint and the item's own colour, with a near-black outline to
    // keep the letter readable over a bright halo.
    auto icon = [](const std::string& text, Rgb c) {
        return drawOutlined(20, 20, [&](cairo_t* cr) {
            outlinedText(cr, text, 0, 0, 17, mix(c, rgb8(255, 255, 255), 0.6), c, rgb8(20, 16, 30), 3, 19, 17);
        });
    };
    const Rgb red = rgb8(255, 110, 50), green = rgb8(90, 230, 90), blue = rgb8(90, 150, 255), gold = rgb8(255, 205, 60);
    const Rgb neutral = rgb8(200, 200, 230), cyan = rgb8(90, 230, 240), pink = rgb8(255, 120, 200);
    s.frames.push_back({drawOutlined(32, 32, [](cairo_t* cr) {
                            roundedRect(cr, -13, -13, 26, 26, 7);
                            metal(cr, -13, 13, rgb8(150, 160, 185));
                            cairo_fill_preserve(cr);
                            setColour(cr, rgb8(40, 40, 70));
                            cairo_set_line_width(cr, 1.6);
                            cairo_stroke(cr);
                            // a lit window: the capsule reads as a pick-up, not a mine
                            roundedRect(cr, -9, -9, 18, 18, 4);
                            radialFill(cr, 3, -3, 14, {{0, rgb8(200, 240, 255)}, {0.5, rgb8(80, 140, 230)}, {1, rgb8(40, 50, 120)}});
                            cairo_fill(cr);
                        }), {Box{-14, -14, 14, 14}}});
    s.frames.push_back({icon("L", blue), {}});
    s.frames.push_back({halo(blue), {}});
    s.frames.push_back({icon("S", green), {}});
    s.frames.push_back({halo(green), {}});
    s.frames.push_back({icon("R", red), {}});
    s.frames.push_back({halo(red), {}});
    s.frames.push_back({icon("P", gold), {}});
    s.frames.push_back({halo(gold), {}});
    s.frames.push_back({icon("G", cyan), {}});
    s.frames.push_back({icon("M", neutral), {}});
    s.frames.push_back({icon("H", pink), {}});
    s.frames.push_back({icon("W", cyan), {}});
    s.frames.push_back({halo(rgb8(170, 150, 255)), {}});
    s.frames.push_back({icon("B", rgb8(255, 150, 70)), {}});
    s.frames.push_back({icon("1UP", green), {}});
    return s;
}

}  // namespace

// The index stored in each sequence is what numbers it, not its position here: the numbers have
// gaps, and the bomb, eighth in the list, carries 12.
std::vector<SequenceArt> playerSequences() {
    std::vector<SequenceArt> v;
    // The frame must hold the ship at every roll. At 90 degrees the upper pod's edge reaches y
    // -31.5, just inside half of 64, so a wider span needs a taller frame.
    v.push_back(ship(0, 0, 126, 64, Box{-28, -7, 28, 7}));
    v.push_back(ship(1, 1, 104, 48, Box{-24, -6, 24, 6}));
    v.push_back(rapidShot());
    v.push_back(burst());
    v.push_back(missiles(5, MissileLook{false, rgb8(214, 220, 232), rgb8(50, 110, 230), rgb8(150, 230, 255)}, 5, "nothing"));
    v.push_back(exhaust());
    v.push_back(flare());
    v.push_back(bomb());
    v.push_back(energyBolts());
    // Shares its builder with the player's missile above but uses a larger box, 6 pixels each way
    // instead of 5, to go with its fatter body.
    v.push_back(missiles(15, MissileLook{true, rgb8(250, 92, 56), rgb8(50, 40, 46), rgb8(255, 170, 40)}, 6, "derivedadd colour 65535"));
    v.push_back(laser());
    v.push_back(spread());
    v.push_back(items());
    return v;
}

}  // namespace content
