/*
 * Checks the software sprite renderer pixel by pixel. Most tests build a small 5-6-5 texture,
 * place it with a matrix and draw it through drawSpriteQuad into a target prefilled with a known
 * value, then compare the target with the texels expected there. They cover exact unscaled copies,
 * clipping, mirroring, the colour key, vertex alpha and linear filtering. The last test goes
 * through a device context instead and reads its back buffer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/display.h"
#include "platform/sprite_renderer.h"

namespace {

using namespace platform;

// Pure green in 5-6-5: all six green bits set, red and blue zero.
constexpr uint16_t Key = 0x07E0;

// Builds a keyed texture from texels listed row by row. The list is written straight through the
// pixel storage, so it must hold no more than w * h values.
std::unique_ptr<Surface> texture(int32_t w, int32_t h, std::initializer_list<uint16_t> pixels) {
    auto t = std::make_unique<Surface>(w, h, PixelLayout::Rgb565, SurfaceKind::Texture);
    t->setColorKey(Key);
    size_t i = 0;
    for (uint16_t p : pixels) t->pixels()[i++] = p;
    return t;
}

// A 64 x 48 target. Tests pass a fill that differs from the texels they expect, so that an
// untouched pixel can be told from a drawn one.
std::unique_ptr<Surface> target(uint16_t fill = 0x0000) {
    auto s = std::make_unique<Surface>(64, 48, PixelLayout::Rgb565, SurfaceKind::Video);
    s->colorFill(nullptr, fill);
    return s;
}

// The unit square as a w x h rectangle centred on (cx, cy).
Matrix4 placed(float w, float h, float cx, float cy) {
    // Scaling comes first, while the square is still centred on the origin; the other order would
    // scale the centre as well. A negative w or h mirrors the sprite about its centre.
    return matrixMultiply(matrixScaling(w, h, 1.0f), matrixTranslation(cx, cy, 0.0f));
}

// Points are row vectors multiplied from the left, so the left matrix of a product acts first and
// the translation sits in row 3.
TEST(SpriteRenderer, MatricesInRowVectorOrder) {
    const Matrix4 m = matrixMultiply(matrixScaling(2, 3, 1), matrixTranslation(10, 20, 0));
    // The corner (0.5, 0.5) of the unit square: scaled first, then moved.
    const float x = 0.5f * m.m[0][0] + 0.5f * m.m[1][0] + m.m[3][0];
    const float y = 0.5f * m.m[0][1] + 0.5f * m.m[1][1] + m.m[3][1];
    // 0.5 * 2 + 10 = 11 across and 0.5 * 3 + 20 = 21.5 down.
    EXPECT_FLOAT_EQ(x, 11.0f);
    EXPECT_FLOAT_EQ(y, 21.5f);
    const Matrix4 other = matrixMultiply(matrixTranslation(10, 20, 0), matrixScaling(2, 3, 1));
    // With the order reversed the move is scaled too: 10 * 2 = 20 and 20 * 3 = 60.
    EXPECT_FLOAT_EQ(other.m[3][0], 20.0f);
    EXPECT_FLOAT_EQ(other.m[3][1], 60.0f);
    const Matrix4 r = matrixRotationZ(float(M_PI / 2));
    // A quarter turn takes +x to +y, which is clockwise on a screen whose y grows downwards.
    EXPECT_NEAR(r.m[0][1], 1.0f, 1e-6);
}

TEST(SpriteRenderer, UnscaledDrawCopiesTexelsAndSkipsTheKey) {
    const auto t = texture(4, 2, {1, 2, Key, 4, 5, Key, 7, 8});
    auto s = target(0x1111);
    // A 4 x 2 sprite centred on (10, 5) covers x 8 to 11 and y 4 to 5. The comparison starts at x
    // = 7 and ends at x = 12 to include one untouched column on either side.
    ASSERT_EQ(drawSpriteQuad(*s, *t, placed(4, 2, 10, 5), 1.0f, nullptr, {}), 0);
    const uint16_t want[2][6] = {{0x1111, 1, 2, 0x1111, 4, 0x1111}, {0x1111, 5, 0x1111, 7, 8, 0x1111}};
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(s->pixel(7 + x, 4 + y), want[y][x]) << x << ", " << y;
    EXPECT_EQ(s->pixel(8, 3), 0x1111);
    EXPECT_EQ(s->pixel(8, 6), 0x1111);
}

// Rows wider than a group of eight, with key pixels scattered and in whole
// groups, cut at the target's left edge and taken from inside the texture:
// every pixel is its texel, or stays as it was under the key (when keyed).
TEST(SpriteRenderer, UnscaledWideRowsCopyEveryTexelButTheKey) {
    auto t = std::make_unique<Surface>(30, 4, PixelLayout::Rgb565, SurfaceKind::Texture);
    t->setColorKey(Key);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 30; ++x) {
            // One pixel in three is key, shifted from row to row, and row 3 adds ten key pixels in
            // succession, more than a whole group of eight. With the centre at 6 that run lands on
            // target x 0 to 9.
            const bool key = (x % 3 == y % 3) || (y == 3 && x >= 8 && x < 18);
            // The plain texels run from 1 to 330, so none equals the key or the 0x1111 background.
            t->pixels()[y * 30 + x] = key ? Key : uint16_t(100 * y + x + 1);
        }
    const Rect inside{4, 0, 24, 4};  // 20 x 4
    for (const bool keyed : {true, false})
        for (const float cx : {6.0f, 30.0f}) {
            auto s = target(0x1111);
            // The braced states are blending, colour key and linear filter, in that order.
            ASSERT_EQ(drawSpriteQuad(*s, *t, placed(20, 4, cx, 5), 1.0f, &inside, {true, keyed, true}), 0);
            // Centre 6 gives left = -4, so four columns are cut off and target x = 0 shows texture
            // column 4 + 0 + 4 = 8. Centre 30 gives left = 20, wholly inside.
            const int32_t left = int32_t(cx) - 10, top = 3;
            for (int32_t y = 0; y < 48; ++y)
                for (int32_t x = 0; x < 64; ++x) {
                    const bool covered = x >= left && x < left + 20 && y >= top && y < top + 4;
                    const uint16_t texel = covered ? t->pixel(4 + x - left, y - top) : 0x1111;
                    ASSERT_EQ(s->pixel(x, y), keyed && texel == Key ? 0x1111 : texel)
                        << (keyed ? "keyed" : "unkeyed") << ", centre " << cx << " at " << x << ", " << y;
                }
        }
}

// Wide unscaled keyed sprites drawn again and again from one unchanged
// texture (which then copies its keyed rows by runs), at seeded random
// places partly off the target's edges and from random source rectangles:
// every pixel is its texel, or stays as it was under the key.
TEST(SpriteRenderer, RepeatedWideKeyedDrawsCopyEveryTexelButTheKey) {
    // The texture is made once, outside the trial loop, and never written again, as the repeated
    // draws need it unchanged.
    std::mt19937 rng(31);
    auto t = std::make_unique<Surface>(300, 10, PixelLayout::Rgb565, SurfaceKind::Texture);
    t->setColorKey(Key);
    for (int32_t i = 0; i < 300 * 10;) {
        // Runs of 1 to 40 pixels, either all key or all opaque. They are laid along the storage
        // without regard to row ends, so a run may continue on the next row.
        const bool key = rng() % 2 == 0;
        for (int32_t n = 1 + int32_t(rng() % 40); n > 0 && i < 3000; --n, ++i)
            t->pixels()[i] = key ? Key : uint16_t(0x0800 + rng() % 0xF000);
    }
    for (int trial = 0; trial < 40; ++trial) {
        auto s = std::make_unique<Surface>(400, 30, PixelLayout::Rgb565, SurfaceKind::Video);
        // A random background shows any stray write; the copy in before is what keyed and
        // uncovered pixels must still hold.
        for (int32_t i = 0; i < 400 * 30; ++i) s->pixels()[i] = uint16_t(rng());
        std::vector<uint16_t> before(s->pixels(), s->pixels() + 400 * 30);
        // Widths are 64 to 300 and heights 1 to 10. The moduli below then keep the source
        // rectangle inside the texture: at w = 300 the only possible sx is 0.
        const int32_t w = 64 + int32_t(rng() % 237), h = 1 + int32_t(rng() % 10);
        const int32_t sx = int32_t(rng() % uint32_t(301 - w)), sy = int32_t(rng() % uint32_t(11 - h));
        const Rect from{sx, sy, sx + w, sy + h};
        // left runs from -100 to 399 and top from -5 to 24 on a 400 x 30 target, so some sprites
        // are cut and some miss it entirely.
        const int32_t left = int32_t(rng() % 500) - 100, top = int32_t(rng() % 30) - 5;
        ASSERT_EQ(drawSpriteQuad(*s, *t, placed(float(w), float(h), left + w / 2.0f, top + h / 2.0f), 1.0f, &from,
                                 {true, true, true}),
                  0);
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 400; ++x) {
                const bool covered = x >= left && x < left + w && y >= top && y < top + h;
                // Key stands in for pixels outside the sprite, so they share the "stays as before"
                // branch. Opaque texels start at 0x0800, just above the key, and cannot be
                // mistaken for it.
                const uint16_t texel = covered ? t->pixel(sx + x - left, sy + y - top) : Key;
                ASSERT_EQ(s->pixel(x, y), texel == Key ? before[size_t(y * 400 + x)] : texel)
                    << "trial " << trial << " at " << x << ", " << y;
            }
    }
}

// Unscaled sprites of every size class at seeded random centres (whole,
// half and quarter pixels), mirrored or not, filtered or not, drawn many
// times over (the taps of a sprite's columns and rows are kept between
// draws): each lands on whole pixels, its first at the centre less half its
// size rounded half up, texel for texel.
TEST(SpriteRenderer, UnscaledSpritesLandTexelForTexelWhereverTheyAre) {
    std::mt19937 rng(47);
    auto t = std::make_unique<Surface>(40, 20, PixelLayout::Rgb565, SurfaceKind::Texture);
    for (int32_t i = 0; i < 40 * 20; ++i) t->pixels()[i] = uint16_t(1 + rng() % 0xFFFE);
    for (int trial = 0; trial < 300; ++trial) {
        const int32_t w = 1 + int32_t(rng() % 40), h = 1 + int32_t(rng() % 20);
        const int32_t sx = int32_t(rng() % uint32_t(41 - w)), sy = int32_t(rng() % uint32_t(21 - h));
        const Rect from{sx, sy, sx + w, sy + h};
        // Centres move in quarter pixels and reach past the target's edges, which mixes clipping
        // with rounding.
        const float cx = float(rng() % 80) - 8 + float(rng() % 4) / 4, cy = float(rng() % 60) - 6 + float(rng() % 4) / 4;
        const bool mirrorX = rng() % 4 == 0, mirrorY = rng() % 4 == 0, linear = rng() % 2 == 0;
        auto s = target(0x0001);
        // Keying is off here, so a random texel that happens to equal the key value is still
        // copied.
        ASSERT_EQ(drawSpriteQuad(*s, *t, placed(mirrorX ? -float(w) : float(w), mirrorY ? -float(h) : float(h), cx, cy),
                                 1.0f, &from, {true, false, linear}),
                  0);
        // For w = 5 and cx = 10 the left edge is 7.5, which rounds up to 8; cx = 10.25 gives 7.75
        // and also 8. Mirroring does not move this corner.
        const int32_t left = int32_t(std::floor(cx - w / 2.0 + 0.5)), top = int32_t(std::floor(cy - h / 2.0 + 0.5));
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                const int32_t kx = x - left, ky = y - top;
                const bool covered = kx >= 0 && kx < w && ky >= 0 && ky < h;
                // A mirrored sprite reads its source from the far end: with w = 5, the first
                // target column takes source column 4.
                const uint16_t want = covered ? t->pixel(sx + (mirrorX ? w - 1 - kx : kx), sy + (mirrorY ? h - 1 - ky : ky))
                                              : uint16_t(0x0001);
                ASSERT_EQ(s->pixel(x, y), want) << "trial " << trial << ": " << w << " x " << h << " at " << cx << ", "
                                                << cy << (mirrorX ? " mirrored" : "") << " pixel " << x << ", " << y;
            }
    }
}

TEST(SpriteRenderer, SourceRectangleAndClippingToTheTarget) {
    const auto t = texture(4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    const Rect right{2, 0, 4, 2};
    auto s = target();
    // Centred on the top-left corner: only its lower right quarter shows.
    drawSpriteQuad(*s, *t, placed(2, 2, 0, 0), 1.0f, &right, {});
    // The rectangle holds 3, 4 over 7, 8 and the sprite spans -1 to 1 both ways, so only its last
    // texel, 8, lands on the target.
    EXPECT_EQ(s->pixel(0, 0), 8);
    EXPECT_EQ(s->pixel(1, 0), 0);
    // Far outside and across the far corner: no crash, only what fits.
    drawSpriteQuad(*s, *t, placed(4, 2, 1000, -1000), 1.0f, nullptr, {});
    drawSpriteQuad(*s, *t, placed(4, 2, 64, 48), 1.0f, nullptr, {});
    // Centred on (64, 48) the sprite spans x 62 to 65 and y 47 to 48, leaving just the first two
    // texels of its top row visible.
    EXPECT_EQ(s->pixel(62, 47), 1);
    EXPECT_EQ(s->pixel(63, 47), 2);
    // A rectangle outside the texture is refused.
    const Rect bad{2, 0, 5, 2};
    // The right edge of 5 exceeds the texture width of 4, which must give a nonzero result.
    EXPECT_NE(drawSpriteQuad(*s, *t, placed(2, 2, 10, 10), 1.0f, &bad, {}), 0);
}

TEST(SpriteRenderer, VertexAlpha) {
    const auto t = texture(2, 2, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
    struct Case {
        float alpha;
        bool blend;
        uint16_t pixel;
    };
    // White over black, with each channel truncated: alpha 0.5 gives 15, 31, 15 (0x7BEF) and 0.25
    // gives 7, 15, 7. Alpha above 1 acts as 1, and without blending alpha has no effect.
    const Case cases[] = {
        {1.0f, true, 0xFFFF}, {0.5f, true, 0x7BEF}, {0.25f, true, uint16_t(7 << 11 | 15 << 5 | 7)},
        {0.0f, true, 0x0000}, {3.0f, true, 0xFFFF}, {0.5f, false, 0xFFFF},
    };
    for (const Case& c : cases) {
        auto s = target();
        drawSpriteQuad(*s, *t, placed(2, 2, 10, 10), c.alpha, nullptr, SpriteDrawStates{c.blend, true, true});
        EXPECT_EQ(s->pixel(9, 9), c.pixel) << c.alpha << " " << c.blend;
    }
}

TEST(SpriteRenderer, LinearFilteringBlendsNeighbours) {
    const auto t = texture(2, 1, {0x0000, 0xFFFF});
    for (bool linear : {true, false}) {
        auto s = target(0x1234);
        drawSpriteQuad(*s, *t, placed(16, 1, 8, 0.5f), 1.0f, nullptr, SpriteDrawStates{true, true, linear});
        std::vector<uint16_t> row;
        for (int32_t x = 0; x < 16; ++x) row.push_back(s->pixel(x, 0));
        // The outermost pixels keep the pure end colours even when filtered, so nothing from
        // beyond the texture is mixed in.
        EXPECT_EQ(row.front(), 0x0000);
        EXPECT_EQ(row.back(), 0xFFFF);
        int greys = 0;
        for (int32_t x = 1; x < 16; ++x) {
            // The top five bits are red, which must never fall from left to right.
            EXPECT_GE(row[size_t(x)] >> 11, row[size_t(x - 1)] >> 11);
            if (row[size_t(x)] != 0 && row[size_t(x)] != 0xFFFF) ++greys;
        }
        // Filtering has to produce a ramp of greys, while nearest sampling jumps straight from
        // black to white.
        if (linear) EXPECT_GT(greys, 4);
        else EXPECT_EQ(greys, 0);
    }
}

TEST(SpriteRenderer, KeyedTexelsNeverTintTheEdges) {
    const auto t = texture(4, 4, {Key, Key, Key, Key, Key, 0xFFFF, 0xFFFF, Key, Key, 0xFFFF, 0xFFFF, Key, Key, Key, Key, Key});
    auto s = target();
    // Four white texels ringed by key, enlarged six times. Were the key's green to enter the
    // filter, edge pixels would come out greener than grey.
    drawSpriteQuad(*s, *t, placed(24, 24, 20, 20), 1.0f, nullptr, {});
    int drawn = 0;
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const uint16_t p = s->pixel(x, y);
            if (p == 0) continue;
            ++drawn;
            const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
            EXPECT_EQ(r, b) << x << ", " << y;
            // Green has six bits against five for red, so a grey has g near 2 * r: white is 31 and
            // 63, a difference of 1.
            EXPECT_LE(std::abs(g - 2 * r), 2) << x << ", " << y;
        }
    // The white block alone covers 12 x 12 = 144 pixels; this bound keeps the test from passing on
    // an empty target.
    EXPECT_GT(drawn, 100);
}

TEST(SpriteRenderer, DeviceDrawsIntoItsBackBuffer) {
    D3DXContext device(std::make_unique<Display>(1));
    d3dxPrepareDeviceForSprite(&device, false);
    d3dxSetRenderState(&device, D3DRenderState::AlphaBlendEnable, 1);
    d3dxSetRenderState(&device, D3DRenderState::ColorKeyEnable, 1);
    EXPECT_TRUE(device.renderStates.linearFilter);
    EXPECT_FALSE(device.renderStates.zEnable);
    const auto t = texture(4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    Surface* back = device.backBuffer(0);
    back->colorFill(nullptr, 0);
    EXPECT_EQ(d3dxDrawSpriteSimple(t.get(), &device, 100, 100, 0, 1.0f, 1.0f, 0.0f, nullptr, nullptr), 0);
    // Drawn at scale 1 around (100, 100), the sprite covers x 98 to 101 and y 99 to 100, so these
    // are its first and last texels.
    EXPECT_EQ(back->pixel(98, 99), 1);
    EXPECT_EQ(back->pixel(101, 100), 8);
    // A quarter turn: 4 x 2 becomes 2 x 4.
    back->colorFill(nullptr, 0);
    d3dxDrawSpriteSimple(t.get(), &device, 100, 100, 0, 1.0f, 1.0f, float(M_PI / 2), nullptr, nullptr);
    // The bounds start inverted, so the first drawn pixel sets all four. If nothing is drawn the
    // sizes come out negative and the checks below fail.
    int32_t minX = 640, maxX = -1, minY = 480, maxY = -1;
    for (int32_t y = 90; y < 110; ++y)
        for (int32_t x = 90; x < 110; ++x)
            if (back->pixel(x, y)) minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    EXPECT_EQ(maxX - minX + 1, 2);
    EXPECT_EQ(maxY - minY + 1, 4);
    back->colorFill(nullptr, 0);
    EXPECT_EQ(d3dxDrawSpriteTransform(t.get(), &device, placed(8, 4, 50, 50), 1.0f, nullptr), 0);
    // At 8 x 4 around (50, 50) the sprite begins at (46, 48), with each texel doubled both ways.
    EXPECT_EQ(back->pixel(46, 48), 1);
    // A null texture or a null device is reported as -1.
    EXPECT_EQ(d3dxDrawSpriteSimple(nullptr, &device, 0, 0, 0, 1, 1, 0, nullptr, nullptr), -1);
    EXPECT_EQ(d3dxDrawSpriteTransform(t.get(), nullptr, placed(1, 1, 0, 0), 1, nullptr), -1);
}

}  // namespace
