/*
 * Checks drawSprite by drawing small generated frames and comparing the 16-bit destination pixels
 * with boxes or whole screens worked out here. A test sets the render path and effects level,
 * builds a frame that carries both its own pixel runs and a copy pre-drawn on the sheet, then
 * calls draw, which resets the targets, makes the call and hands back the destination that path
 * writes to. The path and level live in settings_.flags, which steers drawSprite as well as the
 * choice of destination, so it has to be set before draw. Expected blends and stretches come from
 * plain reference functions that work one colour channel at a time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "SpriteTablesFixture.h"
#include "display/ScreenTables.h"
#include "platform/sprite_renderer.h"
#include "sprites/Blitters.h"
#include "sprites/DrawSprite.h"

namespace {

constexpr uint16_t Background = 0x1234;
constexpr uint16_t Key = 0x07E0;

// Opaque cells all have bit 15 set, so none equals the background or key.
Grid spriteGrid(int32_t w, int32_t h, bool holes = true) {
    Grid g = patternGrid(w, h, uint32_t(w * 131 + h));
    // With holes off, a clear cell becomes 0x8000 | 0x4321 = 0xC321, so the picture fills its
    // whole rectangle and its bounding box can be predicted from the size alone. With holes on,
    // clear cells stay clear.
    for (auto& c : g.cells)
        if (c != Clear || !holes) c = 0x8000 | ((c == Clear ? 0x4321 : c) & 0x7FFF);
    return g;
}

// Half-open rectangle: right and bottom lie one past the last pixel, so the width is right - left.
// The member-wise equality is what lets EXPECT_EQ compare two boxes.
struct Box {
    int32_t left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

// Lets the test library print a box as readable corners when a comparison fails.
std::ostream& operator<<(std::ostream& o, const Box& b) {
    return o << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

// Bounding box of the pixels that differ from the background, or no value if none do. A pixel
// drawn in the background's own colour counts as untouched. Rows must be tightly packed, since
// width also serves as the stride.
std::optional<Box> changed(const uint16_t* pixels, int32_t width, int32_t height) {
    std::optional<Box> box;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            if (pixels[size_t(y) * size_t(width) + size_t(x)] == Background) continue;
            // The first changed pixel seeds the box, because the min and max steps below need a
            // real starting value.
            if (!box) box = Box{x, y, x + 1, y + 1};
            box->left = std::min(box->left, x), box->top = std::min(box->top, y);
            box->right = std::max(box->right, x + 1), box->bottom = std::max(box->bottom, y + 1);
        }
    return box;
}

class DrawSprite : public SpriteDrawTargets {
protected:
    void SetUp() override {
        // The base tables come first, then the screen tables, then the targets in 5-6-5. TearDown
        // undoes this in reverse, releasing the targets before the base cleans up.
        SpriteTables::SetUp();
        buildScreenTables();
        prepare(false);
    }
    void TearDown() override {
        releaseDrawTargets();
        SpriteTables::TearDown();
    }
    void prepare(bool is555) {
        // Releasing first allows a second call in the middle of a test, which is how the 5-5-5
        // test switches over after SetUp has already made 5-6-5 targets. The layout is chosen
        // before the new targets are made.
        releaseDrawTargets();
        useLayout(is555);
        makeDrawTargets();
    }
    // A frame of the grid, also pre-drawn into the sheet at (x, y).
    std::unique_ptr<SpriteFrame> frame(const Grid& g, int32_t x = 8, int32_t y = 8) {
        // The frame can be drawn from its own runs by the software path and from the sheet by the
        // others. All frames land at (8, 8) by default, so a later frame overwrites the sheet copy
        // of an earlier one; finish drawing a frame before building the next.
        auto f = frameOf(g);
        platform::LockedRect lock;
        sheet_->lock(lock);
        // The pitch is halved because it counts bytes, while the copy steps in 16-bit pixels.
        blitCopyInto(x, y, *f, lock.pixels, lock.pitch / 2, sheet_->width(), sheet_->height());
        sheet_->unlock();
        // The frame gets a plain pointer and sheet_ keeps ownership, so the frame must not be
        // drawn after the sheet is released.
        f->surface = sheet_.get();
        f->sourceRect = std::make_unique<platform::Rect>(platform::Rect{x, y, x + g.width, y + g.height});
        return f;
    }
    // Replaces the whole flag word, so nothing of an earlier mode survives. The render path sits
    // in the top four bits, which draw masks out again.
    void mode(uint16_t render, uint16_t fx) { settings_.flags = uint16_t(render | fx | MmxOn); }
    // Every target back to the background.
    void clear() {
        screen_.pixels.assign(640 * 480, Background);
        game.backBuffer->colorFill(nullptr, Background);
        game.workSurface->colorFill(nullptr, Background);
        context_->backBuffer(0)->colorFill(nullptr, Background);
    }
    // Draws and answers the pixels of the path's destination.
    const uint16_t* draw(float x, float y, const SpriteFrame& f, uint32_t flags, int32_t counter = 1, int32_t param = 0,
                         int32_t tw = 0, int32_t th = 0) {
        // Clearing on each call means the result shows this one draw and nothing left over from
        // the last.
        clear();
        const uint16_t render = settings_.flags & 0xF000;
        const bool software = render == RenderSoftware;
        // The context is set for the Direct3D path and nulled for the others, so a value from an
        // earlier mode cannot linger.
        game.d3dxContext = render == RenderDirect3D ? context_.get() : nullptr;
        // The software path gets a buffer and a pitch of 640 pixels; the others get null and 0 and
        // find their own target. A result of 1 is expected even when nothing is drawn, as the
        // clipping and flicker tests use this helper too.
        EXPECT_EQ(drawSprite(x, y, &f, software ? screen_.data() : nullptr, software ? 640 : 0, flags, counter, param,
                             tw, th),
                  1);
        if (software) return screen_.data();
        if (render == RenderDirect3D) return context_->backBuffer(0)->pixels();
        // The Blt path writes to the work surface when an effects level is on and to the back
        // buffer with "No FX". The mixed path falls through to the back buffer at any level.
        if (render == RenderBlt && !(settings_.flags & FxOff)) return game.workSurface->pixels();
        return game.backBuffer->pixels();
    }
    bool drewAnything(const uint16_t* p) { return changed(p, 640, 480).has_value(); }

    Screen screen_;
};

// The software path stands first because AllPathsDrawTheSamePlainCopy takes result 0 as the
// reference for the other three.
const uint16_t allModes[] = {RenderSoftware, RenderBlt, RenderMixed, RenderDirect3D};

TEST_F(DrawSprite, AnchorsInEveryPath) {
    struct Case {
        const char* name;
        uint32_t flags;
        int32_t w, h, tw, th;
        float x, y;
        Box topLeftPaths, centrePaths;
    };
    // Positions are truncated, then moved by the anchor: 100.7 becomes 100, less half of 32 gives
    // 84, and the right side is 84 + 32 = 116. In the last row -2.9 becomes -2, so an 8 wide
    // picture ends at 6; rounding down would have made that 5.
    const Case cases[] = {
        {"centred 32 x 16 at (100.7, 50.2)", 0xC00, 32, 16, 0, 0, 100.7f, 50.2f, {84, 42, 116, 58}, {84, 42, 116, 58}},
        {"right edge, 20 wide, at x 300", 0x100, 20, 10, 0, 0, 300.0f, 100.0f, {280, 100, 300, 110}, {280, 100, 300, 110}},
        {"bottom edge", 0x200, 20, 10, 0, 0, 300.0f, 100.0f, {300, 90, 320, 100}, {300, 90, 320, 100}},
        {"top and left bits change nothing", 0xC0, 20, 10, 0, 0, 300.9f, 100.9f, {300, 100, 320, 110}, {300, 100, 320, 110}},
        {"centre takes precedence over right and bottom", 0xF00, 20, 10, 0, 0, 300.0f, 100.0f, {290, 95, 310, 105},
         {290, 95, 310, 105}},
        {"x right edge, y centre", 0x900, 16, 8, 0, 0, 50.0f, 50.0f, {34, 46, 50, 54}, {34, 46, 50, 54}},
        {"truncation toward zero", 0x00, 8, 8, 0, 0, -2.9f, 3.9f, {0, 3, 6, 11}, {0, 3, 6, 11}},
    };
    const Grid solid(makeGrid(1, 1));
    for (const Case& c : cases)
        for (uint16_t render : allModes) {
            SCOPED_TRACE(std::string(c.name) + " in mode " + std::to_string(render));
            // The Blt path runs without effects here, so its picture is read from the back buffer.
            mode(render, render == RenderBlt ? FxOff : FxPlain);
            // A picture without holes is needed, since a clear cell on an edge would shrink the
            // measured box.
            const auto f = frame(spriteGrid(c.w, c.h, false));
            const auto box = changed(draw(c.x, c.y, *f, c.flags), 640, 480);
            ASSERT_TRUE(box);
            const bool centre = render == RenderDirect3D || render == RenderMixed;
            EXPECT_EQ(*box, centre ? c.centrePaths : c.topLeftPaths);
        }
    // The centre of the Direct3D path itself.
    EXPECT_EQ(centreOf(100.7f, 50.2f, 0xC00, 32, 16).x, 100);
    EXPECT_EQ(centreOf(100.7f, 50.2f, 0xC00, 32, 16).y, 50);
    // centreOf answers the middle of the picture and not its corner: a right edge at 300 with
    // width 20 gives 300 - 10 = 290, and a left edge at 300 gives 310.
    EXPECT_EQ(centreOf(300.0f, 0.0f, 0x100, 20, 10).x, 290);
    EXPECT_EQ(centreOf(300.0f, 0.0f, 0x00, 20, 10).x, 310);
}

// Stretched codes must take half of the target size for centring, not half of the frame: 200 - 64
// / 2 = 168 and 100 - 32 = 68. Using the 16 pixel source would start the box at 192.
TEST_F(DrawSprite, ScaledCodesAnchorOnTheTargetSize) {
    for (uint16_t render : allModes) {
        SCOPED_TRACE(render);
        mode(render, render == RenderBlt ? FxOff : FxPlain);
        const auto f = frame(spriteGrid(16, 16, false));
        const auto box = changed(draw(200.0f, 100.0f, *f, 0xC10, 1, 0, 64, 64), 640, 480);
        ASSERT_TRUE(box);
        EXPECT_EQ(*box, (Box{168, 68, 232, 132}));
    }
}

TEST_F(DrawSprite, AllPathsDrawTheSamePlainCopy) {
    // Besides two spots well inside the screen, these hang over the left edge, the bottom right
    // corner and the top edge, so clipping has to agree between the paths as well.
    const struct {
        float x, y;
    } spots[] = {{100, 100}, {-7, 3}, {630, 470}, {0, -5}, {320, 240}};
    // Odd sizes put the centre paths' edges on half pixels; centred and
    // top-left anchors round the same way in every path.
    const struct {
        int32_t w, h;
    } sizes[] = {{24, 14}, {33, 31}, {5, 1}, {1, 1}, {7, 8}, {10, 3}};
    for (const auto& size : sizes) {
        sheet_->colorFill(nullptr, sheet_->colorKey());  // no texels of the last frame in this one's holes
        const auto f = frame(spriteGrid(size.w, size.h));
        for (uint32_t anchor : {0xC00u, 0x000u})
            for (const auto& s : spots) {
                SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h) + " anchor " +
                             std::to_string(anchor) + " at " + std::to_string(s.x) + ", " + std::to_string(s.y));
                std::vector<std::vector<uint16_t>> results;
                for (uint16_t render : allModes) {
                    mode(render, FxOff);
                    const uint16_t* p = draw(s.x, s.y, *f, anchor);
                    // The pixels are copied because draw returns a pointer into a live target,
                    // which a later draw clears.
                    results.emplace_back(p, p + 640 * 480);
                }
                for (size_t i = 1; i < results.size(); ++i) EXPECT_TRUE(results[i] == results[0]) << "mode " << i;
            }
    }
}

// The software path's pixel operations in 5-6-5, channel by channel, as
// the blending rules state them (d underneath, s the sprite's pixel).
struct Rgb {
    // Channels are held as int so that products such as 63 * 63 can be formed without wrapping at
    // 16 bits.
    int r, g, b;
};
// Splits 5-6-5 into red 0-31, green 0-63 and blue 0-31; 0xF81F becomes 31, 0, 31.
Rgb channels(uint16_t p) { return {p >> 11, (p >> 5) & 63, p & 31}; }
template <typename F>
uint16_t perChannel(uint16_t d, uint16_t s, F f) {
    // The function f receives the lower value, the sprite's value and the channel's maximum. Its
    // result must stay between 0 and that maximum, as a larger one would spill into the
    // neighbouring channel when packed.
    const Rgb a = channels(d), b = channels(s);
    return uint16_t(f(a.r, b.r, 31) << 11 | f(a.g, b.g, 63) << 5 | f(a.b, b.b, 31));
}
uint16_t halfOf(uint16_t d, uint16_t s) {
    // Each side is halved before the sum, so the lowest bits are lost separately: 31 over 31 gives
    // 15 + 15 = 30, and white over white comes out as 0xF7DE.
    return perChannel(d, s, [](int a, int b, int) { return a / 2 + b / 2; });
}
uint16_t screenOf(uint16_t d, uint16_t s) {
    return perChannel(d, s, [](int a, int b, int n) {
        // The brighter value moves towards the maximum in proportion to the darker one: 10 and 20
        // of 31 give 20 + 11 * 10 / 31 = 23. A channel already at its maximum stays there. Sorting
        // the two first makes the truncated result the same whichever is underneath.
        const int hi = std::max(a, b), lo = std::min(a, b);
        return hi + (n - hi) * lo / n;
    });
}
uint16_t alphaOf(uint16_t d, uint16_t s, int32_t level) {
    // Levels above 32 are taken out early because 32 - level would turn negative. In between, both
    // products are truncated on their own: at level 8, 10 under 20 gives 7 + 5 = 12. Level 32 goes
    // through the formula and yields the sprite's pixel exactly.
    if (level > 32) return s;
    if (level <= 0) return d;
    return perChannel(d, s, [&](int a, int b, int) { return a * (32 - level) / 32 + b * level / 32; });
}

using PixelOp = std::function<uint16_t(uint16_t d, uint16_t s)>;

// Source k covers floor((k + 1) t / n) - floor(k t / n) of the t
// destination places: the source index that covers place i.
int32_t coveredBy(int32_t i, int32_t n, int32_t t) {
    // With 12 source columns on 20 places, source 0 covers place 0 and source 1 covers places 1
    // and 2. For i below t the search stops at n - 1 at the latest; when shrinking, sources that
    // cover no place are stepped over.
    int32_t k = 0;
    while ((k + 1) * t / n <= i) ++k;
    return k;
}

// The screen after the grid is drawn at (left, top) as a w x h picture
// (nearest source pixel) with op on the background; no op draws nothing.
Screen drawnImage(const Grid& g, int32_t left, int32_t top, int32_t w, int32_t h, const PixelOp& op) {
    // There is no clipping here, so callers must keep the rectangle inside 640 x 480.
    Screen want;
    want.pixels.assign(640 * 480, Background);
    if (!op) return want;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t cell = g.at(coveredBy(x, g.width, w), coveredBy(y, g.height, h));
            if (cell == Clear) continue;
            // The reference lets op read the background and overwrite it in place; each place is
            // visited once, so a blend never sees its own output.
            uint16_t& d = want.at(left + x, top + y);
            d = op(d, uint16_t(cell));
        }
    return want;
}

::testing::AssertionResult sameImage(const Screen& want, const uint16_t* got) {
    // Stops at the first difference and turns the index back into a column and row, which keeps a
    // failure readable on a screen of 307200 pixels.
    for (size_t i = 0; i < want.pixels.size(); ++i)
        if (got[i] != want.pixels[i])
            return ::testing::AssertionFailure() << "at (" << i % 640 << ", " << i / 640 << "): " << got[i]
                                                 << " instead of " << want.pixels[i];
    return ::testing::AssertionSuccess();
}

TEST_F(DrawSprite, SoftwarePathByEffectsLevel) {
    const Grid g = spriteGrid(12, 10);
    const auto f = frame(g);
    const uint16_t colour = 0xF81F;
    // A centred 12 x 10 at (100, 100) has its top-left at (94, 95), a
    // stretched 20 x 13 at (90, 94).
    const PixelOp copy = [](uint16_t, uint16_t s) { return s; };
    const PixelOp half = halfOf;
    const PixelOp screen = screenOf;
    // Fill uses the sprite as a mask, so neither the background nor the sprite's own colour
    // matters. Tint mixes the sprite with the colour and also ignores the background.
    const PixelOp fill = [=](uint16_t, uint16_t) { return colour; };
    const PixelOp tint = [=](uint16_t, uint16_t s) { return halfOf(s, colour); };
    // Really blended with either blending level; with "No FX" a copy on odd
    // counters only (codes 0 and 16: always).
    const struct {
        uint32_t code;
        PixelOp blended;
    } rows[] = {
        {0, copy}, {1, half}, {2, screen}, {4, fill}, {8, tint}, {16, copy}, {17, half}, {18, screen}, {20, fill}, {24, tint},
    };
    for (const auto& r : rows)
        for (uint16_t fx : std::initializer_list<uint16_t>{FxPlain, FxMmx, FxOff, 0, FxPlain | FxMmx})
            for (int32_t counter : {0, 1, 2, 3}) {
                SCOPED_TRACE("code " + std::to_string(r.code) + " fx " + std::to_string(fx) + " counter " +
                             std::to_string(counter));
                mode(RenderSoftware, fx);
                const bool always = r.code == 0 || r.code == 16;
                PixelOp op;
                // Blending needs exactly one of the two blending levels. The values 0 and FxPlain
                // | FxMmx match neither, so with them just codes 0 and 16 still copy.
                if (fx == FxPlain || fx == FxMmx) op = r.blended;
                else if (fx == FxOff) op = always || counter % 2 == 1 ? copy : nullptr;
                else op = always ? copy : nullptr;  // no known effects level
                // Bit 0x10 marks the stretched twin of a code: 17 is 1 stretched, 24 is 8
                // stretched. The 20 x 13 target is passed for the unstretched codes too, and their
                // expected picture stays 12 x 10.
                const bool scaled = r.code & 0x10;
                const Screen want = scaled ? drawnImage(g, 90, 94, 20, 13, op) : drawnImage(g, 94, 95, 12, 10, op);
                ASSERT_TRUE(sameImage(want, draw(100.0f, 100.0f, *f, 0xC00 | r.code, counter, colour, 20, 13)));
            }
}

TEST_F(DrawSprite, SoftwareAlphaAndItsStipple) {
    const Grid g = spriteGrid(12, 10);
    const auto f = frame(g);
    const PixelOp copy = [](uint16_t, uint16_t s) { return s; };
    // With "No FX" the copy shows in this many of every five counters.
    const struct {
        // For levels 1 to 39 phases equals level / 8 + 1: 7 gives 1, 8 gives 2, 31 gives 4 and 32
        // gives 5, which means always. Levels of 0 and below never show.
        int32_t level, phases;
    } cases[] = {
        {-1, 0}, {0, 0}, {1, 1}, {7, 1}, {8, 2}, {10, 2}, {15, 2}, {16, 3}, {23, 3}, {24, 4}, {31, 4}, {32, 5}, {40, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const PixelOp alpha = [&](uint16_t d, uint16_t s) { return alphaOf(d, s, c.level); };
        const Screen blended = drawnImage(g, 94, 95, 12, 10, alpha), stretched = drawnImage(g, 90, 94, 20, 13, alpha);
        // A picture of no size with no operation leaves an untouched background to compare with.
        const Screen background = drawnImage(g, 0, 0, 0, 0, nullptr);
        // Level 0 and below blend to nothing; any other level shows.
        EXPECT_EQ(blended.pixels != background.pixels, c.level > 0);
        for (uint16_t fx : std::initializer_list<uint16_t>{FxPlain, FxMmx}) {
            mode(RenderSoftware, fx);
            // Two different counters show that real blending does not depend on the counter,
            // unlike the stipple below.
            for (int32_t counter : {0, 3}) {
                SCOPED_TRACE("fx " + std::to_string(fx) + " counter " + std::to_string(counter));
                EXPECT_TRUE(sameImage(blended, draw(100, 100, *f, 0xC20, counter, c.level)));
                EXPECT_TRUE(sameImage(stretched, draw(100, 100, *f, 0xC30, counter, c.level, 20, 13)));
            }
        }
        mode(RenderSoftware, FxOff);
        // Ten counters run through the cycle of five twice. At level 10, with 2 phases, the copy
        // shows at 0, 1, 5 and 6.
        for (int32_t counter = 0; counter < 10; ++counter) {
            SCOPED_TRACE("stipple, counter " + std::to_string(counter));
            const bool shows = counter % 5 < c.phases;
            EXPECT_TRUE(sameImage(drawnImage(g, 94, 95, 12, 10, shows ? copy : nullptr),
                                  draw(100, 100, *f, 0xC20, counter, c.level)));
            EXPECT_TRUE(sameImage(drawnImage(g, 90, 94, 20, 13, shows ? copy : nullptr),
                                  draw(100, 100, *f, 0xC30, counter, c.level, 20, 13)));
        }
    }
}

TEST_F(DrawSprite, FlickerAndStippleInTime) {
    struct Case {
        const char* name;
        uint32_t code;
        int32_t param;
        std::vector<int32_t> drawnCounters;  // of 0..9
    };
    const Case cases[] = {
        {"half: odd counters", 1, 0, {1, 3, 5, 7, 9}},
        {"scaled tint: odd counters", 24, 0, {1, 3, 5, 7, 9}},
        {"alpha 10: two calls in five", 32, 10, {0, 1, 5, 6}},
        {"alpha 1: one in five", 32, 1, {0, 5}},
        {"alpha 7: one in five", 32, 7, {0, 5}},
        {"alpha 8: two in five", 32, 8, {0, 1, 5, 6}},
        {"alpha 16: three in five", 32, 16, {0, 1, 2, 5, 6, 7}},
        {"alpha 24: four in five", 32, 24, {0, 1, 2, 3, 5, 6, 7, 8}},
        {"alpha 31: four in five", 32, 31, {0, 1, 2, 3, 5, 6, 7, 8}},
        {"alpha 32: always", 32, 32, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"alpha 0: never", 32, 0, {}},
        {"scaled alpha 10", 48, 10, {0, 1, 5, 6}},
        {"scaled alpha 40: always", 48, 40, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"scaled alpha -5: never", 48, -5, {}},
    };
    const auto f = frame(spriteGrid(8, 8));
    for (uint16_t render : std::initializer_list<uint16_t>{RenderSoftware, RenderBlt})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in mode " + std::to_string(render));
            // "No FX" is needed here, because with a blending level the software path would blend
            // on each counter instead of flickering.
            mode(render, FxOff);
            std::vector<int32_t> drawn;
            for (int32_t counter = 0; counter < 10; ++counter)
                if (drewAnything(draw(100, 100, *f, 0xC00 | c.code, counter, c.param, 16, 16))) drawn.push_back(counter);
            EXPECT_EQ(drawn, c.drawnCounters);
        }
    // Only the low 16 bits of the counter count.
    EXPECT_TRUE(flickerShows(65537));
    // 65536 has low 16 bits of 0, which is even, while -1 has 0xFFFF, which is odd and therefore
    // shows.
    EXPECT_FALSE(flickerShows(65536));
    EXPECT_TRUE(flickerShows(-1));
    EXPECT_TRUE(stippleShows(65536 + 5, 10));   // 5 mod 5 = 0
    EXPECT_FALSE(stippleShows(65536 + 7, 10));  // 7 mod 5 = 2
}

// The Blt path has no blending for these codes: 0 and 16 are copied on either counter, and the
// rest appear as plain copies on odd counters. This holds with effects on or off, although the
// destination surface differs.
TEST_F(DrawSprite, DirectDrawPathSubstitutesEveryEffect) {
    const auto f = frame(spriteGrid(8, 8));
    struct Case {
        uint32_t code;
        bool even, odd;
    };
    const Case cases[] = {{0, true, true},   {1, false, true},  {2, false, true},  {4, false, true},
                          {8, false, true},  {16, true, true},  {17, false, true}, {18, false, true},
                          {20, false, true}, {24, false, true}};
    for (uint16_t fx : std::initializer_list<uint16_t>{FxOff, FxPlain})
        for (const Case& c : cases) {
            SCOPED_TRACE("code " + std::to_string(c.code) + " fx " + std::to_string(fx));
            mode(RenderBlt, fx);
            EXPECT_EQ(drewAnything(draw(100, 100, *f, 0xC00 | c.code, 2, 0, 16, 16)), c.even);
            EXPECT_EQ(drewAnything(draw(100, 100, *f, 0xC00 | c.code, 3, 0, 16, 16)), c.odd);
        }
    // The blit copies the pre-drawn picture whatever the effect.
    mode(RenderBlt, FxOff);
    const Grid g = spriteGrid(8, 8);
    // The temporary frame lives until draw has returned, and the pixels belong to the target, so p
    // stays usable. Centring 8 x 8 on (100, 100) puts the corner at (96, 96), and holes must leave
    // the background visible.
    const auto p = draw(100, 100, *frame(g), 0xC01, 1);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            EXPECT_EQ(p[size_t(96 + y) * 640 + size_t(96 + x)], g.at(x, y) == Clear ? Background : g.at(x, y));
}

TEST_F(DrawSprite, DirectDrawBlitClipping) {
    mode(RenderBlt, FxOff);
    // Left -10: the picture shifted right by 10 at destination x 0.
    const Grid g = spriteGrid(30, 6, false);
    const uint16_t* p = draw(-10, 20, *frame(g), 0x00);
    // Of the 30 columns, 10 are cut off, so places 0 to 19 show columns 10 to 29 and place 20 is
    // the first untouched one.
    for (int32_t x = 0; x < 20; ++x) EXPECT_EQ(p[20 * 640 + size_t(x)], g.at(x + 10, 0));
    EXPECT_EQ(p[20 * 640 + 20], Background);
    // A picture wider than the screen overhangs both edges.
    const Grid wide = spriteGrid(250, 2, false);
    auto big = frameOf(wide);
    auto sheet = display_->createSurface(700, 4, platform::SurfaceKind::Video);
    sheet->setColorKey(Key);
    platform::LockedRect lock;
    sheet->lock(lock);
    // Every column gets its own value, so a wrong source offset shows up at once. The values have
    // bit 15 set and cannot equal the colour key.
    for (int32_t x = 0; x < 700; ++x) lock.pixels[x] = uint16_t(0x8000 | x);
    sheet->unlock();
    // The width, surface and source rectangle are replaced together so that they describe the 700
    // pixel strip instead of the small grid.
    big->width = 700;
    big->surface = sheet.get();
    big->sourceRect = std::make_unique<platform::Rect>(platform::Rect{0, 0, 700, 1});
    // Thirty columns are cut on the left and forty on the right: place 0 shows column 30 and place
    // 639 shows column 669.
    p = draw(-30, 0, *big, 0x00);
    for (int32_t x = 0; x < 640; ++x) ASSERT_EQ(p[size_t(x)], uint16_t(0x8000 | (x + 30))) << x;
    // Wholly outside: nothing.
    EXPECT_FALSE(drewAnything(draw(641, 0, *frame(g), 0x00)));
    // A 30 wide picture at -31 ends at -1, just short of the screen.
    EXPECT_FALSE(drewAnything(draw(-31, 0, *frame(g), 0x00)));
    EXPECT_FALSE(drewAnything(draw(0, 481, *frame(g), 0x00)));
}

TEST_F(DrawSprite, DirectDrawStretchClipping) {
    mode(RenderBlt, FxOff);
    const Grid g = spriteGrid(10, 10, false);
    const auto f = frame(g);
    struct Case {
        float x, y;
        std::optional<Box> box;
    };
    // A 20 x 20 target at (619, 459) ends at 639, and the last column and row are still filled,
    // giving a 21 x 21 box. Targets that start at column 639 or row 479 draw nothing.
    const Case cases[] = {
        {-5, -5, Box{0, 0, 15, 15}},
        {630, 470, Box{630, 470, 640, 480}},
        {619, 459, Box{619, 459, 640, 480}},  // ends at 639: stretched to the edge
        {639, 0, std::nullopt},
        {0, 479, std::nullopt},
        {-21, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(changed(draw(c.x, c.y, *f, 0x10, 1, 0, 20, 20), 640, 480), c.box);
    }
    // Cut on the left: the source moves by trunc(5 / 2) = 2 columns.
    const uint16_t* p = draw(-5, 0, *f, 0x10, 1, 0, 20, 20);
    // The picture is doubled from 10 to 20, so 5 cut places stand for 2.5 source columns,
    // truncated to 2.
    EXPECT_EQ(p[0], g.at(2, 0));
}

TEST_F(DrawSprite, Direct3DPathAlphaAndSubstitutes) {
    mode(RenderDirect3D, FxPlain);
    const auto white = frame(makeGrid(4, 4, 0xFFFF));
    // Calls drawSprite directly because draw would reset the target to the background colour. Over
    // black, a white sprite's result shows its weight alone, and a pixel still black is reported
    // as not drawn.
    auto pixelAt = [&](uint32_t code, int32_t counter, int32_t param) -> std::optional<uint16_t> {
        clear();
        context_->backBuffer(0)->colorFill(nullptr, 0x0000);
        game.d3dxContext = context_.get();
        drawSprite(100, 100, white.get(), nullptr, 0, 0xC00 | code, counter, param, 8, 8);
        const uint16_t v = context_->backBuffer(0)->pixel(100, 100);
        if (v == 0x0000) return std::nullopt;
        return v;
    };
    struct Case {
        uint32_t code;
        int32_t counter, param;
        std::optional<uint16_t> pixel;
    };
    // Half of white over black is 15, 31, 15 by channel, which packs to 0x7BEF.
    const std::optional<uint16_t> none, full = 0xFFFF, half = 0x7BEF;
    // Codes 1 and 17 blend even on counter 0. Codes 2 and 18 become a half blend, and 4, 20, 8 and
    // 24 a copy, that show on odd counters. Alpha follows level / 32: level 8 gives 31 * 8 / 32 =
    // 7 and 63 * 8 / 32 = 15.
    const Case cases[] = {
        {0, 0, 0, full},    {1, 0, 0, half},     {2, 0, 0, none},   {2, 1, 0, half},   {4, 0, 0, none},
        {4, 1, 0, full},    {8, 1, 0, full},     {16, 0, 0, full},  {17, 0, 0, half},  {18, 0, 0, none},
        {18, 3, 0, half},   {20, 0, 0, none},    {24, 1, 0, full},  {32, 0, 16, half}, {32, 0, 40, full},
        {32, 0, 32, full},  {32, 0, 0, none},    {32, 0, -3, none}, {48, 0, 16, half}, {48, 0, 0, none},
        {32, 0, 8, uint16_t(7 << 11 | 15 << 5 | 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " counter " + std::to_string(c.counter) + " param " +
                     std::to_string(c.param));
        EXPECT_EQ(pixelAt(c.code, c.counter, c.param), c.pixel);
    }
}

TEST_F(DrawSprite, CodesOutsideTheTableDrawNothingAnywhere) {
    const auto f = frame(spriteGrid(8, 8, false));
    const uint32_t known[] = {0, 1, 2, 4, 8, 16, 17, 18, 20, 24, 32, 48};
    for (uint16_t render : allModes)
        for (uint16_t fx : std::initializer_list<uint16_t>{FxOff, FxPlain, FxMmx})
            for (uint32_t code = 0; code < 64; ++code) {
                if (std::find(std::begin(known), std::end(known), code) != std::end(known)) continue;
                mode(render, fx);
                // Both parities are tried so that a flickering substitute cannot stay hidden.
                // Level 20 would show in the stipple at either counter, so a stray alpha draw
                // would be noticed too.
                for (int32_t counter : {0, 1})
                    ASSERT_FALSE(drewAnything(draw(100, 100, *f, 0xC00 | code, counter, 20, 16, 16)))
                        << "code " << code << " mode " << render << " fx " << fx;
            }
}

TEST_F(DrawSprite, NothingWithoutAPathOrAPicture) {
    // The frame has runs but no surface, so the three paths that draw from the sheet must leave
    // their target alone while the software path still works.
    auto bare = frameOf(spriteGrid(8, 8, false));  // no surface: software only
    for (uint16_t render : std::initializer_list<uint16_t>{RenderBlt, RenderDirect3D, RenderMixed}) {
        mode(render, FxOff);
        EXPECT_FALSE(drewAnything(draw(100, 100, *bare, 0xC00))) << render;
    }
    mode(RenderSoftware, FxOff);
    EXPECT_TRUE(drewAnything(draw(100, 100, *bare, 0xC00)));
    const auto f = frame(spriteGrid(8, 8, false));
    // No render bit and two render bits at once both select no path. draw treats them as not
    // software, so it passes no buffer and looks at the back buffer.
    for (uint16_t render : std::initializer_list<uint16_t>{0, RenderSoftware | RenderBlt}) {
        settings_.flags = uint16_t(render | FxOff);
        EXPECT_FALSE(drewAnything(draw(100, 100, *f, 0xC00))) << render;
    }
    // Flag bits 12-15 of the call are ignored.
    mode(RenderSoftware, FxOff);
    EXPECT_TRUE(drewAnything(draw(100, 100, *f, 0xFC00)));
}

TEST_F(DrawSprite, FiveFiveFiveColoursAreConverted) {
    // The switch comes before the frame is built, so the frame and the targets belong to the same
    // layout.
    prepare(true);
    mode(RenderSoftware, FxPlain);
    const auto f = frame(makeGrid(2, 2, 0x7FFF));
    const uint16_t* p = draw(0, 0, *f, 0x04, 1, 0xF81F);
    // The caller's colour arrives in 5-6-5 and is converted: 0xF81F becomes 0x7C1F. The tint then
    // halves white against black to 15 per channel, 0x3DEF, and screening with white stays white
    // whatever lies underneath.
    EXPECT_EQ(p[0], 0x7C1F);
    p = draw(0, 0, *f, 0x08, 1, 0x0000);
    EXPECT_EQ(p[0], 0x3DEF);
    p = draw(0, 0, *f, 0x02, 1, 0);
    EXPECT_EQ(p[0], 0x7FFF);
}

TEST_F(DrawSprite, OddSizedFramesAreExactCopiesInTheCentrePaths) {
    Grid strip = makeGrid(5, 1);
    // Neighbours alternate between black and white, so filtering or a half pixel shift would
    // produce other values.
    strip.cells = {0x0000, 0xFFFF, 0x0000, 0xFFFF, 0x0000};
    const auto f = frame(strip);
    for (uint16_t render : allModes) {
        SCOPED_TRACE(render);
        mode(render, FxOff);
        const uint16_t* row = draw(20, 0, *f, 0x400);
        // Flag 0x400 centres x alone: 20 - 5 / 2 = 18, so the strip covers 18 to 22. The slice
        // from 17 to 23 adds one background pixel on either side to catch smearing.
        const std::vector<uint16_t> got(row + 17, row + 24);
        EXPECT_EQ(got, (std::vector<uint16_t>{Background, 0x0000, 0xFFFF, 0x0000, 0xFFFF, 0x0000, Background}));
    }
    // A 33 x 31 frame centred on (100, 100): columns 84-116, rows 85-115.
    const auto big = frame(spriteGrid(33, 31, false));
    for (uint16_t render : allModes) {
        mode(render, FxOff);
        EXPECT_EQ(changed(draw(100, 100, *big, 0xC00), 640, 480), (Box{84, 85, 117, 116})) << render;
    }
}

}  // namespace
