// The stage's enemies, their bullets and the item carrier.
#include "Sprites.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

const Rgb EnemyHull = rgb8(150, 60, 70);     // crimson armour
const Rgb EnemyDark = rgb8(60, 20, 30);
const Rgb EnemyGlow = rgb8(255, 200, 60);   // amber lights
const Rgb EnemyPlate = rgb8(120, 128, 140);  // gun-metal

SequenceArt withDebris(SequenceArt s, int heavy, int heavyW, int heavyH, int small, int smallSize, Rgb hull) {
    for (int i = 0; i < heavy; ++i)
        s.frames.push_back({debrisFrame(heavyW, heavyH, hull, EnemyDark, uint32_t(s.index * 100 + i), true), {}});
    for (int i = 0; i < small; ++i)
        s.frames.push_back({debrisFrame(smallSize - (i % 3) * 2, smallSize - (i % 3) * 2, hull, EnemyDark,
                                        uint32_t(s.index * 100 + 50 + i), false), {}});
    return s;
}

void lamp(cairo_t* cr, double x, double y, double r, Rgb c) {
    ellipse(cr, x, y, r, r);
    radialFill(cr, x - r * 0.3, y - r * 0.3, r * 1.2, {{0, rgb8(255, 255, 240)}, {0.5, c}, {1, scaled(c, 0.5)}});
    cairo_fill(cr);
}

SequenceArt carrierDrone() {
    SequenceArt s;
    s.index = 7;
    s.modifier = "derivedadd colour 65535";
    for (int f = 0; f < 6; ++f) {
        Frame16 img = drawFrame(64, 40, [&](cairo_t* cr) {
            // rotor blur on top
            const double blade = 22 * std::cos(f * M_PI / 3);
            ellipse(cr, 4, -15, std::abs(blade) + 3, 2);
            setColour(cr, rgb8(200, 200, 210));
            cairo_fill(cr);
            polygon(cr, {{-30, 0}, {-20, -9}, {24, -11}, {30, -4}, {30, 6}, {22, 10}, {-18, 10}});
            metal(cr, -11, 10, rgb8(90, 150, 110));
            cairo_fill_preserve(cr);
            setColour(cr, rgb8(20, 50, 30));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            // carried capsule
            roundedRect(cr, -9, 6, 18, 12, 4);
            metal(cr, 6, 18, rgb8(150, 160, 185));
            cairo_fill(cr);
            lamp(cr, 0, 12, 3, f % 2 ? rgb8(255, 230, 90) : rgb8(255, 120, 40));
            lamp(cr, -22, -2, 3, rgb8(120, 255, 200));
        });
        s.frames.push_back({std::move(img), {Box{-26, -15, 26, 15}}});
    }
    s = withDebris(std::move(s), 0, 0, 0, 3, 12, rgb8(90, 150, 110));
    s.frames.push_back({debrisFrame(32, 20, rgb8(90, 150, 110), EnemyDark, 790, true), {}});
    return s;
}

// Bullets: bright core, dark outline; readable on sky and ground alike.
Frame16 orb(int size, double r, Rgb core, Rgb rim, double phase) {
    return drawFrame(size, size, [&](cairo_t* cr) {
        ellipse(cr, 0, 0, r + 1.2, r + 1.2);
        setColour(cr, rgb8(30, 10, 30));
        cairo_fill(cr);
        ellipse(cr, 0, 0, r, r);
        radialFill(cr, std::cos(phase) * 1.2, std::sin(phase) * 1.2, r, {{0, rgb8(255, 255, 255)}, {0.45, core}, {1, rim}});
        cairo_fill(cr);
    }, FrameStyle{110, {0.12, 0.04, 0.1}});
}

// Pops and muzzle flashes: a hot ring with sparks around it.
Frame16 ring(int size, double r, Rgb c) {
    return drawFrame(size, size, [&](cairo_t* cr) {
        cairo_new_path(cr);
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            cairo_new_sub_path(cr);
            cairo_arc(cr, std::cos(a) * r * 0.75, std::sin(a) * r * 0.75, std::max(1.0, r * 0.22), 0, 2 * M_PI);
        }
        radialFill(cr, 0, 0, r, {{0, rgb8(255, 255, 255)}, {1, c}});
        cairo_fill(cr);
        cairo_arc(cr, 0, 0, r * 0.5, 0, 2 * M_PI);
        cairo_set_line_width(cr, std::max(1.2, r * 0.25));
        setColour(cr, mix(c, rgb8(255, 255, 255), 0.5));
        cairo_stroke(cr);
    });
}

SequenceArt bullets() {
    SequenceArt s;
    s.index = 13;
    s.modifier = "derivedadd colour 65535";
    const Rgb pink = rgb8(255, 80, 160), pinkRim = rgb8(200, 20, 90);
    const Rgb lime = rgb8(200, 255, 80), limeRim = rgb8(60, 170, 20);
    for (int f = 0; f < 4; ++f) s.frames.push_back({orb(12, 4.6, pink, pinkRim, f * M_PI / 2), {Box{-4, -4, 4, 4}}});
    s.frames.push_back({ring(16, 7, pink), {}});
    for (int f = 0; f < 4; ++f) s.frames.push_back({ring(20 - f * 2, 9 - f, rgb8(255, 140, 200)), {}});
    for (int f = 0; f < 2; ++f)
        s.frames.push_back({drawFrame(40, 12, [&](cairo_t* cr) {
                                polygon(cr, {{-19, 0}, {-12, -5}, {17, -5}, {19, 0}, {17, 5}, {-12, 5}});
                                setColour(cr, rgb8(30, 10, 20));
                                cairo_fill(cr);
                                polygon(cr, {{-17, 0}, {-11, -3.8}, {16, -3.8}, {16, 3.8}, {-11, 3.8}});
                                linearFill(cr, 0, -4, 0, 4, {{0, rgb8(255, 250, 200)}, {0.5, rgb8(255, 150, 40)}, {1, rgb8(170, 50, 10)}});
                                cairo_fill(cr);
                                cairo_rectangle(cr, 10 + f * 3, -4, 2, 8);
                                setColour(cr, rgb8(255, 255, 255));
                                cairo_fill(cr);
                            }), {Box{-16, -4, 16, 4}}});
    s.frames.push_back({ring(32, 15, rgb8(255, 170, 60)), {}});
    for (int f = 0; f < 4; ++f) s.frames.push_back({ring(48 - f * 8, 23 - f * 4, rgb8(255, 190, 80)), {}});
    for (int f = 0; f < 4; ++f)
        s.frames.push_back({drawFrame(10, 10, [&](cairo_t* cr) {
                                cairo_rotate(cr, f * M_PI / 4);
                                polygon(cr, {{4.6, 0}, {0, -2.6}, {-4.6, 0}, {0, 2.6}});
                                setColour(cr, rgb8(20, 40, 10));
                                cairo_set_line_width(cr, 2.2);
                                cairo_stroke_preserve(cr);
                                radialFill(cr, 0, 0, 4.6, {{0, rgb8(255, 255, 255)}, {0.5, lime}, {1, limeRim}});
                                cairo_fill(cr);
                            }), {Box{-3, -3, 3, 3}}});
    for (int f = 0; f < 4; ++f) s.frames.push_back({ring(16 - f * 2, 7 - f, lime), {}});
    s.frames.push_back({ring(14, 6, lime), {}});
    s.frames.push_back({drawFrame(20, 28, [](cairo_t* cr) {
                            polygon(cr, {{0, 13}, {-7, 2}, {-7, -8}, {-3, -13}, {3, -13}, {7, -8}, {7, 2}});
                            metal(cr, -13, 13, rgb8(110, 100, 120));
                            cairo_fill_preserve(cr);
                            setColour(cr, rgb8(30, 20, 30));
                            cairo_set_line_width(cr, 1.2);
                            cairo_stroke(cr);
                            polygon(cr, {{-7, -8}, {-10, -13}, {10, -13}, {7, -8}});
                            setColour(cr, rgb8(200, 60, 60));
                            cairo_fill(cr);
                            lamp(cr, 0, 3, 2.6, rgb8(255, 60, 40));
                        }), {Box{-8, -11, 8, 11}}});
    return s;
}

void fighterShape(cairo_t* cr) {
    polygon(cr, {{19, 0}, {2, -6}, {-10, -18}, {-15, -17}, {-9, -5}, {-14, 0}, {-9, 5}, {-15, 17}, {-10, 18}, {2, 6}});
    metal(cr, -18, 18, EnemyHull);
    cairo_fill_preserve(cr);
    setColour(cr, EnemyDark);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    ellipse(cr, 3, 0, 7, 3.4);
    linearFill(cr, 0, -3, 0, 3, {{0, rgb8(200, 240, 255)}, {1, rgb8(40, 80, 140)}});
    cairo_fill(cr);
    lamp(cr, -12, 0, 2.5, EnemyGlow);
}

SequenceArt fighter() {
    SequenceArt s;
    s.index = 20;
    s.modifier = "derivedadd colour 65535";
    for (int k = 0; k < 16; ++k)
        s.frames.push_back({drawFrame(48, 48, [&](cairo_t* cr) {
                                rotateHeading(cr, k * 22.5);
                                fighterShape(cr);
                            }), {Box{-14, -14, 14, 14}}});
    return withDebris(std::move(s), 3, 24, 16, 4, 12, EnemyHull);
}

SequenceArt dart() {
    SequenceArt s;
    s.index = 21;
    s.modifier = "derivedadd colour 65535";
    for (int f = 0; f < 3; ++f)
        s.frames.push_back({drawFrame(64, 24, [&](cairo_t* cr) {
                                // engine flame at the rear (right), flickering
                                const double flame = 6 + f * 3;
                                polygon(cr, {{20, -3}, {20 + flame, 0}, {20, 3}});
                                setColour(cr, rgb8(255, 180, 60));
                                cairo_fill(cr);
                                polygon(cr, {{-28, 0}, {-8, -5}, {14, -9}, {22, -9}, {20, 0}, {22, 9}, {14, 9}, {-8, 5}});
                                metal(cr, -9, 9, rgb8(90, 100, 170));
                                cairo_fill_preserve(cr);
                                setColour(cr, rgb8(20, 20, 60));
                                cairo_set_line_width(cr, 1);
                                cairo_stroke(cr);
                                cairo_rectangle(cr, -6, -1.2, 22, 2.4);
                                setColour(cr, rgb8(255, 220, 60));
                                cairo_fill(cr);
                            }), {Box{-26, -8, 26, 8}}});
    return withDebris(std::move(s), 2, 28, 14, 4, 10, rgb8(90, 100, 170));
}

Frame16 gunboat(int pose, bool wreck) {
    return drawFrame(72, 48, [&](cairo_t* cr) {
        const double lift = pose == 1 ? -4 : 0;
        cairo_translate(cr, 0, lift);
        // hull facing left
        polygon(cr, {{-34, 4}, {-24, -6}, {26, -6}, {33, 2}, {30, 12}, {-26, 12}});
        metal(cr, -6, 12, wreck ? scaled(EnemyPlate, 0.5) : EnemyPlate);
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
        metal(cr, -14, -2, rgb8(170, 176, 186));
        cairo_fill(cr);
        const double angle = pose == 0 ? 160 : pose == 1 ? 120 : 90;
        cairo_save(cr);
        cairo_translate(cr, 4, -9);
        rotateHeading(cr, angle);
        cairo_rectangle(cr, 0, -2, 14, 4);
        setColour(cr, rgb8(50, 52, 60));
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, 4, 12);
        rotateHeading(cr, -angle);
        cairo_rectangle(cr, 0, -2, 10, 4);
        setColour(cr, rgb8(50, 52, 60));
        cairo_fill(cr);
        cairo_restore(cr);
        for (int i = 0; i < 3; ++i) lamp(cr, -14 + i * 10, 0, 2, pose == 2 ? rgb8(255, 80, 40) : EnemyGlow);
    });
}

SequenceArt gunboats() {
    SequenceArt s;
    s.index = 22;
    s.modifier = "derivedadd colour 65535";
    const Box box{-30, -14, 30, 14};
    for (int p = 0; p < 3; ++p) s.frames.push_back({gunboat(p, false), {box}});
    s.frames.push_back({gunboat(0, true), {}});
    for (int p = 0; p < 3; ++p) s.frames.push_back({mirrored(gunboat(p, false)), {box}});
    s.frames.push_back({mirrored(gunboat(0, true)), {}});
    return withDebris(std::move(s), 0, 0, 0, 4, 12, EnemyPlate);
}

SequenceArt weaver() {
    SequenceArt s;
    s.index = 23;
    s.modifier = "derivedadd colour 65535";
    for (int f = 0; f < 5; ++f)
        s.frames.push_back({drawFrame(40, 32, [&](cairo_t* cr) {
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
                                radialFill(cr, -4, -2, 16, {{0, rgb8(250, 230, 255)}, {0.5, rgb8(170, 90, 210)}, {1, rgb8(70, 20, 100)}});
                                cairo_fill(cr);
                                lamp(cr, -8, 0, 3, rgb8(255, 80, 80));
                            }), {Box{-16, -12, 16, 12}}});
    return withDebris(std::move(s), 2, 20, 14, 2, 10, rgb8(170, 90, 210));
}

Frame16 cruiser(int f, bool firing) {
    return drawFrame(128, 64, [&](cairo_t* cr) {
        // launch tubes on back and belly
        for (int side : {-1, 1}) {
            cairo_save(cr);
            cairo_translate(cr, 6, side * 20);
            rotateHeading(cr, side < 0 ? 56 : -56);
            cairo_rectangle(cr, -3, -4, 14, 8);
            setColour(cr, rgb8(70, 74, 86));
            cairo_fill(cr);
            cairo_restore(cr);
        }
        polygon(cr, {{-62, 6}, {-48, -14}, {-10, -22}, {40, -22}, {62, -10}, {62, 14}, {40, 24}, {-30, 22}, {-58, 16}});
        metal(cr, -22, 24, rgb8(110, 120, 150));
        cairo_fill_preserve(cr);
        setColour(cr, rgb8(25, 28, 40));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        cairo_rectangle(cr, -40, -4, 90, 4);
        setColour(cr, EnemyHull);
        cairo_fill(cr);
        // bridge
        polygon(cr, {{0, -22}, {8, -30}, {30, -30}, {36, -22}});
        metal(cr, -30, -22, rgb8(150, 160, 180));
        cairo_fill(cr);
        cairo_rectangle(cr, 10, -28, 16, 3);
        setColour(cr, rgb8(120, 230, 255));
        cairo_fill(cr);
        // main cannon and twin guns
        cairo_rectangle(cr, firing ? -58 : -64, 8, 30, 6);
        setColour(cr, rgb8(50, 52, 62));
        cairo_fill(cr);
        for (int side : {-1, 1}) {
            cairo_rectangle(cr, -14, side * 9 - 1.5, 12, 3);
            cairo_fill(cr);
        }
        // running lights and engine glow
        for (int i = 0; i < 5; ++i) {
            const bool on = (i + f) % 5 == 0;
            lamp(cr, -30 + i * 16, 14, 2.2, on ? rgb8(255, 255, 160) : rgb8(160, 100, 40));
        }
        ellipse(cr, 60, 2, 4, 9 + (f % 2));
        radialFill(cr, 60, 2, 10, {{0, rgb8(255, 255, 255)}, {1, rgb8(90, 160, 255)}});
        cairo_fill(cr);
        if (firing) {
            ellipse(cr, -56, 11, 6, 5);
            setColour(cr, rgb8(255, 240, 160));
            cairo_fill(cr);
        }
    });
}

SequenceArt cruisers() {
    SequenceArt s;
    s.index = 24;
    s.modifier = "derivedadd colour 65535";
    const std::vector<Box> boxes = {{-56, -20, 56, 20}, {2, -30, 34, -20}};
    s.frames.push_back({cruiser(0, true), boxes});
    for (int f = 1; f <= 5; ++f) s.frames.push_back({cruiser(f, false), boxes});
    s.frames.push_back({debrisFrame(72, 36, rgb8(110, 120, 150), EnemyDark, 2400, true), {}});
    return withDebris(std::move(s), 0, 0, 0, 4, 16, rgb8(110, 120, 150));
}

SequenceArt snipers() {
    SequenceArt s;
    s.index = 25;
    s.modifier = "derivedadd colour 65535";
    const int dirs[8] = {32, 30, 28, 26, 40, 38, 36, 34};
    for (int p = 0; p < 8; ++p)
        s.frames.push_back({drawFrame(64, 56, [&](cairo_t* cr) {
                                // hovering pod with stabilisers
                                polygon(cr, {{-14, 8}, {-20, 22}, {-8, 14}});
                                polygon(cr, {{14, 8}, {22, 22}, {10, 14}});
                                setColour(cr, rgb8(100, 80, 60));
                                cairo_fill(cr);
                                ellipse(cr, 0, 2, 20, 15);
                                metal(cr, -13, 17, rgb8(190, 150, 70));
                                cairo_fill_preserve(cr);
                                setColour(cr, rgb8(50, 36, 20));
                                cairo_set_line_width(cr, 1.2);
                                cairo_stroke(cr);
                                cairo_save(cr);
                                rotateHeading(cr, dirs[p] * 5.625);
                                cairo_rectangle(cr, 4, -2.5, 26, 5);
                                setColour(cr, rgb8(50, 50, 60));
                                cairo_fill(cr);
                                cairo_rectangle(cr, 26, -3.5, 4, 7);
                                setColour(cr, rgb8(230, 80, 60));
                                cairo_fill(cr);
                                cairo_restore(cr);
                                ellipse(cr, 0, 0, 8, 8);
                                radialFill(cr, -2, -2, 9, {{0, rgb8(255, 255, 255)}, {0.5, rgb8(255, 90, 60)}, {1, rgb8(120, 20, 20)}});
                                cairo_fill(cr);
                            }), {Box{-20, -18, 20, 18}}});
    return withDebris(std::move(s), 3, 26, 18, 4, 12, rgb8(190, 150, 70));
}

// The carrier's front section at a damage level; the rear section is its
// own frame, drawn 192 px behind.
Frame16 carrierFront(int damage) {
    Rng rng(2600 + uint32_t(damage));
    return drawFrame(192, 112, [&](cairo_t* cr) {
        polygon(cr, {{-95, 10}, {-80, -20}, {-40, -36}, {96, -36}, {96, 44}, {-60, 44}, {-88, 30}});
        metal(cr, -36, 44, rgb8(100, 110, 124));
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
        metal(cr, -52, -36, rgb8(140, 150, 166));
        cairo_fill(cr);
        cairo_rectangle(cr, -8, -48, 32, 4);
        setColour(cr, rgb8(120, 230, 255));
        cairo_fill(cr);
        // dorsal gun, bomb bay and ring cannon
        ellipse(cr, 60, -36, 9, 6);
        metal(cr, -42, -30, rgb8(170, 176, 186));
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
            ellipse(cr, x, y, rng.range(5, 9), rng.range(4, 7));
            setColour(cr, rgb8(30, 20, 20));
            cairo_fill(cr);
            ellipse(cr, x, y, 3, 2.5);
            setColour(cr, rgb8(255, 140 + d * 5, 30));
            cairo_fill(cr);
        }
    });
}

SequenceArt carrier() {
    SequenceArt s;
    s.index = 26;
    s.modifier = "derivedadd colour 65535";
    const std::vector<Box> boxes = {{-92, -36, 92, 40}, {100, -36, 280, 40}, {-20, -52, 40, -36}};
    for (int d = 0; d < 4; ++d) s.frames.push_back({carrierFront(d), boxes});
    s.frames.push_back({drawFrame(192, 112, [](cairo_t* cr) {
                            polygon(cr, {{-96, -36}, {60, -36}, {92, -20}, {92, 34}, {60, 44}, {-96, 44}});
                            metal(cr, -36, 44, rgb8(100, 110, 124));
                            cairo_fill_preserve(cr);
                            setColour(cr, rgb8(24, 26, 34));
                            cairo_set_line_width(cr, 1.6);
                            cairo_stroke(cr);
                            cairo_rectangle(cr, -96, 8, 170, 6);
                            setColour(cr, EnemyHull);
                            cairo_fill(cr);
                            for (int i = 0; i < 3; ++i) {
                                ellipse(cr, 88, -14 + i * 20, 6, 8);
                                radialFill(cr, 88, -14 + i * 20, 9, {{0, rgb8(255, 255, 255)}, {1, rgb8(80, 150, 255)}});
                                cairo_fill(cr);
                            }
                            polygon(cr, {{10, -36}, {40, -58}, {64, -58}, {56, -36}});
                            metal(cr, -58, -36, EnemyHull);
                            cairo_fill(cr);
                        }), boxes});
    s.frames.push_back({debrisFrame(240, 96, rgb8(100, 110, 124), EnemyDark, 2650, true), {}});
    s.frames.push_back(s.frames.back());
    s.frames.back().boxes.clear();
    s.frames.push_back(s.frames.back());
    return s;
}

}  // namespace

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
