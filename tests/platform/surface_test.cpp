#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/font.h"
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

namespace {

// What an unscaled copy of src's rectangle `from` to (x, y) makes of dst,
// pixel by pixel: the source's pixel, or the destination's where keyed and
// the source has the key.
std::vector<uint16_t> copiedByHand(const Surface& dst, const Surface& src, const Rect& from, int x, int y,
                                   bool keyed) {
    std::vector<uint16_t> out(dst.pixels(), dst.pixels() + dst.width() * dst.height());
    for (int row = from.top; row < from.bottom; ++row)
        for (int col = from.left; col < from.right; ++col) {
            const uint16_t p = src.pixel(col, row);
            if (!keyed || p != src.colorKey()) out[(y + row - from.top) * dst.width() + x + col - from.left] = p;
        }
    return out;
}

bool samePixels(const Surface& s, const std::vector<uint16_t>& expected) {
    return std::equal(expected.begin(), expected.end(), s.pixels());
}

// A picture of spans of key and of colour whose lengths are drawn from
// 1..longest: long spans make rows that copy by runs, short ones rows that
// are scanned.
void paintSpans(Surface& s, std::mt19937& rng, int longest) {
    uint16_t* p = s.pixels();
    bool key = rng() % 2 == 0;
    for (int i = 0; i < s.width() * s.height();) {
        const int n = 1 + int(rng() % uint32_t(longest));
        for (int k = 0; k < n && i < s.width() * s.height(); ++k, ++i)
            p[i] = key ? s.colorKey() : uint16_t(0x0800 + rng() % 0xF000);
        key = !key;
    }
}

}  // namespace

// The keyed copy keeps an unchanged picture's rows as runs from its second
// copy on: seeded random pictures (rows of long spans and of short ones),
// rectangles and places, each copied three times over a random destination,
// give the pixels the copy by hand gives; and so does every copy after the
// picture is changed through each way a surface's pixels change.
TEST(SurfaceBlit, KeyedCopiesOfUnchangedPicturesMatchThePixelByPixelCopy) {
    constexpr uint16_t Key = 0x07E0;
    std::mt19937 rng(2023);
    for (int trial = 0; trial < 60; ++trial) {
        const int w = 1 + int(rng() % 700), h = 1 + int(rng() % 40);
        Surface src = make(w, h), dst = make(w + 20, h + 6);
        src.setColorKey(Key);
        paintSpans(src, rng, trial % 3 == 0 ? 4 : 90);
        for (int i = 0; i < dst.width() * dst.height(); ++i) dst.pixels()[i] = uint16_t(rng());
        auto copyOnce = [&](const char* when) {
            const int left = int(rng() % uint32_t(w)), top = int(rng() % uint32_t(h));
            const Rect from{left, top, left + 1 + int(rng() % uint32_t(w - left)),
                            top + 1 + int(rng() % uint32_t(h - top))};
            const int x = int(rng() % 21), y = int(rng() % 7);
            const std::vector<uint16_t> expected = copiedByHand(dst, src, from, x, y, true);
            ASSERT_EQ(dst.bltFast(x, y, &src, &from, platform::BltFastSrcColorKey), 0);
            ASSERT_TRUE(samePixels(dst, expected)) << "trial " << trial << ", " << when << ": " << w << " x " << h
                                                   << " from " << from.left << "," << from.top << " to " << x << ","
                                                   << y;
        };
        for (int k = 0; k < 3; ++k) copyOnce("unchanged");
        paintSpans(src, rng, 30);  // through pixels()
        copyOnce("after pixels()");
        copyOnce("after pixels(), again");
        platform::LockedRect locked;
        ASSERT_EQ(src.lock(locked), 0);
        locked.row(0)[0] = locked.row(0)[0] == Key ? uint16_t(0x1234) : Key;
        src.unlock();
        copyOnce("after a lock");
        {
            auto dc = src.getDC();
            dc->setPixel(w - 1, h - 1, 0x00FF00);  // the key
        }
        copyOnce("after a device context");
        Surface other = make(w, h);
        other.setColorKey(Key);
        paintSpans(other, rng, 50);
        src.swapMemory(other);
        copyOnce("after a swap");
        const Rect all{0, 0, w, h};
        other.colorFill(nullptr, Key);
        ASSERT_EQ(src.bltFast(0, 0, &other, &all, 0), 0);  // all key now
        copyOnce("after a blit into it");
        src.setColorKey(0x0001);
        copyOnce("with another key");
    }
}

// Unscaled copies without the key, seeded random rectangles (some of whole
// rows between surfaces of one width): each row as it is in the source.
TEST(SurfaceBlit, UnscaledCopiesMatchThePixelByPixelCopy) {
    std::mt19937 rng(17);
    for (int trial = 0; trial < 40; ++trial) {
        // Every fourth: whole rows between surfaces of one width.
        const bool whole = trial % 4 == 0;
        const int w = 1 + int(rng() % 300), h = 1 + int(rng() % 30);
        Surface src = make(w, h), dst = make(whole ? w : w + 9, h + 9);
        for (int i = 0; i < w * h; ++i) src.pixels()[i] = uint16_t(rng());
        for (int i = 0; i < dst.width() * dst.height(); ++i) dst.pixels()[i] = uint16_t(rng());
        const int left = whole ? 0 : int(rng() % uint32_t(w)), top = int(rng() % uint32_t(h));
        const Rect from{left, top, whole ? w : left + 1 + int(rng() % uint32_t(w - left)),
                        top + 1 + int(rng() % uint32_t(h - top))};
        const int x = whole ? 0 : int(rng() % 10), y = int(rng() % 10);
        const std::vector<uint16_t> expected = copiedByHand(dst, src, from, x, y, false);
        ASSERT_EQ(dst.bltFast(x, y, &src, &from, 0), 0);
        ASSERT_TRUE(samePixels(dst, expected)) << "trial " << trial;
    }
}

// Text drawn from the table of glyph rows is what the glyphs' own pixels
// say: every character, seeded random strings and places (some partly off
// each edge), random colours, over a random surface.
TEST(SurfaceText, DrawsEveryPixelAsTheGlyphsSay) {
    std::mt19937 rng(8);
    for (int trial = 0; trial < 80; ++trial) {
        const int w = 1 + int(rng() % 120), h = 1 + int(rng() % 40);
        Surface s = make(w, h);
        for (int i = 0; i < w * h; ++i) s.pixels()[i] = uint16_t(rng());
        std::string text(1 + rng() % 12, ' ');
        for (char& c : text) c = char(rng() % 256);
        const int x = int(rng() % uint32_t(w + 40)) - 30, y = int(rng() % uint32_t(h + 30)) - 20;
        const uint32_t fg = rng() & 0xFFFFFF, bg = rng() & 0xFFFFFF;
        std::vector<uint16_t> expected(s.pixels(), s.pixels() + w * h);
        for (size_t i = 0; i < text.size(); ++i)
            for (int row = 0; row < platform::FontCellHeight; ++row)
                for (int col = 0; col < platform::FontCellWidth; ++col) {
                    const int px = x + int(i) * platform::FontCellWidth + col, py = y + row;
                    if (px < 0 || py < 0 || px >= w || py >= h) continue;
                    expected[py * w + px] =
                        platform::packColour(platform::fontPixel(text[i], col, row) ? fg : bg, s.layout());
                }
        {
            auto dc = s.getDC();
            dc->setTextColour(fg);
            dc->setBackgroundColour(bg);
            dc->textOut(x, y, text);
        }
        ASSERT_TRUE(samePixels(s, expected)) << "trial " << trial << " at " << x << ", " << y;
    }
}
