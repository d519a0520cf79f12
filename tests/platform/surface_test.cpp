/*
 * Exercises the 16-bit surfaces in memory: stretched, keyed and overlapping copies, locking,
 * colour packing and size limits. Sources are filled with values worked out from the position, so
 * a wrong pixel tells where it came from. Calls that succeed return 0 and the others a SurfaceErr
 * code, and a surface that is locked or has a device context out refuses further access until that
 * is given back.
 */
#include <gtest/gtest.h>

#include "platform/surface.h"

using platform::Rect;
using platform::Surface;

namespace {

Surface make(int w, int h) { return Surface(w, h, platform::PixelLayout::Rgb565, platform::SurfaceKind::SystemMemory); }

}  // namespace

TEST(SurfaceBlit, StretchesByNearestPixelAndSkipsTheKey) {
    Surface src = make(10, 10), dst = make(40, 40);
    // The values run from 1 to 100, so a result names its source pixel: value v came from row (v -
    // 1) / 10 and column (v - 1) % 10.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) src.pixels()[y * 10 + x] = uint16_t(y * 10 + x + 1);
    src.pixels()[0] = 0x07E0;
    src.setColorKey(0x07E0);
    dst.colorFill(nullptr, 0xAAAA);
    // The right and bottom edges lie outside the rectangle: columns 4 to 23 and rows 4 to 8 are
    // written.
    const Rect to{4, 4, 24, 9};  // 10 x 10 onto 20 x 5
    ASSERT_EQ(dst.blt(&to, &src, nullptr, platform::BltKeySrc | platform::BltWait), 0);
    EXPECT_EQ(dst.pixel(4, 4), 0xAAAA) << "the keyed pixel";
    // Two columns into a doubled width is source column 1, which holds 2.
    EXPECT_EQ(dst.pixel(6, 4), 2);
    EXPECT_EQ(dst.pixel(23, 4), 10);
    EXPECT_EQ(dst.pixel(4, 5), 21) << "every second source row";
    // The last column and row: 19 * 10 / 20 gives source column 9 and 4 * 10 / 5 source row 8,
    // which holds 90.
    EXPECT_EQ(dst.pixel(23, 8), 90);
    // The first column to the right and the first row below must keep the fill colour.
    EXPECT_EQ(dst.pixel(24, 4), 0xAAAA);
    EXPECT_EQ(dst.pixel(4, 9), 0xAAAA);
    // Without the key flag the key colour is copied like any other.
    ASSERT_EQ(dst.blt(&to, &src, nullptr, platform::BltWait), 0);
    EXPECT_EQ(dst.pixel(4, 4), 0x07E0);
}

// Unscaled keyed copies of rows of every length class (shorter than a group
// of eight, whole groups, groups and a tail) and of groups that are all key,
// none key or mixed: each destination pixel is the source's, or stays where
// the source has the key.
TEST(SurfaceBlit, KeyedCopyKeepsTheDestinationExactlyUnderTheKey) {
    constexpr uint16_t Key = 0x07E0;
    // Around the group of eight: 7 is one short, 9 leaves a tail of one, 23 is two groups and a
    // tail of seven.
    for (int w : {1, 7, 8, 9, 16, 23, 640}) {
        // The target is 4 wider and 2 taller than the source. Copied to (2, 1), the picture has a
        // border of two columns on either side and one row above and below, where stray writes
        // would show.
        Surface src = make(w, 3), dst = make(w + 4, 5);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w; ++x) {
                // Row 0: all key in its first group, every pixel kept after;
                // row 1: every third pixel key; row 2: no key.
                const bool key = (y == 0 && x < 8) || (y == 1 && x % 3 == 0);
                // Kept values lie between 0x1000 and 0x1A4F, so none of them equals the key by
                // chance or looks like a destination value, which starts at 0x8000.
                src.pixels()[y * w + x] = key ? Key : uint16_t(0x1000 + y * 1000 + x);
            }
        src.setColorKey(Key);
        for (int i = 0; i < (w + 4) * 5; ++i) dst.pixels()[i] = uint16_t(0x8000 + i);
        ASSERT_EQ(dst.bltFast(2, 1, &src, nullptr, platform::BltFastSrcColorKey | platform::BltFastWait), 0);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < w + 4; ++x) {
                const bool inside = x >= 2 && x < w + 2 && y >= 1 && y < 4;
                const uint16_t before = uint16_t(0x8000 + y * (w + 4) + x);
                // Pixels of the border are treated as if the source had the key there: they must
                // hold what they held before.
                const uint16_t from = inside ? src.pixel(x - 2, y - 1) : Key;
                ASSERT_EQ(dst.pixel(x, y), from == Key ? before : from) << "width " << w << " at " << x << ", " << y;
            }
    }
}

TEST(SurfaceBlit, RefusesRectanglesOutsideAndBusySurfaces) {
    Surface src = make(8, 8), dst = make(16, 16);
    // Left of the surface, one column past its right edge, no width, and right edge before the
    // left one.
    const Rect outside[] = {{-1, 0, 4, 4}, {0, 0, 17, 4}, {10, 10, 10, 12}, {5, 5, 4, 9}};
    for (const Rect& r : outside) EXPECT_EQ(dst.blt(&r, &src, nullptr, 0), platform::SurfaceErrInvalidRect);
    EXPECT_EQ(dst.bltFast(9, 0, &src, nullptr, 0), platform::SurfaceErrInvalidRect) << "8 wide at 9 leaves 16";
    EXPECT_EQ(dst.bltFast(8, 8, &src, nullptr, 0), 0);
    platform::LockedRect locked;
    ASSERT_EQ(src.lock(locked), 0);
    EXPECT_EQ(src.lock(locked), platform::SurfaceErrLocked);
    // A lock on the source is enough to refuse the copy, though the destination is free.
    EXPECT_EQ(dst.bltFast(0, 0, &src, nullptr, 0), platform::SurfaceErrLocked);
    EXPECT_EQ(src.getDC(), nullptr);
    src.unlock();
    {
        // The device context is given back when dc goes out of scope, which is what lets the lock
        // after the block succeed.
        auto dc = src.getDC();
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(src.lock(locked), platform::SurfaceErrLocked) << "no lock while a device context is out";
    }
    EXPECT_EQ(src.lock(locked), 0);
    // The pitch is in bytes: 8 pixels of 2 bytes.
    EXPECT_EQ(locked.pitch, 16);
    src.unlock();
}

TEST(SurfaceBlit, OverlappingCopyWithinOneSurfaceIsExact) {
    Surface s = make(8, 1);
    for (int x = 0; x < 8; ++x) s.pixels()[x] = uint16_t(x);
    // Columns 2 to 5 belong to both rectangles. Copying from left to right in place would read
    // pixels already overwritten and give 0 1 0 1 0 1 instead of 0 to 5.
    const Rect from{0, 0, 6, 1}, to{2, 0, 8, 1};
    ASSERT_EQ(s.blt(&to, &s, &from, 0), 0);
    for (int x = 2; x < 8; ++x) EXPECT_EQ(s.pixel(x, 0), x - 2);
}

TEST(SurfaceColours, GdiColoursPackIntoBothLayouts) {
    struct Case {
        uint32_t colorRef;
        uint16_t rgb565, rgb555;
    } cases[] = {
        {0xFFFFFF, 0xFFFF, 0x7FFF}, {0x00FF00, 0x07E0, 0x03E0}, {0x0000FF, 0xF800, 0x7C00},
        {0xFF0000, 0x001F, 0x001F}, {0x000000, 0x0000, 0x0000}, {0x08F808, 0x0FC1, 0x07E1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::packColour(c.colorRef, platform::PixelLayout::Rgb565), c.rgb565) << std::hex << c.colorRef;
        EXPECT_EQ(platform::packColour(c.colorRef, platform::PixelLayout::Rgb555), c.rgb555) << std::hex << c.colorRef;
    }
}

TEST(SurfaceSize, AbsurdSizesGiveAnEmptySurface) {
    // The product, ten thousand million pixels, does not fit in 32 bits, so a size check that
    // multiplied in int would overflow.
    Surface s(100000, 100000, platform::PixelLayout::Rgb565, platform::SurfaceKind::Video);
    EXPECT_EQ(s.width(), 0);
    EXPECT_EQ(s.height(), 0);
}
