/*
 * Holds the sprite blitters, their stretching forms and the row blends to plain per-channel
 * formulas. A grid is encoded into a frame, the member under test draws it on one copy of a random
 * screen, and a slow reference loop draws the grid on another copy. The whole screens are then
 * compared, so a stray write fails as surely as a wrong colour. Tables of cases pair each member
 * with its formula and its drawing limits. The row blends skip the frames and are compared with
 * their plain or pair forms on bare pixel rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "SpriteFixtures.h"
#include "display/AlphaBlend.h"
#include "display/ScreenTables.h"
#include "sprites/Blitters.h"

namespace {

// The formulas, channel by channel, written apart from the blitters.
struct Channels {
    uint32_t r, g, b;
};
// Red in 5-6-5 needs no mask, since shifting a 16-bit value by 11 leaves five bits. In 5-5-5 the
// mask drops bit 15, so 0xFFFF and 0x7FFF both split into 31, 31, 31.
Channels split(uint16_t p, bool is555) {
    return is555 ? Channels{uint32_t(p >> 10) & 31, uint32_t(p >> 5) & 31, uint32_t(p) & 31}
                 : Channels{uint32_t(p >> 11), uint32_t(p >> 5) & 63, uint32_t(p) & 31};
}
// Nothing is masked here, so each channel must already fit its field; a red or blue of 32 would
// spill into the neighbouring bits or out of the word.
uint16_t join(Channels c, bool is555) {
    return is555 ? uint16_t(c.r << 10 | c.g << 5 | c.b) : uint16_t(c.r << 11 | c.g << 5 | c.b);
}
// Passes f the two values of one channel and that channel's maximum, which is 63 for green in
// 5-6-5 and 31 otherwise. The result of f must stay within that maximum, because join doesn't
// clamp.
template <class F>
uint16_t perChannel(uint16_t d, uint16_t s, bool is555, F f) {
    const Channels a = split(d, is555), b = split(s, is555);
    const uint32_t gmax = is555 ? 31 : 63;
    return join({f(a.r, b.r, 31u), f(a.g, b.g, gmax), f(a.b, b.b, 31u)}, is555);
}
// Each side is halved before the sum, so both lose their lowest bit: 1 with 1 gives 0, and 31 with
// 31 gives 30. The sum can't exceed the channel.
uint16_t refHalf(uint16_t d, uint16_t s, bool is555) {
    return perChannel(d, s, is555, [](uint32_t a, uint32_t b, uint32_t) { return a / 2 + b / 2; });
}
// Adds to the brighter value a share of the room left above it, rounded down. For 16 and 16 out of
// 31 that is 16 + 15 * 16 / 31 = 16 + 7 = 23. A zero leaves the other value as it is, and a full
// channel stays full.
uint16_t refScreen(uint16_t d, uint16_t s, bool is555) {
    return perChannel(d, s, is555, [](uint32_t a, uint32_t b, uint32_t n) {
        const uint32_t hi = std::max(a, b), lo = std::min(a, b);
        return hi + (n - hi) * lo / n;
    });
}
// The same halving as refHalf, but between the sprite's pixel and a fixed colour; the destination
// has no part in it.
uint16_t refTint(uint16_t s, uint16_t c, bool is555) {
    return perChannel(s, c, is555, [](uint32_t a, uint32_t b, uint32_t) { return a / 2 + b / 2; });
}
// Levels count in 32nds. The two products are rounded down separately, so at level 16 a channel of
// 31 mixed with 31 gives 15 + 15 = 30. The early returns hand back the whole word, bit 15
// included, while the mixed path drops that bit in 5-5-5.
uint16_t refAlpha(uint16_t d, uint16_t s, int32_t l, bool is555) {
    if (l > 32) return s;
    if (l <= 0) return d;
    return perChannel(d, s, is555, [l](uint32_t a, uint32_t b, uint32_t) {
        return a * uint32_t(32 - l) / 32 + b * uint32_t(l) / 32;
    });
}

class Blitters : public ::testing::Test {
protected:
    // Run before each test, so no test relies on another having built the tables.
    void SetUp() override { buildScreenTables(); }
};

// The seed alone decides the contents, so a failing screen can be made again. All 16 bits are
// random, which puts bit 15 into 5-5-5 destinations too.
Screen randomScreen(uint32_t seed) {
    Screen s;
    std::mt19937 rng(seed);
    for (auto& p : s.pixels) p = uint16_t(rng());
    return s;
}

using PixelRef = std::function<uint16_t(uint16_t d, uint16_t s)>;
using RunMember = std::function<void(int32_t, int32_t, const SpriteFrame&, uint16_t*, int32_t)>;

// One member under test with its formula. The limits are kept per case because the members differ
// in the last column and row: some draw nothing there, others still draw what fits.
struct RunCase {
    const char* name;
    RunMember draw;
    PixelRef ref;
    int32_t boundX, boundY;  // nothing drawn at left >= boundX or top >= boundY
};

// What a run member must leave: every opaque cell inside the screen mixed
// by the formula, nothing else touched.
void referenceRun(Screen& s, const Grid& g, int32_t left, int32_t top, const RunCase& c) {
    // This test looks at the sprite's corner, not at its pixels. With a boundX of 639, a sprite at
    // left 639 is skipped although its first column would lie on the screen; with 640 that column
    // is drawn.
    if (left >= c.boundX || top >= c.boundY) return;
    for (int32_t y = 0; y < g.height; ++y)
        for (int32_t x = 0; x < g.width; ++x) {
            const int32_t X = left + x, Y = top + y;
            if (g.at(x, y) == Clear || X < 0 || X >= 640 || Y < 0 || Y >= 480) continue;
            // Each cell maps to its own screen pixel, so the destination read here is still the
            // original background and no pixel is mixed twice.
            s.at(X, Y) = c.ref(s.at(X, Y), uint16_t(g.at(x, y)));
        }
}

// Fill, tint and alpha take one more argument than RunMember allows, so lambdas bind it. They
// capture by value because the returned cases outlive the local colour. The 5-5-5 tint uses
// 0x25C3, which is 0xA5C3 with bit 15 cleared.
std::vector<RunCase> runCases() {
    const uint16_t colour = 0xA5C3;
    return {
        {"blitCopy", blitCopy, [](uint16_t, uint16_t s) { return s; }, 639, 479},
        {"blitHalf565", blitHalf565, [](uint16_t d, uint16_t s) { return refHalf(d, s, false); }, 639, 479},
        {"blitHalf555", blitHalf555, [](uint16_t d, uint16_t s) { return refHalf(d, s, true); }, 639, 479},
        {"blitHalfMmx565", blitHalfMmx565, [](uint16_t d, uint16_t s) { return refHalf(d, s, false); }, 639, 480},
        {"blitHalfMmx555", blitHalfMmx555, [](uint16_t d, uint16_t s) { return refHalf(d, s, true); }, 639, 480},
        {"blitScreen565", blitScreen565, [](uint16_t d, uint16_t s) { return refScreen(d, s, false); }, 639, 480},
        {"blitScreen555", blitScreen555, [](uint16_t d, uint16_t s) { return refScreen(d, s, true); }, 639, 480},
        {"blitFill",
         [=](int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch) { blitFill(l, t, f, p, pitch, colour); },
         [=](uint16_t, uint16_t) { return colour; }, 639, 479},
        {"blitTint565",
         [=](int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch) { blitTint565(l, t, f, p, pitch, colour); },
         [=](uint16_t, uint16_t s) { return refTint(s, colour, false); }, 640, 480},
        {"blitTint555",
         [=](int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch) { blitTint555(l, t, f, p, pitch, 0x25C3); },
         [=](uint16_t, uint16_t s) { return refTint(s, 0x25C3, true); }, 639, 479},
        {"blitAlpha565 level 11",
         [](int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch) { blitAlpha565(l, t, f, p, pitch, 11); },
         [](uint16_t d, uint16_t s) { return refAlpha(d, s, 11, false); }, 639, 479},
        {"blitAlpha555 level 27",
         [](int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch) { blitAlpha555(l, t, f, p, pitch, 27); },
         [](uint16_t d, uint16_t s) { return refAlpha(d, s, 27, true); }, 639, 479},
        {"blitAlpha565 level 40 copies",
         [](int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch) { blitAlpha565(l, t, f, p, pitch, 40); },
         [](uint16_t, uint16_t s) { return s; }, 639, 479},
        {"blitAlpha555 level 0 leaves",
         [](int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch) { blitAlpha555(l, t, f, p, pitch, 0); },
         [](uint16_t d, uint16_t) { return d; }, 639, 479},
    };
}

struct Position {
    const char* name;
    int32_t left, top;
};
// The names and numbers assume a sprite of 20 x 12. Left 620 ends exactly at 640, left -20 and top
// -12 end just before the screen, and top 470 loses the last two of its rows. The entries at 639,
// 640, 479 and 480 sit on the limits where the members differ.
const Position positions[] = {
    {"inside", 100, 200},
    {"left -5 loses five columns", -5, 10},
    {"left 630 shows columns 630-639", 630, 20},
    {"top -3 starts with the fourth row", 100, -3},
    {"left + width exactly 640", 620, 30},
    {"clipped horizontally with its top row at row 0", -3, 0},
    {"bottom rows cut at 480", 300, 470},
    {"left 639", 639, 5},
    {"left 640", 640, 5},
    {"top 479", 5, 479},
    {"top 480", 5, 480},
    {"wholly left", -20, 5},
    {"wholly above", 5, -12},
    {"far outside", -5000, 9000},
};

// Every run member at every position against the formulas.
void expectRunMembers(const Grid& g, const std::vector<Position>& at) {
    // One frame serves all cases, as the members take it by const reference. A mismatch ends this
    // helper but not the calling test, which goes on to its next call.
    const auto frame = frameOf(g);
    for (const RunCase& c : runCases())
        for (const Position& p : at) {
            SCOPED_TRACE(std::string(c.name) + " at " + p.name);
            // Both screens start from the same random pixels, so any difference afterwards comes
            // from the member or the reference.
            Screen got = randomScreen(3), want = got;
            c.draw(p.left, p.top, *frame, got.data(), 640);
            referenceRun(want, g, p.left, p.top, c);
            ASSERT_TRUE(got.pixels == want.pixels);
        }
}

TEST_F(Blitters, RunMembersFollowTheirFormulasAndClipping) {
    // The size has to stay 20 x 12 for the position names to hold.
    expectRunMembers(patternGrid(20, 12, 7), std::vector<Position>(std::begin(positions), std::end(positions)));
}

TEST_F(Blitters, LongRunsTakeTheVectorPathsWithTheSameResults) {
    // Opaque rows of every length up to 40: vector bodies and tails.
    Grid g = makeGrid(40, 40);
    std::mt19937 rng(9);
    // Row y gets y + 1 opaque cells from the left, so the run lengths go from 1 to 40. Masking to
    // 16 bits keeps a random value from equalling Clear.
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x <= y; ++x) g.at(x, y) = rng() & 0xFFFF;
    // At left -13 the rows of up to 13 cells vanish and longer ones start inside their run. At
    // left 611 there is room for 29 columns, so the rows longer than that are cut in mid-run.
    expectRunMembers(g, {{"inside", 50, 60}, {"cut left", -13, 0}, {"cut right", 611, 5}});
}

// Random sprites of runs of random lengths (blank rows, rows without
// trailing transparency, runs of one pixel and of hundreds) at random
// positions on and across every edge: each run member still follows its
// formula and its clipping.
TEST_F(Blitters, RandomSpritesAtRandomPositionsFollowTheFormulas) {
    std::mt19937 rng(77);
    for (int32_t trial = 0; trial < 12; ++trial) {
        const int32_t w = 1 + int32_t(rng() % 300), h = 1 + int32_t(rng() % 60);
        Grid g = makeGrid(w, h);
        for (int32_t y = 0; y < h; ++y) {
            // The row stays as makeGrid filled it, fully transparent, which encodes as a blank
            // row.
            if (rng() % 6 == 0) continue;
            bool opaque = rng() % 2 == 0;
            for (int32_t x = 0; x < w;) {
                // Half of the lengths are limited to 8 and the others to the sprite's width, so
                // short and long runs mix. A length may pass the row's end, hence the minimum with
                // w below.
                const int32_t len = 1 + int32_t(rng() % uint32_t(rng() % 2 ? 8 : w));
                for (int32_t k = x; k < std::min(w, x + len); ++k)
                    if (opaque) g.at(k, y) = rng() & 0xFFFF;
                x += len;
                // Alternating keeps two neighbouring stretches from merging into one longer run.
                opaque = !opaque;
            }
        }
        std::vector<Position> at;
        // Left ranges from -w to 639 + w, and top likewise with h. For a width of 300 that is -300
        // to 939, so sprites land wholly outside on either side as well as across the edges.
        for (int32_t k = 0; k < 6; ++k)
            at.push_back({"random", int32_t(rng() % uint32_t(640 + 2 * w)) - w, int32_t(rng() % uint32_t(480 + 2 * h)) - h});
        SCOPED_TRACE("sprite " + std::to_string(w) + " x " + std::to_string(h));
        expectRunMembers(g, at);
    }
}

TEST_F(Blitters, ScreenBlendOfEveryChannelPair) {
    // Destination row y and sprite column x carry channel values y and x
    // (red and blue modulo 32): every pair of every channel meets once.
    for (bool is555 : {false, true}) {
        // Green sets the size of the grid: 64 values in 5-6-5, 32 in 5-5-5. The five-bit channels
        // are masked with 31 below because join would let larger values run into the next field.
        const int32_t n = is555 ? 32 : 64;
        Grid g = makeGrid(n, n);
        for (int32_t y = 0; y < n; ++y)
            for (int32_t x = 0; x < n; ++x) g.at(x, y) = join({uint32_t(x) & 31, uint32_t(x), uint32_t(x) & 31}, is555);
        const auto frame = frameOf(g);
        Screen s;
        for (int32_t y = 0; y < n; ++y)
            for (int32_t x = 0; x < n; ++x) s.at(x, y) = join({uint32_t(y) & 31, uint32_t(y), uint32_t(y) & 31}, is555);
        // The blend overwrites its destination, so the formula needs the values saved from before
        // the draw.
        const Screen before = s;
        (is555 ? blitScreen555 : blitScreen565)(0, 0, *frame, s.data(), 640);
        for (int32_t y = 0; y < n; ++y)
            for (int32_t x = 0; x < n; ++x)
                ASSERT_EQ(s.at(x, y), refScreen(before.pixels[size_t(y) * 640 + size_t(x)], uint16_t(g.at(x, y)), is555))
                    << x << ", " << y << (is555 ? " 5-5-5" : " 5-6-5");
    }
}

// The buffer's rows are 700 pixels apart, unlike the 640 used elsewhere. Drawn at (-2, 1), the
// sprite loses its first two columns, and cell (2, 0) lands at index 700; a fixed row length of
// 640 would put it at 640.
TEST_F(Blitters, ThePitchIsHonoured) {
    const Grid g = patternGrid(9, 5, 2);
    const auto frame = frameOf(g);
    std::vector<uint16_t> wide(700 * 480, 0);
    blitCopy(-2, 1, *frame, wide.data(), 700);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 2; x < 9; ++x)
            if (g.at(x, y) != Clear) {
                EXPECT_EQ(wide[size_t(1 + y) * 700 + size_t(x - 2)], g.at(x, y));
            }
}

// The expected words are written out as literals, so these cases check the blitters without going
// through the reference functions. Each draws a single pixel at the screen's corner.
TEST_F(Blitters, FormulaExamples) {
    struct Case {
        const char* name;
        std::function<void(const SpriteFrame&, uint16_t*)> draw;
        uint16_t d, s, expected;
    };
    // White halved with black gives channels 15, 31, 15 in 5-6-5, which is 0x7BEF, and 15, 15, 15
    // in 5-5-5, which is 0x3DEF. 0x0821 has a 1 in each channel, and halving both sides first
    // leaves 0.
    const Case cases[] = {
        {"half 565 of white and black", [](auto& f, auto* p) { blitHalf565(0, 0, f, p, 640); }, 0xFFFF, 0x0000, 0x7BEF},
        {"half 565 of 0x0821 with itself", [](auto& f, auto* p) { blitHalf565(0, 0, f, p, 640); }, 0x0821, 0x0821, 0x0000},
        {"vector half 565 of 0x0821 with itself", [](auto& f, auto* p) { blitHalfMmx565(0, 0, f, p, 640); }, 0x0821, 0x0821, 0},
        {"half 555 of white and black", [](auto& f, auto* p) { blitHalf555(0, 0, f, p, 640); }, 0x7FFF, 0x0000, 0x3DEF},
        {"screen 555 of mid greys gives 23", [](auto& f, auto* p) { blitScreen555(0, 0, f, p, 640); },
         uint16_t(16 << 10 | 16 << 5 | 16), uint16_t(16 << 10 | 16 << 5 | 16), uint16_t(23 << 10 | 23 << 5 | 23)},
        {"screen 565 with black keeps", [](auto& f, auto* p) { blitScreen565(0, 0, f, p, 640); }, 0x1234, 0x0000, 0x1234},
        {"screen 565 with white is white", [](auto& f, auto* p) { blitScreen565(0, 0, f, p, 640); }, 0x1234, 0xFFFF, 0xFFFF},
        {"alpha 32 draws the sprite", [](auto& f, auto* p) { blitAlpha565(0, 0, f, p, 640, 32); }, 0x1234, 0xABCD, 0xABCD},
        {"alpha 40 draws the sprite", [](auto& f, auto* p) { blitAlpha565(0, 0, f, p, 640, 40); }, 0x1234, 0xABCD, 0xABCD},
        {"alpha 16 halves both", [](auto& f, auto* p) { blitAlpha565(0, 0, f, p, 640, 16); }, 0xFFFF, 0x0000, 0x7BEF},
        {"tint 565 with black", [](auto& f, auto* p) { blitTint565(0, 0, f, p, 640, 0x0000); }, 0x1111, 0xFFFF, 0x7BEF},
        {"fill ignores the pixel", [](auto& f, auto* p) { blitFill(0, 0, f, p, 640, 0x0F0F); }, 0x1111, 0xFFFF, 0x0F0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A sprite value of 0x0000 is still an opaque black cell, since Clear lies above the
        // 16-bit range.
        Grid g = makeGrid(1, 1, c.s);
        const auto frame = frameOf(g);
        Screen screen;
        screen.at(0, 0) = c.d;
        c.draw(*frame, screen.data());
        EXPECT_EQ(screen.at(0, 0), c.expected);
    }
}

TEST_F(Blitters, VectorHalfBlendMatchesThePlainOneOnEveryLength) {
    std::mt19937 rng(42);
    for (bool is555 : {false, true})
        for (int32_t n = 0; n <= 131; ++n)
            for (int32_t offset = 0; offset < 3; ++offset) {
                // Three spare pixels make room for the largest start. They also surround the row,
                // so comparing the whole vectors shows a write before or after it.
                std::vector<uint16_t> src(size_t(n + 3)), a(size_t(n + 3));
                for (auto& v : src) v = uint16_t(rng());
                for (auto& v : a) v = uint16_t(rng());
                const std::vector<uint16_t> before = a;
                std::vector<uint16_t> b = a;
                halfBlendRowPlain(a.data() + offset, src.data() + 3 - offset, n, is555);
                halfBlendRowSimd(b.data() + offset, src.data() + 3 - offset, n, is555);
                ASSERT_EQ(a, b) << "length " << n << " offset " << offset << " is555 " << is555;
                // The two forms are equal by now, so checking one against the formula covers both.
                for (int32_t i = 0; i < n; ++i) {
                    const uint16_t d = before[size_t(offset + i)], s = src[size_t(3 - offset + i)];
                    // Bit 15 is not part of a 5-5-5 pixel.
                    ASSERT_EQ(a[size_t(offset + i)], refHalf(is555 ? d & 0x7FFF : d, is555 ? s & 0x7FFF : s, is555));
                }
            }
}

TEST_F(Blitters, RowBlendsMatchTheirPairFormsAndTheFormula) {
    std::mt19937 rng(7);
    // The levels reach below 0 and above 32 to include the ends of the scale as well as the mixing
    // between them.
    for (bool is555 : {false, true})
        for (int32_t level : {-3, 0, 1, 5, 16, 31, 32, 33, 70})
            for (int32_t n = 0; n <= 41; ++n) {
                // The rows hold exactly n pixels with no slack, so an access past the end leaves
                // the vector's storage. Length 0 is included.
                std::vector<uint16_t> src(static_cast<size_t>(n)), dst(static_cast<size_t>(n));
                for (auto& v : src) v = uint16_t(rng());
                for (auto& v : dst) v = uint16_t(rng());
                std::vector<uint16_t> vec = dst, pairs = dst, bright(static_cast<size_t>(n)), brightPairs(static_cast<size_t>(n));
                blendRowAlpha(vec.data(), src.data(), n, level, is555);
                blendRowAlphaPairs(pairs.data(), src.data(), n, level, is555);
                scaleRowBrightness(bright.data(), src.data(), n, level, is555);
                scaleRowBrightnessPairs(brightPairs.data(), src.data(), n, level, is555);
                ASSERT_EQ(vec, pairs) << "level " << level << " length " << n;
                ASSERT_EQ(bright, brightPairs) << "level " << level << " length " << n;
                for (int32_t i = 0; i < n; ++i) {
                    const uint16_t s = src[size_t(i)], d = dst[size_t(i)];
                    // Bit 15 is not part of a 5-5-5 pixel.
                    const uint16_t want = refAlpha(is555 ? d & 0x7FFF : d, is555 ? s & 0x7FFF : s, level, is555);
                    // Outside levels 1 to 32 the blend is compared with its pair form alone, not
                    // with the formula.
                    if (level > 0 && level <= 32) {
                        ASSERT_EQ(vec[size_t(i)], want);
                    }
                    // Scaling brightness equals blending the pixel over black: at level 16 a
                    // channel of 31 becomes 15. Levels of 0 or less must give a black row.
                    const uint16_t dark = level > 32 ? s : refAlpha(0, is555 ? s & 0x7FFF : s, std::max(level, 0), is555);
                    if (level <= 32) {
                        ASSERT_EQ(bright[size_t(i)], level <= 0 ? 0 : dark);
                    }
                }
            }
}

// Long rows at random lengths and alignments take the widest vector forms
// the processor has (and their masked or overlapping ends); they must give
// the pair forms' results bit for bit, also when the row is scaled in place.
TEST_F(Blitters, RowBlendsOfRandomLongRowsMatchTheirPairForms) {
    std::mt19937 rng(2024);
    for (int32_t trial = 0; trial < 600; ++trial) {
        const bool is555 = trial % 2 == 1;
        // Levels run from -1 to 33, one step past each end of the scale, and lengths from 0 to
        // 699.
        const int32_t n = int32_t(rng() % 700), level = int32_t(rng() % 35) - 1;
        // The two starts are drawn separately from 0 to 15, so source and destination rarely share
        // an alignment. The 16 extra pixels in each buffer hold the largest start, and the whole
        // buffers are compared to catch writes outside the row.
        const size_t offset = rng() % 16, srcOffset = rng() % 16;
        std::vector<uint16_t> src(size_t(n) + 16), dst(size_t(n) + 16);
        for (auto& v : src) v = uint16_t(rng());
        for (auto& v : dst) v = uint16_t(rng());
        SCOPED_TRACE("length " + std::to_string(n) + " level " + std::to_string(level));
        std::vector<uint16_t> vec = dst, pairs = dst;
        blendRowAlpha(vec.data() + offset, src.data() + srcOffset, n, level, is555);
        blendRowAlphaPairs(pairs.data() + offset, src.data() + srcOffset, n, level, is555);
        ASSERT_EQ(vec, pairs);
        // Both copies are restored, so that each comparison starts from equal buffers and doesn't
        // build on the previous result.
        vec = dst;
        pairs = dst;
        scaleRowBrightness(vec.data() + offset, src.data() + srcOffset, n, level, is555);
        scaleRowBrightnessPairs(pairs.data() + offset, src.data() + srcOffset, n, level, is555);
        ASSERT_EQ(vec, pairs);
        vec = dst;
        pairs = dst;
        // Source and destination are the same row here, so a form that reads a pixel again after
        // writing it would scale it twice.
        scaleRowBrightness(vec.data() + offset, vec.data() + offset, n, level, is555);
        scaleRowBrightnessPairs(pairs.data() + offset, pairs.data() + offset, n, level, is555);
        ASSERT_EQ(vec, pairs);
    }
}

using StretchMember = std::function<void(int32_t, int32_t, const SpriteFrame&, uint16_t*, int32_t, int32_t, int32_t)>;
// Like RunCase, with the target size added to the call. Here a flag is enough for the limits: a
// member either has both or clips purely by pixel.
struct StretchCase {
    const char* name;
    StretchMember draw;
    PixelRef ref;
    bool bounded;  // left >= 639 or top >= 479 draws nothing
};

// Source cell of destination offset X: the k with floor(k t / w) <= X < floor((k + 1) t / w).
int32_t sourceOf(int32_t X, int32_t target, int32_t size) {
    // Shrinking 10 cells to 5 picks the odd ones: for X = 0, k = 0 gives 5 / 10 = 0 and fails, k =
    // 1 gives 1 and is taken. Growing 10 to 20 uses each cell twice. The 64-bit product can't
    // overflow.
    for (int32_t k = 0; k < size; ++k)
        if (int64_t(k + 1) * target / size > X) return k;
    // Not reached for X below target, because the last k gives size * target / size, which is
    // target itself.
    return size - 1;
}

void referenceStretch(Screen& s, const Grid& g, int32_t left, int32_t top, int32_t tw, int32_t th,
                      const StretchCase& c) {
    // An empty or negative target draws nothing, whatever the member.
    if (tw <= 0 || th <= 0) return;
    if (c.bounded && (left >= 639 || top >= 479)) return;
    for (int32_t Y = 0; Y < th; ++Y)
        for (int32_t X = 0; X < tw; ++X) {
            // The source cell depends on the offset within the whole target, so clipping doesn't
            // shift the sampling. With 20 columns stretched to 13 at left -5, screen column 0 is
            // offset 5 and shows source column 9.
            const uint32_t cell = g.at(sourceOf(X, tw, g.width), sourceOf(Y, th, g.height));
            const int32_t x = left + X, y = top + Y;
            if (cell == Clear || x < 0 || x >= 640 || y < 0 || y >= 480) continue;
            s.at(x, y) = c.ref(s.at(x, y), uint16_t(cell));
        }
}

TEST_F(Blitters, StretchMembersSampleNearestAndClipPerPixel) {
    const uint16_t colour = 0x5AA5;
    const StretchCase members[] = {
        {"stretchCopy", stretchCopy, [](uint16_t, uint16_t s) { return s; }, true},
        {"stretchHalf565", stretchHalf565, [](uint16_t d, uint16_t s) { return refHalf(d, s, false); }, true},
        {"stretchHalf555", stretchHalf555, [](uint16_t d, uint16_t s) { return refHalf(d, s, true); }, true},
        {"stretchScreen565", stretchScreen565, [](uint16_t d, uint16_t s) { return refScreen(d, s, false); }, false},
        {"stretchScreen555", stretchScreen555, [](uint16_t d, uint16_t s) { return refScreen(d, s, true); }, false},
        {"stretchFill",
         [=](int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, int32_t w, int32_t h) {
             stretchFill(l, t, f, p, pitch, w, h, colour);
         },
         [=](uint16_t, uint16_t) { return colour; }, true},
        {"stretchTint565",
         [=](int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, int32_t w, int32_t h) {
             stretchTint565(l, t, f, p, pitch, w, h, colour);
         },
         [=](uint16_t, uint16_t s) { return refTint(s, colour, false); }, true},
        {"stretchTint555",
         [=](int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, int32_t w, int32_t h) {
             stretchTint555(l, t, f, p, pitch, w, h, 0x2AA5);
         },
         [=](uint16_t, uint16_t s) { return refTint(s, 0x2AA5, true); }, true},
        {"stretchAlpha565 level 9",
         [](int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, int32_t w, int32_t h) {
             stretchAlpha565(l, t, f, p, pitch, w, h, 9);
         },
         [](uint16_t d, uint16_t s) { return refAlpha(d, s, 9, false); }, true},
        {"stretchAlpha555 level 40 draws the sprite",
         [](int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, int32_t w, int32_t h) {
             stretchAlpha555(l, t, f, p, pitch, w, h, 40);
         },
         [](uint16_t, uint16_t s) { return s; }, true},
        {"stretchAlpha565 level 0 draws nothing",
         [](int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, int32_t w, int32_t h) {
             stretchAlpha565(l, t, f, p, pitch, w, h, 0);
         },
         [](uint16_t d, uint16_t) { return d; }, true},
    };
    struct Target {
        int32_t left, top, width, height;
    };
    // The 20 x 12 sprite is grown, shrunk, kept at its size and reduced to one pixel, which
    // samples its last cell (19, 11). The target at left -30 with width 31 leaves one visible
    // column. Those at 639 and 479 separate bounded members from the others, and two have no area.
    const Target targets[] = {
        {100, 100, 40, 6},  {-5, -3, 13, 31},  {630, 470, 25, 25}, {200, 50, 20, 12}, {7, 9, 1, 1},
        {639, 0, 10, 10},   {0, 479, 10, 10},  {50, 50, 0, 10},    {50, 50, 10, -1},  {-30, 2, 31, 5},
    };
    const Grid g = patternGrid(20, 12, 11);
    const auto frame = frameOf(g);
    for (const StretchCase& c : members)
        for (const Target& t : targets) {
            SCOPED_TRACE(std::string(c.name) + " to " + std::to_string(t.width) + " x " + std::to_string(t.height) +
                         " at (" + std::to_string(t.left) + ", " + std::to_string(t.top) + ")");
            Screen got = randomScreen(5), want = got;
            c.draw(t.left, t.top, *frame, got.data(), 640, t.width, t.height);
            referenceStretch(want, g, t.left, t.top, t.width, t.height, c);
            ASSERT_TRUE(got.pixels == want.pixels);
        }
}

TEST_F(Blitters, StretchTenByTenToTwentyByFive) {
    Grid g = makeGrid(10, 10);
    // Each cell's value names its own position, row times 16 plus column, so a wrong sample shows
    // where it came from.
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) g.at(x, y) = uint32_t(y * 16 + x);
    const auto frame = frameOf(g);
    Screen s;
    stretchCopy(0, 0, *frame, s.data(), 640, 20, 5);
    // Halving the height picks the odd source rows and doubling the width repeats each column.
    // Pixel (7, 2) thus comes from row 5, column 3, and holds 5 * 16 + 3 = 83.
    for (int32_t Y = 0; Y < 5; ++Y)
        for (int32_t X = 0; X < 20; ++X) EXPECT_EQ(s.at(X, Y), (2 * Y + 1) * 16 + X / 2) << X << ", " << Y;
    // The pixels just right of and just below the target must keep the screen's fill value.
    EXPECT_EQ(s.at(20, 0), 0x1234);
    EXPECT_EQ(s.at(0, 5), 0x1234);
}

}  // namespace
