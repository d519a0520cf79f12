/*
 * Builds small Windows bitmap files byte by byte, writes them to a temporary folder and loads them
 * with platform::loadBitmapFile. One test feeds it headers that must be refused and looks for the
 * reason in the error text; the other feeds it small complete pictures and compares pixels by
 * their place on screen. Both go through bitmapFile for the headers and rows24 for the pixel
 * bytes, so a change to either helper shifts what both tests mean. The names used are relative, so
 * a TempDir has to exist before the first write.
 */
#include <gtest/gtest.h>

#include <climits>

#include "TempDir.h"
#include "WavWriter.h"
#include "platform/bitmap.h"

namespace {

using wavfile::put16;
using wavfile::put32;

// A bitmap file: the file header, an info header of infoSize bytes (12 for
// the older core header) and the given bytes after it; nothing checks that
// they hold the pixels the header claims.
std::string bitmapFile(uint32_t infoSize, int32_t width, int32_t height, uint16_t bits, const std::string& after) {
    std::string info;
    put32(info, infoSize);
    if (infoSize == 12) {
        // The core header has 16-bit sizes, so 65535 is the largest width or height a case can
        // claim through it.
        put16(info, uint32_t(width));
        put16(info, uint32_t(height));
        put16(info, 1);
        put16(info, bits);
    } else {
        // A negative size is stored as its two's complement: a height of -2 becomes 0xFFFFFFFE.
        // The sign of the height is what marks rows stored from the top down.
        put32(info, uint32_t(width));
        put32(info, uint32_t(height));
        put16(info, 1);
        put16(info, bits);
        // This also shortens: 16 bytes are built by now, and an infoSize of 8 cuts them back to
        // the size field and the width.
        info.resize(infoSize, '\0');  // no compression, sizes and palette counts 0
    }
    std::string file = "BM";
    // The file header takes 14 bytes, so a 40-byte info header with 64 bytes after it makes a file
    // of 118.
    put32(file, uint32_t(14 + info.size() + after.size()));
    put32(file, 0);
    // Where the pixels start: byte 54 behind a 40-byte info header, byte 26 behind the core
    // header.
    put32(file, uint32_t(14 + info.size()));
    return file + info + after;
}

// Rows of 24-bit pixels as stored: blue, green, red, each row padded to 4.
std::string rows24(const std::vector<std::vector<uint32_t>>& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (uint32_t c : row) {
            // Colours are given as 0xRRGGBB, so 0x102030 is stored as the bytes 30 20 10.
            out += char(c & 0xFF);
            out += char((c >> 8) & 0xFF);
            out += char((c >> 16) & 0xFF);
        }
        // Rounding the length of the whole string pads just the new row, because the rows before
        // it already end on a multiple of 4. Two pixels take 6 bytes and are padded to 8.
        out.resize((out.size() + 3) & ~size_t(3), '\0');
    }
    return out;
}

// Headers that claim more than a picture may have, or more than the file
// holds, are refused from the header: no picture memory is taken for them.
TEST(BitmapFile, HeadersClaimingTooMuchAreRefusedBeforeLoading) {
    // The limit of 67108864 pixels is 8192 x 8192, so 8193 x 8192 is the narrowest picture of that
    // height to pass it. A picture right at the limit gets as far as the length check, which wants
    // 8192 * 8192 * 3 + 54 = 201326646 bytes. INT32_MIN has no positive counterpart in 32 bits,
    // yet its height must be reported as 2147483648. The top-down case a row short needs 3 rows of
    // 8 bytes and has 16.
    const struct {
        const char* what;
        std::string file;
        const char* says;
    } cases[] = {
        {"118 bytes claiming 65535 x 65535 at 24 bits", bitmapFile(40, 65535, 65535, 24, std::string(64, '\0')),
         "65535 x 65535 pixels, more than a picture may have (67108864 pixels)"},
        {"core header claiming 65535 x 65535", bitmapFile(12, 65535, 65535, 24, std::string(64, '\0')),
         "65535 x 65535 pixels, more than"},
        {"top-down 65535 x 65535", bitmapFile(40, 65535, -65535, 24, {}), "65535 x 65535 pixels, more than"},
        {"top-down with the most negative height", bitmapFile(40, 1, INT32_MIN, 24, {}), "1 x 2147483648 pixels, more than"},
        {"one column past the limit", bitmapFile(40, 8193, 8192, 24, {}), "8193 x 8192 pixels, more than"},
        {"at the limit but without its rows", bitmapFile(40, 8192, 8192, 24, std::string(64, '\0')),
         "too short for the 8192 x 8192 pixels at 24 bits its header gives (201326646 bytes)"},
        {"100 x 100 in 118 bytes", bitmapFile(40, 100, 100, 8, std::string(64, '\0')), "too short"},
        {"a row short, top-down", bitmapFile(40, 2, -3, 24, rows24({{0, 0}, {0, 0}})), "too short"},
        {"no width", bitmapFile(40, 0, 10, 24, {}), "no pixels (0 x 10)"},
        {"negative width", bitmapFile(40, -5, 10, 24, {}), "no pixels (-5 x 10)"},
        {"no rows", bitmapFile(40, 10, 0, 24, {}), "no pixels (10 x 0)"},
        {"info header of no known kind", bitmapFile(8, 1, 1, 24, std::string(8, '\0')), "header of 8 bytes"},
        {"no BM signature", "XX" + bitmapFile(40, 1, 1, 24, rows24({{0}})).substr(2), "not a Windows bitmap"},
        {"cut inside the header", bitmapFile(40, 1, 1, 24, {}).substr(0, 20), "not a Windows bitmap"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        TempDir::write("cg/bad.bmp", c.file);
        std::string error;
        // The name is given with a backslash, while the error is expected to show it with a
        // forward slash.
        EXPECT_FALSE(platform::loadBitmapFile("cg\\bad.bmp", error)) << c.what;
        EXPECT_NE(error.find("cg/bad.bmp: "), std::string::npos) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

TEST(BitmapFile, HeaderKindsAndRowOrdersThatFitLoad) {
    // The twelve colour bytes all differ, so swapped channels or swapped pixels cannot pass
    // unnoticed.
    const uint32_t a = 0x102030, b = 0x405060, c = 0x708090, d = 0xA0B0C0;
    const struct {
        const char* what;
        std::string file;
        // The rows as seen on screen. A bottom-up file stores them the other way round, which is
        // why its data begins with c and d.
        std::vector<uint32_t> top, bottom;
    } cases[] = {
        {"bottom-up", bitmapFile(40, 2, 2, 24, rows24({{c, d}, {a, b}})), {a, b}, {c, d}},
        {"top-down", bitmapFile(40, 2, -2, 24, rows24({{a, b}, {c, d}})), {a, b}, {c, d}},
        {"core header", bitmapFile(12, 2, 2, 24, rows24({{c, d}, {a, b}})), {a, b}, {c, d}},
        {"one column", bitmapFile(40, 1, 2, 24, rows24({{c}, {a}})), {a}, {c}},
    };
    TempDir dir;
    for (const auto& k : cases) {
        TempDir::write("cg/good.bmp", k.file);
        std::string error;
        const auto bitmap = platform::loadBitmapFile("cg\\good.bmp", error);
        // ASSERT leaves the test here, since the lines below use the bitmap.
        ASSERT_TRUE(bitmap) << k.what << ": " << error;
        ASSERT_EQ(bitmap->width(), int32_t(k.top.size())) << k.what;
        ASSERT_EQ(bitmap->height(), 2) << k.what;
        for (int32_t x = 0; x < bitmap->width(); ++x) {
            EXPECT_EQ(bitmap->rgb(x, 0), k.top[size_t(x)]) << k.what << " " << x;
            EXPECT_EQ(bitmap->rgb(x, 1), k.bottom[size_t(x)]) << k.what << " " << x;
        }
    }
}

}  // namespace
