// The full-screen pictures and the four stage pictures: a dusk sky over
// mountains, hills, ruins and a rocky ground strip.
#include "Builder.h"
#include "Sprites.h"

#include <cmath>

namespace content {

namespace {

// Sky gradient stops from the top down. SkyTop is also the colour that most of the full-screen
// pictures hand to toPicture.
const Rgb SkyTop = rgb8(34, 20, 74), SkyMid = rgb8(150, 60, 120), SkyLow = rgb8(255, 150, 80), Horizon = rgb8(255, 210, 130);
const Rgb Ink = rgb8(18, 12, 34);

// Periodic noise: sums of sines whose periods divide the loop length, so
// every layer wraps without a seam.
double wave(double x, double loop, const std::vector<std::pair<int, double>>& harmonics, double phase = 0) {
    double v = 0;
    // k has to be a whole number of cycles per loop, or the value at x = loop no longer equals the
    // value at 0. Phase is multiplied by k so that the whole curve slides sideways without
    // changing shape: 0.3 on a 640 loop moves it about 31 pixels left.
    for (const auto& [k, amp] : harmonics) v += amp * std::sin(2 * M_PI * k * x / loop + phase * k);
    return v;
}

// The stops are fractions of h, so one sky serves two heights: the 0.45 stop falls at row 81 when
// h is 180 and at row 216 when h is 480.
void sky(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    linearFill(cr, 0, 0, 0, h, {{0, SkyTop}, {0.45, SkyMid}, {0.8, SkyLow}, {1, Horizon}});
    cairo_fill(cr);
}

// Clouds drawn at x and x - loop so they wrap.
void clouds(cairo_t* cr, double loop, double top, double bottom, int count, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Three draws per cloud, always in this order. Adding, dropping or swapping a draw moves
        // every cloud after it.
        const double x = rng.range(0, loop), y = rng.range(top, bottom), len = rng.range(50, 130);
        // t runs from 0 at the highest cloud to 1 at the lowest and warms both colours towards the
        // horizon. Bottom must differ from top, or this divides by zero.
        const double t = (y - top) / (bottom - top);
        const Rgb lit = mix(rgb8(255, 190, 200), rgb8(255, 220, 160), t), shade = mix(rgb8(110, 60, 120), rgb8(200, 100, 100), t);
        // A cloud reaches up to 0.66 * len, about 86 pixels, to each side of x. Whatever hangs
        // over one edge is supplied at the other by one of the shifted copies, all drawn from the
        // same random values.
        for (double dx : {0.0, -loop, loop}) {
            for (int p = 0; p < 5; ++p) {
                // Five overlapping puffs, spaced one radius apart. The sine lifts the middle ones
                // by up to 5 pixels, which gives the cloud a rounded back.
                const double px = x + dx + (p - 2) * len * 0.22, py = y - std::sin(p * 0.9) * 5;
                ellipse(cr, px, py, len * 0.22, 7 + (p % 3) * 2);
                linearFill(cr, 0, py - 9, 0, py + 9, {{0, lit}, {1, shade}});
                cairo_fill(cr);
            }
        }
    }
}

// Fills a silhouette from a wave around row base down to bottom. Rows grow downwards, so a
// negative wave value is a peak. Each ridge paints over what is already there, so callers go from
// the farthest to the nearest.
void ridge(cairo_t* cr, double loop, double base, const std::vector<std::pair<int, double>>& harm, double bottom,
           Rgb top, Rgb low, double phase) {
    cairo_new_path(cr);
    // The outline starts and ends one pixel outside the loop, which keeps the soft antialiased
    // side edges off the canvas, where they would show as a seam.
    cairo_move_to(cr, -1, bottom);
    for (int x = -1; x <= int(loop) + 1; ++x) cairo_line_to(cr, x, base + wave(x, loop, harm, phase));
    cairo_line_to(cr, loop + 1, bottom);
    cairo_close_path(cr);
    // The gradient starts 40 rows above base, enough for the tallest ridge used here, whose
    // amplitudes add up to 14 + 9 + 4 = 27.
    linearFill(cr, 0, base - 40, 0, bottom, {{0, top}, {1, low}});
    cairo_fill(cr);
}

// Two 640-wide layers stacked in one picture: the far layer in rows 0 to 179 and the middle layer
// in rows 180 to 339. Neither may draw into the other's rows, so the far ridges stop at 180.
Picture farAndMiddle() {
    Canvas c(640, 340);
    cairo_t* cr = c.cr();
    sky(cr, 640, 180);
    // The disc reaches row 184, four rows into the middle layer. The opaque rectangle painted from
    // row 180 later covers that overlap, so it has to come after the sun.
    ellipse(cr, 430, 150, 34, 34);  // low sun
    radialFill(cr, 430, 150, 34, {{0, rgb8(255, 250, 220)}, {0.6, rgb8(255, 210, 120)}, {1, rgb8(255, 160, 90)}});
    cairo_fill(cr);
    clouds(cr, 640, 20, 120, 9, 11);
    ridge(cr, 640, 140, {{2, 14}, {5, 9}, {11, 4}}, 180, rgb8(120, 80, 150), rgb8(90, 60, 120), 0.3);
    ridge(cr, 640, 160, {{3, 10}, {7, 6}, {13, 3}}, 180, rgb8(90, 60, 120), rgb8(70, 46, 96), 1.1);
    // middle layer: rolling hills down to the ground line
    cairo_rectangle(cr, 0, 180, 640, 160);
    // continues the far layer's mountain foot, so the two layers meet cleanly
    linearFill(cr, 0, 180, 0, 340, {{0, rgb8(72, 48, 98)}, {0.25, rgb8(120, 80, 110)}, {1, rgb8(150, 100, 90)}});
    cairo_fill(cr);
    // Base minus the summed amplitudes must stay at 180 or more, or a hill pokes into the far
    // layer. This one peaks no higher than 200 - 10 = 190, and the next no higher than 214 - 23 =
    // 191.
    ridge(cr, 640, 200, {{2, 6}, {5, 4}}, 340, rgb8(96, 70, 110), rgb8(90, 80, 90), 1.7);
    ridge(cr, 640, 214, {{1, 12}, {3, 8}, {8, 3}}, 340, rgb8(120, 120, 90), rgb8(70, 80, 60), 0.7);
    ridge(cr, 640, 250, {{2, 12}, {4, 7}, {9, 2}}, 340, rgb8(90, 110, 70), rgb8(50, 70, 50), 2.0);
    ridge(cr, 640, 290, {{2, 9}, {5, 6}, {10, 2}}, 340, rgb8(70, 96, 56), rgb8(40, 56, 40), 0.2);
    // hedgerows dotting the hills
    Rng rng(21);
    for (int i = 0; i < 40; ++i) {
        // Repeats the harmonics and phase of the nearest ridge so that the bushes follow its
        // slope. With base 300 against 290, plus 4 to 30, they sit 14 to 40 rows below its crest.
        // Change both lines together.
        const double x = rng.range(0, 640), y = 300 + wave(x, 640, {{2, 9}, {5, 6}, {10, 2}}, 0.2) + rng.range(4, 30);
        for (double dx : {0.0, -640.0, 640.0}) {
            ellipse(cr, x + dx, y, 6, 3);
            setColour(cr, rgb8(36, 60, 36));
            cairo_fill(cr);
        }
    }
    return c.toPicture(SkyTop);
}

// Draws a trunk and then five random leaf blobs over its top. A crown can reach about 1.08 * h
// above base, so the largest height used, 140, needs some 152 of the 160 rows in the near layer.
void tree(cairo_t* cr, double x, double base, double h, Rng& rng) {
    cairo_rectangle(cr, x - 3, base - h * 0.45, 6, h * 0.45);
    setColour(cr, rgb8(60, 36, 30));
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        // Blob centres lie between 0.5 and 0.85 of the height. The generator is passed by
        // reference and advances with every blob, so an identical tree needs a generator in the
        // same starting state.
        const double cx = x + rng.range(-h * 0.22, h * 0.22), cy = base - h * 0.5 - rng.range(0, h * 0.35);
        const double r = h * rng.range(0.18, 0.26);
        ellipse(cr, cx, cy, r, r * 0.9);
        radialFill(cr, cx - r * 0.4, cy - r * 0.5, r * 1.3, {{0, rgb8(150, 150, 70)}, {0.5, rgb8(60, 100, 50)}, {1, rgb8(26, 50, 34)}});
        cairo_fill(cr);
    }
}

// Draws a row of broken columns, with x as the centre of the first and base as the ground row.
// Everything random comes from rng, in a fixed order: the column count, the common height, then
// each column's own share of it.
void ruin(cairo_t* cr, double x, double base, Rng& rng) {
    const Rgb stone = rgb8(176, 140, 130);
    const int columns = 2 + rng.below(3);
    const double h = rng.range(70, 120);
    for (int i = 0; i < columns; ++i) {
        const double cx = x + i * 34, ch = h * rng.range(0.55, 1.0);
        cairo_rectangle(cr, cx - 8, base - ch, 16, ch);
        linearFill(cr, cx - 8, 0, cx + 8, 0, {{0, mix(stone, rgb8(255, 200, 150), 0.4)}, {0.6, stone}, {1, scaled(stone, 0.5)}});
        cairo_fill(cr);
        // The capital is 3 pixels wider than the shaft on each side and overlaps its top by one
        // row, so no gap shows between them.
        cairo_rectangle(cr, cx - 11, base - ch - 5, 22, 6);
        setColour(cr, scaled(stone, 0.8));
        cairo_fill(cr);
    }
    if (columns >= 3) {  // broken arch across the first two columns
        cairo_new_path(cr);
        // The centre is midway between columns 34 apart. At 0.55 * h it is no higher than the
        // shortest possible column, so both shafts reach it. The arc runs from the left over the
        // top and stops at 1.7 pi instead of 2 pi, which leaves the right end broken off.
        cairo_arc(cr, x + 17, base - h * 0.55, 22, M_PI, 1.7 * M_PI);
        cairo_set_line_width(cr, 8);
        setColour(cr, scaled(stone, 0.85));
        cairo_stroke(cr);
    }
}

// Folds a panorama of bands x bandHeight into a 640 x 480 picture.
Picture fold(const Picture& pano, int bands, int bandHeight) {
    // The output starts as key colour, so rows that no band reaches stay that way. bands *
    // bandHeight must not exceed 480, and the panorama must be at least bands * 640 wide.
    Picture out{640, 480, std::vector<uint32_t>(640 * 480, KeyGreen)};
    // Band b takes panorama columns b * 640 to b * 640 + 639 and lands b * bandHeight rows down.
    // With bands of 160, panorama pixel (700, 10) goes to (60, 170).
    for (int b = 0; b < bands; ++b)
        for (int y = 0; y < bandHeight; ++y)
            for (int x = 0; x < 640; ++x) out.set(x, b * bandHeight + y, pano.at(b * 640 + x, y));
    return out;
}

// Draws trees and ruins on a strip three screens wide, then folds it into three bands of 160 rows.
// The strip wraps at 1920, so the end of the last band continues into the start of the first.
Picture nearLayer() {
    const double loop = 1920;
    Canvas c(1920, 160);
    cairo_t* cr = c.cr();
    Rng rng(31);
    for (int i = 0; i < 26; ++i) {
        // Slots are about 74 pixels apart and the jitter is at most 20 either way, so neighbours
        // stay at least 33 pixels apart at their centres and no long stretch is left empty.
        const double x = i * loop / 26 + rng.range(-20, 20);
        // Picks items 2, 7, 12, 17 and 22, so five ruins are spread among 21 trees.
        const bool isRuin = i % 5 == 2;
        for (double dx : {0.0, -loop, loop}) {
            // A fresh generator with the same seed for each copy makes all three identical.
            // Drawing from the shared rng instead would give each copy another shape, and an item
            // crossing the seam would not match up.
            Rng local(uint32_t(100 + i));
            if (isRuin)
                ruin(cr, x + dx, 160, local);
            else
                tree(cr, x + dx, 160, local.range(70, 140), local);
        }
    }
    // a low earth bank the scenery stands on
    cairo_new_path(cr);
    // Painted after the scenery so that it hides the feet of trunks and columns. The wave moves
    // the top edge between rows 145 and 155, so at least five rows of earth remain everywhere.
    cairo_move_to(cr, -1, 160);
    for (int x = -1; x <= 1921; ++x) cairo_line_to(cr, x, 150 + wave(x, loop, {{6, 3}, {17, 2}}));
    cairo_line_to(cr, 1921, 160);
    cairo_close_path(cr);
    setColour(cr, rgb8(46, 52, 36));
    cairo_fill(cr);
    return fold(c.toKeyedPicture(FrameStyle{128, {0.12, 0.1, 0.1}}), 3, 160);
}

// Draws the ground nearest the viewer on a strip four screens wide, folded into four bands of 120
// rows. The order matters: earth, embedded stones, grass edge, then the objects that stand up from
// it.
Picture frontStrip() {
    const double loop = 2560;
    Canvas c(2560, 120);
    cairo_t* cr = c.cr();
    // opaque ground: rows 60..119 completely covered
    cairo_rectangle(cr, 0, 56, loop, 64);
    // The earth starts at row 56, four rows above the part that must be solid, so that dips in the
    // grass edge show soil and not a hole.
    linearFill(cr, 0, 56, 0, 120, {{0, rgb8(130, 100, 80)}, {0.3, rgb8(100, 74, 60)}, {1, rgb8(50, 36, 34)}});
    cairo_fill(cr);
    Rng rng(41);
    for (int i = 0; i < 160; ++i) {
        // The highest stone is centred on row 64 with a half height of 7.7, so stones stay below
        // row 56 and never break the outline of the ground.
        const double x = rng.range(0, loop), y = rng.range(64, 116), r = rng.range(3, 11);
        for (double dx : {0.0, -loop, loop}) {
            ellipse(cr, x + dx, y, r * 1.4, r * 0.7);
            radialFill(cr, x + dx - r * 0.4, y - r * 0.3, r * 1.5, {{0, rgb8(170, 140, 120)}, {1, rgb8(70, 52, 46)}});
            cairo_fill(cr);
        }
    }
    // grass edge, and occasional tufts and rocks above the ground
    cairo_new_path(cr);
    cairo_move_to(cr, -1, 62);
    // The grass top moves between about rows 54.3 and 59.7. It must stay above row 62, where the
    // shape is closed, or the outline would cross itself.
    for (int x = -1; x <= 2561; x += 1) cairo_line_to(cr, x, 57 + wave(x, loop, {{40, 1.5}, {97, 1.2}}));
    cairo_line_to(cr, 2561, 62);
    cairo_close_path(cr);
    setColour(cr, rgb8(80, 110, 50));
    cairo_fill(cr);
    // Continues with the generator the stones used, so changing the number of stones also
    // rearranges everything here.
    for (int i = 0; i < 56; ++i) {
        const double x = rng.range(0, loop);
        // The remainder folds a draw of 3 onto 0, which favours grass tufts. Position and kind are
        // drawn before the copy loop so that all three copies agree.
        const int kind = rng.below(4) % 3;
        for (double dx : {0.0, -loop, loop}) {
            if (kind == 0) {  // grass tuft: tapered blades
                for (int b = -3; b <= 3; ++b) {
                    // Roots are 2 pixels apart and tips 5, so the blades fan out. The middle blade
                    // is the tallest, with its tip at row 31, and the outer two end at row 46.
                    const double tipX = x + dx + b * 5, tipY = 60 - 14 - (3 - std::abs(b)) * 5;
                    polygon(cr, {{x + dx + b * 2 - 2, 62}, {tipX, tipY}, {x + dx + b * 2 + 2, 62}});
                    linearFill(cr, 0, tipY, 0, 62, {{0, rgb8(170, 200, 90)}, {1, rgb8(60, 100, 40)}});
                    cairo_fill(cr);
                }
            } else if (kind == 1) {  // rock
                // Centred on the ground's top row, so the rock spans rows 47 to 65 and looks half
                // sunk in.
                ellipse(cr, x + dx, 56, 14, 9);
                radialFill(cr, x + dx - 4, 52, 16, {{0, rgb8(180, 160, 150)}, {1, rgb8(80, 64, 60)}});
                cairo_fill(cr);
            } else {  // fence post
                cairo_rectangle(cr, x + dx - 3, 36, 6, 26);
                linearFill(cr, x + dx - 3, 0, x + dx + 3, 0, {{0, rgb8(140, 100, 70)}, {1, rgb8(70, 46, 36)}});
                cairo_fill(cr);
            }
        }
    }
    return fold(c.toKeyedPicture(FrameStyle{128, {0.2, 0.14, 0.1}}), 4, 120);
}

// Draws one player's half of the panel. Here h is the left edge of that half, 0 or 320, and not a
// height; every x below is relative to it.
void panelHalf(cairo_t* cr, double h, const std::string& tag, Rgb tagColour) {
    roundedRect(cr, h + 3, 2, 314, 76, 6);
    linearFill(cr, 0, 0, 0, 80, {{0, rgb8(70, 64, 100)}, {1, rgb8(30, 26, 50)}});
    // Keeps the path so that the stroke below can outline the same rounded shape; a plain fill
    // would discard it.
    cairo_fill_preserve(cr);
    setColour(cr, rgb8(150, 140, 200));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // dark wells behind the numbers and the bar
    setColour(cr, rgb8(10, 8, 20));
    // The dark colour set above serves all four wells, because a fill uses up the path but not the
    // source colour. The wells must come before the labels, which would otherwise be painted over
    // where they touch.
    cairo_rectangle(cr, h + 172, 0, 146, 26);
    cairo_fill(cr);
    cairo_rectangle(cr, h + 170, 43, 150, 12);
    cairo_fill(cr);
    // This well and the next start at row 54, one row inside the bar well, so no line of panel
    // colour shows between them. The gap from h + 204 to h + 270 is left for the BOMB label.
    cairo_rectangle(cr, h + 170, 54, 34, 26);
    cairo_fill(cr);
    cairo_rectangle(cr, h + 270, 54, 48, 26);
    cairo_fill(cr);
    outlinedText(cr, tag, h + 26, 13, 18, mix(tagColour, rgb8(255, 255, 255), 0.5), tagColour, Ink, 3);
    outlinedText(cr, "SCORE", h + 100, 13, 16, rgb8(255, 255, 255), rgb8(170, 170, 220), Ink, 3);
    outlinedText(cr, "GAUGE", h + 122, 49, 12, rgb8(200, 255, 255), rgb8(80, 200, 230), Ink, 2.5);
    outlinedText(cr, "LIFE", h + 140, 67, 12, rgb8(255, 255, 255), rgb8(170, 230, 170), Ink, 2.5);
    outlinedText(cr, "BOMB", h + 237, 67, 14, rgb8(255, 240, 200), rgb8(255, 150, 60), Ink, 2.5);
}

Picture statusPanel() {
    Canvas c(640, 80);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 640, 80);
    setColour(cr, rgb8(20, 16, 34));
    cairo_fill(cr);
    panelHalf(cr, 0, "1P", rgb8(80, 170, 255));
    panelHalf(cr, 320, "2P", rgb8(255, 140, 50));
    return c.toPicture(rgb8(20, 16, 34));
}

// --- menu pictures ---

void duskScene(cairo_t* cr) {
    // Shared backdrop of the title, options and selection pictures, sized for a 640 x 480 canvas.
    // It covers every pixel, so it has to be drawn first.
    sky(cr, 640, 480);
    clouds(cr, 640, 40, 260, 10, 7);
    ridge(cr, 640, 330, {{2, 16}, {5, 9}}, 480, rgb8(110, 70, 140), rgb8(70, 46, 100), 0.4);
    ridge(cr, 640, 380, {{1, 14}, {4, 8}}, 480, rgb8(70, 90, 70), rgb8(30, 40, 40), 1.3);
}

Picture title() {
    Canvas c(640, 480);
    cairo_t* cr = c.cr();
    duskScene(cr);
    // logo with a chrome gradient and heavy outline
    outlinedText(cr, "VARNAK", 320, 120, 120, rgb8(255, 255, 255), rgb8(60, 160, 255), Ink, 12, 600, 150);
    outlinedText(cr, "TWIN STRIKE OVER THE DUSK FRONTIER", 320, 205, 18, rgb8(255, 240, 200), rgb8(255, 160, 60), Ink, 4);
    // menu plate to the right of the cursor strip
    roundedRect(cr, 222, 240, 250, 190, 10);
    setColour(cr, rgb8(20, 14, 40), 0.55);
    cairo_fill(cr);
    const char* words[4] = {"1 PLAYER", "2 PLAYERS", "OPTIONS", "QUIT"};
    for (int k = 0; k < 4; ++k) {
        // Rows are 47 apart, with the words placed at rows 264, 311, 358 and 405.
        const double top = 248 + 47 * k;
        cairo_save(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        // Text extents depend on the current font, so this size must equal the one passed to
        // outlinedText below. The surrounding save and restore keep the font choice from leaking
        // into later drawing.
        cairo_set_font_size(cr, 28);
        cairo_text_extents_t e;
        cairo_text_extents(cr, words[k], &e);
        cairo_restore(cr);
        // Turns a common left edge at 236 into a centre for each word: one 100 pixels wide gets x
        // = 286. Passing a fixed x would centre the words under each other instead.
        outlinedText(cr, words[k], 232 + e.width / 2 + 4, top + 16, 28, rgb8(255, 255, 230), rgb8(255, 180, 60), Ink, 5);
    }
    plainText(cr, "(C) VARNAK PROJECT", 500, 470, 11, rgb8(255, 230, 210), false);
    return c.toPicture(SkyTop);
}

Picture loading() {
    Canvas c(250, 300);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 250, 300);
    linearFill(cr, 0, 0, 0, 300, {{0, rgb8(20, 14, 50)}, {1, rgb8(70, 30, 80)}});
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        // Radii run 40, 62, 84, 106, 128 while the opacity falls from 0.35 to 0.11. The last ring
        // is wider than the canvas and is cut off at both sides.
        ellipse(cr, 125, 130, 40 + i * 22, 40 + i * 22);
        setColour(cr, rgb8(120, 100, 220), 0.35 - i * 0.06);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    // Translating before scaling puts the ship's origin at the centre of the rings and enlarges it
    // around that point. In the other order the offset would be scaled too.
    cairo_translate(cr, 125, 130);
    cairo_scale(cr, 1.3, 1.3);
    drawPlayerShip(cr, 0, 20);
    cairo_restore(cr);
    outlinedText(cr, "NOW LOADING", 125, 240, 26, rgb8(255, 255, 255), rgb8(120, 200, 255), Ink, 5, 236);
    for (int i = 0; i < 5; ++i) {
        roundedRect(cr, 70 + i * 24, 266, 16, 8, 3);
        // Dividing by 4.0 blends in even steps from blue at the first block to orange at the
        // fifth; integer division would leave the first four all blue.
        setColour(cr, mix(rgb8(80, 200, 255), rgb8(255, 200, 80), i / 4.0));
        cairo_fill(cr);
    }
    return c.toPicture(rgb8(20, 14, 50));
}

void textLines(cairo_t* cr, double x, double y, double step, double size, const std::vector<std::string>& lines, Rgb colour) {
    // Line i sits step * i below y, so five lines from 146 with step 26 end at 250. An empty list
    // draws nothing.
    for (size_t i = 0; i < lines.size(); ++i) plainText(cr, lines[i], x, y + step * double(i), size, colour, false);
}

Picture options() {
    Canvas c(640, 480);
    cairo_t* cr = c.cr();
    duskScene(cr);
    roundedRect(cr, 20, 20, 600, 440, 12);
    setColour(cr, rgb8(14, 10, 34), 0.78);
    cairo_fill(cr);
    outlinedText(cr, "CONTROLS", 320, 56, 40, rgb8(255, 255, 255), rgb8(255, 170, 60), Ink, 6);
    outlinedText(cr, "PLAYER 1", 170, 110, 24, rgb8(230, 245, 255), rgb8(80, 170, 255), Ink, 4);
    outlinedText(cr, "PLAYER 2", 470, 110, 24, rgb8(255, 240, 220), rgb8(255, 140, 50), Ink, 4);
    const Rgb text = rgb8(240, 235, 255);
    // Both players' lists share the start row, the step and the order of actions, so the same
    // action lines up across the columns. A line added to one needs a partner in the other.
    textLines(cr, 60, 146, 26, 17, {"Move:  arrow keys", "Shot:  V", "  (hold off to charge a burst)", "Dash:  B", "Bomb:  N"}, text);
    textLines(cr, 360, 146, 26, 17, {"Move:  W A S D", "Shot:  Z", "  (hold off to charge a burst)", "Dash:  X", "Bomb:  C"}, text);
    outlinedText(cr, "JOYSTICK", 320, 296, 20, rgb8(255, 255, 255), rgb8(160, 230, 160), Ink, 4);
    textLines(cr, 130, 326, 24, 16, {"Button 1 shot    Button 2 dash    Button 3 bomb", "Button 9 or 10 pause / confirm"}, text);
    textLines(cr, 100, 386, 22, 15, {"Enter or Space confirm    Esc pause    F10 quit", "F1 / F2 / F3: 60 / 30 / 15 frames per second"}, rgb8(210, 200, 240));
    outlinedText(cr, "PRESS V TO RETURN", 320, 445, 20, rgb8(255, 255, 200), rgb8(255, 190, 60), Ink, 4);
    return c.toPicture(SkyTop);
}

// What a ship is good at, for a player choosing: a role, a few words, and
// three meters out of five.
struct ShipPitch {
    const char* name;
    const char* role;
    // Drawn 28 rows apart from row 286, so three lines end at 342. A fourth would land at 370, on
    // top of the first meter at 378.
    std::vector<std::string> lines;
    // Counts of lit cells. Meter only compares against them: 0 or less leaves all five cells dim,
    // and more than 5 lights just the five.
    int speed, firepower, dashes;
};

void meter(cairo_t* cr, double x, double y, const char* label, int filled, Rgb colour) {
    plainText(cr, label, x, y, 14, rgb8(210, 200, 240));
    for (int i = 0; i < 5; ++i) {
        // Cells are 22 wide with gaps of 4, and the last ends at x + 238. Called with x0 + 44,
        // that is x0 + 282, still inside the panel's right edge at x0 + 300.
        roundedRect(cr, x + 112 + i * 26, y - 11, 22, 12, 3);
        setColour(cr, i < filled ? colour : rgb8(60, 52, 100));
        cairo_fill(cr);
    }
}

// The panel fills the frame the highlights draw around (x0 + 20, 60,
// 280 x 390) from top to bottom: name, ship, role, words, meters.
void shipPanel(cairo_t* cr, double x0, int ship, const ShipPitch& pitch, Rgb colour) {
    roundedRect(cr, x0 + 20, 60, 280, 390, 14);
    linearFill(cr, 0, 60, 0, 450, {{0, rgb8(30, 24, 70)}, {1, rgb8(12, 10, 30)}});
    cairo_fill(cr);
    outlinedText(cr, pitch.name, x0 + 160, 100, 34, mix(colour, rgb8(255, 255, 255), 0.6), colour, Ink, 6, 250);
    cairo_save(cr);
    // Moves the origin to the panel's centre line before doubling the scale, so the ship grows
    // around that point. The restore is needed because the text that follows uses unscaled
    // coordinates.
    cairo_translate(cr, x0 + 160, 172);
    cairo_scale(cr, 2.0, 2.0);
    drawPlayerShip(cr, ship, 25);
    cairo_restore(cr);
    outlinedText(cr, pitch.role, x0 + 160, 238, 20, rgb8(255, 255, 255), mix(colour, rgb8(255, 255, 255), 0.3), Ink, 4, 250);
    cairo_rectangle(cr, x0 + 50, 256, 220, 2);
    setColour(cr, colour, 0.7);
    cairo_fill(cr);
    for (size_t i = 0; i < pitch.lines.size(); ++i)
        plainText(cr, pitch.lines[i], x0 + 44, 286 + 28 * double(i), 17, rgb8(240, 235, 255), false);
    meter(cr, x0 + 44, 378, "SPEED", pitch.speed, colour);
    meter(cr, x0 + 44, 404, "FIREPOWER", pitch.firepower, colour);
    meter(cr, x0 + 44, 430, "DASHES", pitch.dashes, colour);
}

Picture selectPicture() {
    Canvas c(640, 480);
    cairo_t* cr = c.cr();
    duskScene(cr);
    outlinedText(cr, "SELECT YOUR SHIP", 320, 32, 30, rgb8(255, 255, 255), rgb8(255, 170, 60), Ink, 5);
    // Kestrel: two guns and a cheaper dash, but slower; Talon: the fastest
    // ship and trigger, one gun, a dearer dash.
    shipPanel(cr, 0, 0,
              {"KESTREL", "HEAVY GUNS", {"Two cannons, a wide hail", "Steady and easy to steer", "Dashes more often"}, 3, 5, 4},
              rgb8(80, 170, 255));
    // The offsets 0 and 320 are also the ones selectionHighlight uses; move a panel and its frame
    // must move with it.
    shipPanel(cr, 320, 1,
              {"TALON", "SWIFT STRIKER", {"One gun, quickest trigger", "Fastest ship for dodging", "Fewer dashes: time them"}, 5, 3, 3},
              rgb8(255, 140, 50));
    return c.toPicture(SkyTop);
}

void highlight(cairo_t* cr, double x0, const char* tag, Rgb colour) {
    // The coloured line is 6 wide and centred 6 pixels outside the panel, so its inner edge is at
    // x0 + 17. The white line starts at x0 + 19, which leaves a narrow gap between the two.
    roundedRect(cr, x0 + 14, 54, 292, 402, 16);
    cairo_set_line_width(cr, 6);
    setColour(cr, colour);
    cairo_stroke(cr);
    roundedRect(cr, x0 + 20, 60, 280, 390, 14);
    cairo_set_line_width(cr, 2);
    setColour(cr, rgb8(255, 255, 255));
    cairo_stroke(cr);
    // The tag plate is drawn last so that it covers the frame where they cross. Its middle is (x0
    // + 275, 60), the point given to the text.
    roundedRect(cr, x0 + 240, 40, 70, 40, 10);
    setColour(cr, colour);
    cairo_fill(cr);
    outlinedText(cr, tag, x0 + 275, 60, 26, rgb8(255, 255, 255), mix(colour, rgb8(255, 255, 255), 0.4), Ink, 4);
}

Picture selectionHighlight(bool first) {
    Canvas c(640, 480);
    cairo_t* cr = c.cr();
    const Rgb p1 = rgb8(90, 200, 255), p2 = rgb8(255, 120, 60);
    // Label and colour switch together, so 1P stays blue and 2P orange on either side. With first
    // true 1P is on the left; with false it is on the right.
    highlight(cr, 0, first ? "1P" : "2P", first ? p1 : p2);
    highlight(cr, 320, first ? "2P" : "1P", first ? p2 : p1);
    return c.toKeyedPicture(FrameStyle{128, {0.1, 0.08, 0.2}});
}

Picture cursor() {
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    // An arrowhead pointing right, with its tip at (30, 16) and a notch in the back at (11, 16).
    polygon(cr, {{30, 16}, {6, 3}, {11, 16}, {6, 29}});
    linearFill(cr, 0, 3, 0, 29, {{0, rgb8(255, 255, 220)}, {0.5, rgb8(255, 190, 40)}, {1, rgb8(220, 90, 20)}});
    cairo_fill_preserve(cr);
    setColour(cr, Ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return c.toKeyedPicture(FrameStyle{128, {0.07, 0.05, 0.13}});
}

Picture numbers() {
    Canvas c(176, 62);
    cairo_t* cr = c.cr();
    // Left edges of the digit cells. The spacing varies from 16 to 19, so a digit has to be found
    // through these offsets and not by multiplying a fixed width.
    const int cells[10] = {0, 16, 34, 52, 70, 88, 105, 122, 141, 160};
    // Zero comes last, so digit d is in cell (d + 9) % 10: 1 is in cell 0 and 0 is in cell 9.
    const char* glyphs = "1234567890";
    for (int i = 0; i < 10; ++i)
        outlinedText(cr, std::string(1, glyphs[i]), cells[i] + 7, 13.5, 22, rgb8(255, 255, 255), rgb8(160, 210, 255), Ink, 3, 12, 23);
    // Everything after this edits finished pixels and not the canvas, so the conversion has to
    // come first.
    Picture pic = c.toKeyedPicture(FrameStyle{128, {0.07, 0.05, 0.13}});
    // row 0 stays transparent; ink only in columns 1..13 of each cell
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 176; ++x) {
            // A column keeps its pixels if it falls in the ink range of some cell. Cell 34 keeps
            // columns 35 to 47; column 48 is reset to the key colour, which trims outlines that
            // spill towards the next digit.
            bool inInk = false;
            for (int cell : cells) inInk = inInk || (x >= cell + 1 && x <= cell + 13);
            if (y == 0 || !inInk) pic.set(x, y, KeyGreen);
        }
    auto bar = [&](int top, Rgb colour) {
        for (int y = top; y < top + 12; ++y)
            for (int x = 0; x < 176; ++x) {
                // The first and last rows are half bright and act as an edge. Between them
                // brightness peaks at 0.965 in rows 4 and 5 and falls to 0.615 in row 10, which
                // makes the bar look rounded.
                const double shade = (y == top || y == top + 11) ? 0.5 : 1.0 - std::abs(y - top - 4.5) * 0.07;
                const Rgb c2 = scaled(colour, shade);
                // Channels are fractions from 0 to 1. Shade never exceeds 1, so each product fits
                // in 8 bits and cannot spill into the neighbouring channel.
                pic.set(x, y, pictureSafe(uint32_t(c2.r * 255) << 16 | uint32_t(c2.g * 255) << 8 | uint32_t(c2.b * 255)));
            }
    };
    // Three bars of 12 rows follow the 26 digit rows and end exactly at the canvas height of 62.
    bar(26, rgb8(60, 220, 250));
    bar(38, rgb8(255, 240, 70));
    bar(50, rgb8(70, 80, 110));
    return pic;
}

Picture ending() {
    Canvas c(640, 480);
    cairo_t* cr = c.cr();
    sky(cr, 640, 480);
    // Does not use duskScene because the sun has to go between the sky and the clouds. The ridges
    // drawn later hide its lower part, which makes it look as if it is setting.
    ellipse(cr, 320, 330, 90, 90);
    radialFill(cr, 320, 330, 90, {{0, rgb8(255, 250, 220)}, {0.6, rgb8(255, 200, 110)}, {1, rgb8(255, 140, 80)}});
    cairo_fill(cr);
    clouds(cr, 640, 60, 280, 10, 99);
    ridge(cr, 640, 360, {{2, 18}, {5, 8}}, 480, rgb8(90, 60, 120), rgb8(50, 30, 80), 0.9);
    ridge(cr, 640, 410, {{1, 10}, {3, 7}}, 480, rgb8(50, 70, 50), rgb8(20, 30, 30), 0.1);
    for (int s = 0; s < 2; ++s) {
        cairo_save(cr);
        // Places ship 0 at (250, 250) and ship 1 at (400, 220), so the second flies ahead and a
        // little higher.
        cairo_translate(cr, 250 + s * 150, 250 - s * 30);
        cairo_scale(cr, 0.9, 0.9);
        drawPlayerShip(cr, s, 10 + s * 10);
        cairo_restore(cr);
    }
    outlinedText(cr, "MISSION COMPLETE", 320, 90, 56, rgb8(255, 255, 255), rgb8(255, 170, 40), Ink, 8, 600);
    outlinedText(cr, "THE DUSK FRONTIER IS FREE", 320, 150, 22, rgb8(240, 240, 255), rgb8(140, 190, 255), Ink, 4);
    outlinedText(cr, "PRESS ESC", 320, 450, 24, rgb8(255, 255, 210), rgb8(255, 200, 80), Ink, 4);
    return c.toPicture(SkyTop);
}

}  // namespace

std::vector<std::pair<std::string, Picture>> menuPictures() {
    // The names and their order match pictureNames in Rules.cpp; keep the two lists in step.
    // Nothing is cached, so each call draws all nine pictures again.
    return {{"cg\\loading.bmp", loading()},       {"cg\\title.bmp", title()},
            {"cg\\Option.bmp", options()},        {"cg\\Select.bmp", selectPicture()},
            {"cg\\Sel1.bmp", selectionHighlight(true)}, {"cg\\Sel2.bmp", selectionHighlight(false)},
            {"cg\\Cursor.bmp", cursor()},         {"cg\\Number.bmp", numbers()},
            {"cg\\clear.bmp", ending()}};
}

std::vector<std::pair<std::string, Picture>> stagePictures() {
    // The first and last pictures are opaque, while the near and front layers are keyed so that
    // what lies behind can show through.
    return {{"cg\\bg_layers.bmp", farAndMiddle()},
            {"cg\\bg_near.bmp", nearLayer()},
            {"cg\\bg_front.bmp", frontStrip()},
            {"cg\\panel.bmp", statusPanel()}};
}

}  // namespace content
