/*
 * Checks the decoding of sprite files held in memory, then the loaders that read them from disk.
 * The tests build file bytes from small grids or hand-written run words, decode them, and compare
 * the stored words or what blitCopy puts on a screen. Run data are a skip, a pixel count and that
 * many pixels, repeated along each row, so the expected values can be traced by walking the words.
 */
#include <gtest/gtest.h>

#include "SpriteFixtures.h"
#include "TempDir.h"
#include "display/ScreenTables.h"
#include "sprites/Blitters.h"
#include "sprites/SpriteFile.h"

namespace {

// The path is not opened: the bytes come from the argument, and the name only turns up as the
// prefix of error messages.
SpriteSequence decode(const std::string& bytes, bool is555 = false, SpriteTreatment t = {}, std::string* error = nullptr) {
    std::string ignored;
    return decodeSpriteFile(bytes, "sprite\\test.spr", is555, t, error ? *error : ignored);
}

// Draws frame 0 at (0, 0) of a screen and reads back its width x height.
Grid drawn(const SpriteFrame& f, int32_t width, int32_t height) {
    Screen s;
    blitCopy(0, 0, f, s.data(), 640);
    Grid g = makeGrid(width, height);
    // 0x1234 stands for the untouched screen, so a frame pixel of that value would be read back as
    // never drawn.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (s.at(x, y) != 0x1234) g.at(x, y) = s.at(x, y);
    return g;
}

TEST(SpriteFile, DecodingRuleEdgeCases) {
    struct Case {
        const char* name;
        uint16_t width, height;
        std::vector<uint16_t> runs;
        std::vector<uint32_t> expected;  // width x height cells
    };
    const uint32_t C = Clear;
    // In the second case 3, 0 skips all of row 0, then 0, 2, 7, 8 fills columns 0 and 1 of row 1.
    // In the third the skip of 9 only ends row 0, and 1, 1, 5 lands in column 1 of row 1.
    const Case cases[] = {
        {"wordCount 0 draws nothing", 3, 2, {}, {C, C, C, C, C, C}},
        {"blank row (width, 0), then row 1 from column 0", 3, 2, {3, 0, 0, 2, 7, 8}, {C, C, C, 7, 8, C}},
        {"a skip past the width ends the row, no carry", 3, 2, {9, 0, 1, 1, 5}, {C, C, C, C, 5, C}},
        {"a run that reaches the width ends the row", 2, 2, {0, 2, 1, 2, 1, 1, 3}, {1, 2, C, 3}},
        {"the last row needs no trailing skip", 3, 2, {0, 1, 4, 2, 0, 0, 1, 6}, {4, C, C, 6, C, C}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto seq = decode(spriteFileBytes({FileFrame{0, c.width, c.height, c.runs}}), false, {}, &error);
        ASSERT_TRUE(seq) << error;
        const Grid g = drawn(seq[0], c.width, c.height);
        EXPECT_EQ(g.cells, c.expected);
    }
}

TEST(SpriteFile, TreatmentsExactValues) {
    struct Case {
        const char* name;
        SpriteTreatment t;
        uint16_t pixel, expected;
    };
    // Channels round down. Tinting 0x8410 (16, 32, 16) with white gives 8 + 15 = 23, 16 + 31 = 47
    // and 23, which is 0xBDF7. Alpha counts in 32nds: level 8 over black leaves 31 * 8 / 32 = 7
    // and 63 * 8 / 32 = 15.
    const Case cases[] = {
        {"none", {0, 0xF800, 0}, 0x1234, 0x1234},
        {"unknown code", {3, 0xF800, 0}, 0x1234, 0x1234},
        {"fill", {TreatFill, 0x07FF, 0}, 0x1234, 0x07FF},
        {"tint with black halves each channel", {TreatTint, 0x0000, 0}, 0xFFFF, 0x7BEF},
        {"tint with white: half plus half the maximum", {TreatTint, 0xFFFF, 0}, 0x0000, 0x7BEF},
        {"tint with white of a mid pixel", {TreatTint, 0xFFFF, 0}, 0x8410, 0xBDF7},
        {"alpha 0 leaves the pixel", {TreatAlpha, 0xFFFF, 0}, 0x1234, 0x1234},
        {"alpha 32 gives the colour", {TreatAlpha, 0xF81F, 32}, 0x07E0, 0xF81F},
        {"alpha 40 gives the colour", {TreatAlpha, 0xF81F, 40}, 0x07E0, 0xF81F},
        {"alpha 16 halves both", {TreatAlpha, 0xFFFF, 16}, 0x0000, 0x7BEF},
        {"alpha 8: a quarter of the colour", {TreatAlpha, 0xFFFF, 8}, 0x0000, uint16_t((7 << 11) | (15 << 5) | 7)},
    };
    Grid g = makeGrid(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.at(0, 0) = c.pixel;
        auto seq = decode(spriteFileBytes({fileFrame(g)}), false, c.t);
        ASSERT_TRUE(seq);
        // A one-pixel frame is stored as skip 0, count 1, pixel, so word 2 is the pixel.
        EXPECT_EQ(seq[0].runs[2], c.expected);
        EXPECT_EQ(treatPixel(c.pixel, c.t), c.expected);
    }
}

TEST(SpriteFile, To555ConvertsPixelsButNeverSkipOrCountWords) {
    EXPECT_EQ(to555(0xFFFF), 0x7FFF);
    EXPECT_EQ(to555(0x07E0), 0x03E0);
    EXPECT_EQ(to555(0xF81F), 0x7C1F);
    EXPECT_EQ(to555(0x0020), 0x0000);  // the lowest green bit is dropped
    // Skip and count values that would change if they were converted.
    const std::vector<uint16_t> runs{2016, 2, 0xFFFF, 0x07E0, 1982, 0};
    // 2016 + 2 + 1982 = 4000, so the words fill exactly one row. 2016 is 0x07E0, the same bits as
    // the second pixel: only its position tells the decoder to leave it alone.
    auto seq = decode(spriteFileBytes({FileFrame{0, 4000, 1, runs}}), true);
    ASSERT_TRUE(seq);
    const std::vector<uint16_t> got(seq[0].runs.get(), seq[0].runs.get() + seq[0].wordCount);
    EXPECT_EQ(got, (std::vector<uint16_t>{2016, 2, 0x7FFF, 0x03E0, 1982, 0}));
}

TEST(SpriteFile, TreatmentComesBeforeTheConversion) {
    Grid g = makeGrid(1, 1, 0x0000);
    // White over black tints to 0x7BEF, which converts to 0x3DEF. In the other order the tint
    // would leave 0x7BEF in a 5-5-5 frame.
    auto seq = decode(spriteFileBytes({fileFrame(g)}), true, {TreatTint, 0xFFFF, 0});
    ASSERT_TRUE(seq);
    EXPECT_EQ(seq[0].runs[2], to555(0x7BEF));
}

TEST(SpriteFile, FrameCountInFirstFrameHeaderWordsInOthers) {
    const Grid g = patternGrid(5, 4);
    // The 77 written for frame 0 must come out as 3, the number of frames.
    auto seq = decode(spriteFileBytes({fileFrame(g, 77), fileFrame(g, 88), fileFrame(g, 99)}));
    ASSERT_TRUE(seq);
    EXPECT_EQ(seq[0].count, 3);
    EXPECT_EQ(seq[1].count, 88);
    EXPECT_EQ(seq[2].count, 99);
    EXPECT_EQ(seq[2].width, 5);
    EXPECT_EQ(seq[2].height, 4);
    EXPECT_EQ(drawn(seq[1], 5, 4).cells, g.cells);
}

TEST(SpriteFile, WideFramesAreWalkedWhole) {
    // 4000 x 40 opaque pixels: far more than 65536 words of run data.
    const Grid g = makeGrid(4000, 40, 0x1111);
    // A walk with a 16-bit position could not get through the 160000 pixels, and the words near
    // the end would keep 0x1111.
    auto seq = decode(spriteFileBytes({fileFrame(g)}), true, {TreatFill, 0xFFFF, 0});
    ASSERT_TRUE(seq);
    ASSERT_GT(seq[0].wordCount, 65536u);
    EXPECT_EQ(seq[0].runs[seq[0].wordCount - 1], 0x7FFF);
    EXPECT_EQ(seq[0].runs[seq[0].wordCount - 4000], 0x7FFF);
}

TEST(SpriteFile, BrokenFilesAreRefusedNamingFileAndFrame) {
    const Grid g = patternGrid(4, 3);
    const FileFrame good = fileFrame(g);
    // Only the second of two good frames is altered, so the message has to name frame 1.
    auto with = [&](auto change) {
        std::vector<FileFrame> frames{good, good};
        change(frames[1]);
        return spriteFileBytes(frames);
    };
    // The magic takes 15 bytes, 14 characters and a zero, so index 14 is its terminator. The cut
    // to 16 bytes below leaves one byte after it.
    std::string magic15 = spriteFileBytes({good});
    magic15[14] = '!';
    std::string shortHeader = spriteFileBytes({good});
    shortHeader += std::string("\x01\x00\x02", 3);
    std::string noCount = spriteFileBytes({good});
    noCount.resize(16);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The altered frame is 4 x 3. The run 2, 3 would reach column 5; a skip of 6 ends the row, so
    // its count must be 0; 0, 3 fits the row but has two words left; three pairs of 4, 0 use up
    // the rows before pixel 9.
    const Case cases[] = {
        {"15th byte of the magic not zero", magic15, "wrong magic"},
        {"other magic", "QXSpriteVer2.0" + std::string(1, '\0') + "\x01\x00", "wrong magic"},
        {"empty file", "", "wrong magic"},
        {"no frame count", noCount, "before the frame count"},
        {"no frames", spriteFileBytes({}, 0), "no frames"},
        {"more frames claimed than stored", spriteFileBytes({good}, 2), "frame 1: file ends inside the frame header"},
        {"file shorter than its run data", with([](FileFrame& f) { f.claimedWords = int64_t(f.runs.size()) + 5; }),
         "frame 1: claims"},
        {"a run crossing the row end", with([](FileFrame& f) { f.runs = {2, 3, 1, 2, 3, 0, 4, 1, 2, 3, 4}; }),
         "frame 1: a run crosses the row end"},
        {"a skip past the width followed by pixels", with([](FileFrame& f) { f.runs = {6, 2, 1, 2}; }),
         "frame 1: pixels follow a skip that ends the row"},
        {"a count past wordCount", with([](FileFrame& f) { f.runs = {0, 3, 1, 2}; }),
         "frame 1: a run's count passes the word count"},
        {"data ending inside a run", with([](FileFrame& f) { f.runs = {0, 1, 5, 3}; }),
         "frame 1: run data end inside a run"},
        {"pixels below the last row", with([](FileFrame& f) { f.runs = {4, 0, 4, 0, 4, 0, 0, 1, 9}; }),
         "frame 1: pixels below the last row"},
        {"absurd size", with([](FileFrame& f) { f.width = 60000; }), "frame 1: absurd size"},
        {"runs in a frame of size 0", with([](FileFrame& f) { f.width = 0; }), "frame 1: run data in a frame of size 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(decode(c.bytes, false, {}, &error));
        EXPECT_NE(error.find("sprite\\test.spr: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(SpriteFile, LoadersReadThroughTheGameFileNames) {
    TempDir dir;
    const Grid g = makeGrid(2, 1, 0x0000);
    // Written with a slash and mixed case, but loaded with a backslash and in lower case.
    TempDir::write("sprite/Ship.SPR", spriteFileBytes({fileFrame(g)}));
    std::string error;
    auto plain = loadSprite("sprite\\ship.spr", false, error);
    ASSERT_TRUE(plain) << error;
    auto filled = loadSpriteColoured("sprite\\ship.spr", false, 0xF800, TreatFill, error);
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled[0].runs[2], 0xF800);
    auto tinted = loadSpriteColoured("sprite\\ship.spr", false, 0xFFFF, TreatTint, error);
    EXPECT_EQ(tinted[0].runs[2], 0x7BEF);
    // The level arrives reduced modulo 65536: -1 acts as a level above 32.
    auto alpha = loadSpriteAlpha("sprite\\ship.spr", false, 0x001F, -1, TreatAlpha, error);
    EXPECT_EQ(alpha[0].runs[2], 0x001F);
    EXPECT_FALSE(loadSprite("sprite\\missing.spr", false, error));
    EXPECT_NE(error.find("sprite\\missing.spr: cannot be opened"), std::string::npos) << error;
}

}  // namespace
