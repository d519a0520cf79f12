// The six-part boss: a walking fortress with a long neck and a dragon head.
#include "Sprites.h"

#include <cmath>

namespace content {

namespace {

const Rgb BossArmour = rgb8(96, 156, 170);  // verdigris steel: off the violet sky and the green trees
const Rgb BossTrim = rgb8(230, 180, 60);    // brass trim
const Rgb BossDark = rgb8(30, 20, 44);

// The gradient shares the ellipse's centre and radius: white in the middle, the given colour at
// 0.4 of the radius and a dark rim. With r = 6 the pure colour lies 2.4 px out.
void glowEye(cairo_t* cr, double x, double y, double r, Rgb c) {
    ellipse(cr, x, y, r, r);
    radialFill(cr, x, y, r, {{0, rgb8(255, 255, 255)}, {0.4, c}, {1, scaled(c, 0.4)}});
    cairo_fill(cr);
}

// Strokes the current path and then clears it, so callers fill with cairo_fill_preserve first.
// After a plain cairo_fill there would be no path left to stroke.
void outline(cairo_t* cr, double width = 1.6) {
    setColour(cr, BossDark);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The fortress body, intact or as a wreck. Both states share one geometry; the wreck halves the
// armour brightness, dulls the trim, puts out the port and adds burning holes on top. The hull
// reaches x = -122 and 122 in a frame that ends at 124 either way, so there is hardly room to
// widen it.
Frame16 core(bool wreck) {
    return drawOutlined(248, 124, [&](cairo_t* cr) {
        const Rgb armour = wreck ? scaled(BossArmour, 0.5) : BossArmour;
        // legs standing on the ground line
        for (int i = 0; i < 3; ++i) {
            // Legs stand at x = -90, -10 and 70. They are drawn before the hull, which then covers
            // their tops from y = 30 down to its lower edge.
            const double x = -90 + i * 80;
            polygon(cr, {{x - 12, 30}, {x + 12, 30}, {x + 18, 60}, {x - 18, 60}});
            plate(cr, 30, 60, scaled(armour, 0.8));
            cairo_fill_preserve(cr);
            outline(cr);
        }
        polygon(cr, {{-122, 10}, {-104, -38}, {-60, -40}, {-52, -60}, {96, -60}, {104, -40}, {122, -30}, {122, 34},
                     {-110, 38}});
        plate(cr, -60, 38, armour);
        cairo_fill_preserve(cr);
        outline(cr, 2);
        cairo_rectangle(cr, -104, -4, 222, 6);
        setColour(cr, wreck ? rgb8(80, 60, 30) : BossTrim);
        cairo_fill(cr);
        for (int i = 0; i < 7; ++i) {
            cairo_rectangle(cr, -90 + i * 30, 12, 18, 14);
            setColour(cr, scaled(armour, 0.55));
            cairo_fill(cr);
        }
        // orb-ring port
        ellipse(cr, 52, -6, 11, 11);
        // Either branch only sets the paint for the ellipse path built above; the shared fill
        // below uses it.
        if (wreck)
            setColour(cr, rgb8(40, 30, 30));
        else
            radialFill(cr, 52, -6, 11, {{0, rgb8(255, 255, 255)}, {0.5, rgb8(255, 90, 170)}, {1, rgb8(110, 20, 70)}});
        cairo_fill(cr);
        if (wreck) {
            // The fixed seed gives every wreck frame the same ten holes, so the wreck does not
            // flicker between frames.
            Rng rng(4801);
            for (int i = 0; i < 10; ++i) {
                const double x = rng.range(-100, 100), y = rng.range(-50, 30);
                // The radii are drawn into variables because C++ leaves the evaluation order of
                // function arguments open. With the calls inside ellipse(), another compiler could
                // swap the two values and paint different holes.
                const double ry = rng.range(4, 8), rx = rng.range(6, 12);  // drawn in this order
                ellipse(cr, x, y, rx, ry);
                setColour(cr, rgb8(24, 18, 20));
                cairo_fill(cr);
                ellipse(cr, x, y, 3, 2);
                setColour(cr, rgb8(255, 150, 40));
                cairo_fill(cr);
            }
        }
    });
}

// Frame 0 is the intact gun with its eye lit. Higher values give the wreck, where f only changes
// the position of the flames.
Frame16 gun(int f) {
    return drawOutlined(40, 32, [&](cairo_t* cr) {
        const bool wreck = f > 0;
        polygon(cr, {{-16, 8}, {-12, -8}, {12, -8}, {18, 8}, {14, 12}, {-14, 12}});
        plate(cr, -8, 12, wreck ? rgb8(70, 60, 70) : rgb8(214, 196, 140));
        cairo_fill_preserve(cr);
        outline(cr, 1.2);
        cairo_rectangle(cr, -19, -3, 12, 5);
        setColour(cr, rgb8(50, 44, 60));
        cairo_fill(cr);
        if (wreck) {
            for (int i = 0; i < 3; ++i) {
                // The angle moves 1.3 radians per frame and 2.1 per flame, so the three flames
                // shift about without a visible pattern. Each later flame is smaller and 2 px
                // higher: radii 4 by 5, 3 by 4, then 2 by 3.
                const double a = f * 1.3 + i * 2.1;
                ellipse(cr, std::cos(a) * 5, -8 + std::sin(a) * 3 - i * 2, 4 - i, 5 - i);
                setColour(cr, i == 0 ? rgb8(255, 220, 80) : rgb8(255, 120, 30));
                cairo_fill(cr);
            }
        } else {
            glowEye(cr, 2, 0, 4, rgb8(80, 255, 200));
        }
    });
}

Frame16 joint(int pose) {
    return drawOutlined(48, 48, [&](cairo_t* cr) {
        // Each pose turns the disc about 20 degrees counter-clockwise. The six bolts repeat every
        // 60 degrees, so pose 3, at 1.05 radians, puts them almost exactly where pose 0 has them.
        cairo_rotate(cr, -pose * 0.35);
        ellipse(cr, 0, 0, 21, 21);
        plate(cr, -21, 21, rgb8(150, 130, 90));
        cairo_fill_preserve(cr);
        outline(cr, 1.6);
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3;
            ellipse(cr, std::cos(a) * 14, std::sin(a) * 14, 2.5, 2.5);
            setColour(cr, BossDark);
            cairo_fill(cr);
        }
        ellipse(cr, 0, 0, 8, 8);
        plate(cr, -8, 8, BossTrim);
        cairo_fill(cr);
    });
}

// The neck bends further left as pose grows, while the cannon at its top stays put. The wreck
// keeps the bend and gets dark armour and a fire patch.
Frame16 arm(int pose, bool wreck) {
    return drawOutlined(126, 160, [&](cairo_t* cr) {
        const Rgb armour = wreck ? scaled(BossArmour, 0.45) : BossArmour;
        const double lean = pose * 0.12;
        // neck column of armoured segments, from the shoulder up toward the head
        for (int i = 0; i < 6; ++i) {
            // t runs from 0 at the shoulder to 1 at the head. The lean grows with t squared, so
            // the bottom segment never moves and the top one moves most: its x is 6 in pose 0 and
            // about -26 in pose 3.
            const double t = i / 5.0;
            const double x = 12 - t * 14 - lean * 90 * t * t + 8;
            const double y = 60 - t * 116;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, -0.2 - lean * t);
            roundedRect(cr, -18 + t * 3, -12, 36 - t * 6, 24, 6);
            plate(cr, -12, 12, armour);
            cairo_fill_preserve(cr);
            outline(cr, 1.4);
            cairo_rectangle(cr, -14 + t * 3, -2, 28 - t * 6, 4);
            setColour(cr, wreck ? rgb8(70, 50, 30) : BossTrim);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        // shoulder cannon
        cairo_rectangle(cr, -22, -64, 22, 8);
        plate(cr, -64, -56, rgb8(120, 110, 130));
        cairo_fill(cr);
        glowEye(cr, -18, -60, 3, wreck ? rgb8(90, 40, 30) : rgb8(255, 200, 60));
        if (wreck) {
            ellipse(cr, 10, 0, 10, 8);
            setColour(cr, rgb8(255, 130, 30));
            cairo_fill(cr);
        }
    });
}

// q picks the mouth opening from the table and must be 0 to 3. The jaw, glow and skull are painted
// in that order, so the skull hides the hinge and the upper part of the glow.
Frame16 head(int q) {
    // mouth opening per frame: closed, wide, rising, open
    const double open[4] = {0, 1.0, 0.5, 0.75};
    return drawOutlined(128, 96, [&](cairo_t* cr) {
        const double o = open[q];
        // The positive angle turns clockwise on screen, which lifts the snout because it lies left
        // of the centre.
        cairo_rotate(cr, q == 2 ? 0.12 : 0);
        // lower jaw
        cairo_save(cr);
        cairo_translate(cr, -10, 14);
        // The origin is now the hinge, so the jaw and its teeth swing together. At full opening
        // the angle is 0.45 radians and the jaw tip drops by about 22 px.
        cairo_rotate(cr, -o * 0.45);
        polygon(cr, {{-52, 10}, {-40, 2}, {30, 0}, {34, 14}, {-44, 20}});
        plate(cr, 0, 20, BossArmour);
        cairo_fill_preserve(cr);
        outline(cr, 1.4);
        for (int i = 0; i < 5; ++i) {
            polygon(cr, {{-44 + i * 9, 3}, {-40 + i * 9, -4}, {-36 + i * 9, 3}});
            setColour(cr, rgb8(240, 235, 220));
            cairo_fill(cr);
        }
        cairo_restore(cr);
        // mouth glow (the mouth is at (-48, 26) from the centre)
        if (o > 0) {
            ellipse(cr, -44, 20, 14 * o + 3, 8 * o + 2);
            radialFill(cr, -44, 20, 16, {{0, rgb8(255, 255, 220)}, {0.5, rgb8(255, 150, 40)}, {1, rgb8(160, 30, 20)}});
            cairo_fill(cr);
        }
        // skull with crest, facing left
        polygon(cr, {{-62, 12}, {-50, -6}, {-20, -20}, {10, -34}, {44, -40}, {60, -24}, {56, 4}, {30, 18}, {-40, 16}});
        plate(cr, -40, 18, BossArmour);
        cairo_fill_preserve(cr);
        outline(cr, 1.8);
        polygon(cr, {{10, -34}, {34, -46}, {62, -44}, {44, -40}});
        setColour(cr, BossTrim);
        cairo_fill(cr);
        cairo_move_to(cr, -56, 8);
        cairo_line_to(cr, 40, 8);
        setColour(cr, BossTrim);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // missile tubes on the crown and the bolt emitter on the snout
        for (const auto& [x, y] : {std::pair{12.0, -10.0}, std::pair{1.0, -16.0}}) {
            ellipse(cr, x, y, 4, 3);
            setColour(cr, BossDark);
            cairo_fill(cr);
        }
        glowEye(cr, -61 + 3, 15 - 4, 3, rgb8(255, 80, 80));
        glowEye(cr, -14, -8, 6, q == 0 ? rgb8(255, 210, 60) : rgb8(255, 60, 40));
    });
}

}  // namespace

// Builds one SequenceArt per boss part, with indices 48 to 52 in ascending order. A frame's number
// is simply its push order, so inserting one shifts all later frames of that sequence. Wreck
// frames and joints get an empty box list.
std::vector<SequenceArt> bossSequences() {
    std::vector<SequenceArt> v;
    SequenceArt c;
    c.index = 48;
    c.modifier = "derivedadd colour 65535";
    // The two boxes meet at y = -38: a wide one for the hull and most of the legs, and a narrower
    // one for the raised deck.
    c.frames.push_back({core(false), {{-118, -38, 118, 52}, {-58, -60, 96, -38}}});
    for (int i = 0; i < 3; ++i) c.frames.push_back({core(true), {}});
    v.push_back(std::move(c));

    SequenceArt g;
    g.index = 49;
    g.modifier = "derivedadd colour 65535";
    g.frames.push_back({gun(0), {{-16, -12, 16, 12}}});
    for (int f = 1; f < 4; ++f) g.frames.push_back({gun(f), {}});
    v.push_back(std::move(g));

    SequenceArt j;
    j.index = 50;
    for (int p = 0; p < 4; ++p) j.frames.push_back({joint(p), {}});
    v.push_back(std::move(j));

    SequenceArt a;
    a.index = 51;
    a.modifier = "derivedadd colour 65535";
    // The upper box grows left by 4 px per pose to follow the bending neck, from -14 to -26. The
    // lower box stays fixed like the shoulder.
    for (int p = 0; p < 4; ++p) a.frames.push_back({arm(p, false), {{-14 - p * 4, -72, 22, -10}, {-8, -10, 32, 72}}});
    // Frame 4 is the wreck, drawn in pose 1 only.
    a.frames.push_back({arm(1, true), {}});
    v.push_back(std::move(a));

    SequenceArt h;
    h.index = 52;
    h.modifier = "derivedadd colour 65535";
    // One box serves all four mouth positions, so opening the jaw does not change the hit area.
    for (int q = 0; q < 4; ++q) h.frames.push_back({head(q), {{-52, -36, 52, 40}}});
    v.push_back(std::move(h));
    return v;
}

}  // namespace content
