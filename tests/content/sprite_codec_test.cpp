/*
 * Checks that sprite frames survive the encoder and the engine's decoder, that each kind of row
 * becomes the expected run words, and that colours move off the transparency keys. The frames come
 * from a seeded generator, so every run sees the same pixels. The run words are also pinned one by
 * one, since a round trip alone would still pass if both sides changed together.
 */
#include "EnginePass.h"
#include "Formats.h"

#include "sprites/SpriteFile.h"
#include "sprites/SpriteRuns.h"

#include <gtest/gtest.h>

using namespace content;

namespace {

Frame16 pattern(int w, int h, uint32_t seed) {
    Frame16 f;
    f.width = w;
    f.height = h;
    f.pixels.resize(size_t(w) * size_t(h));
    f.opaque.resize(size_t(w) * size_t(h));
    Rng rng(seed);
    for (int y = 0; y < h; ++y) {
        const int mode = y % 4;  // blank, solid, random, opaque only at the row end
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            f.opaque[i] = mode == 1 || (mode == 2 && rng.below(3) == 0) || (mode == 3 && x == w - 1);
            f.pixels[i] = f.opaque[i] ? uint16_t(rng.next()) : 0;
        }
    }
    return f;
}

}  // namespace

// The engine's loader reads back exactly what the generator wrote, in both
// layouts (5-5-5 as the loader converts it).
TEST(SpriteCodec, FramesSurviveEncodeAndEngineDecode) {
    const std::vector<Frame16> frames = {pattern(1, 1, 1), pattern(1, 9, 2), pattern(17, 8, 3), pattern(128, 64, 4)};
    const Bytes bytes = encodeSpriteFile(frames);
    for (bool is555 : {false, true}) {
        SCOPED_TRACE(is555 ? "5-5-5" : "5-6-5");
        std::string error;
        const SpriteSequence back = decodeSpriteFile(bytes, "round.spr", is555, {}, error);
        ASSERT_TRUE(back) << error;
        ASSERT_EQ(back[0].count, frames.size());
        for (size_t f = 0; f < frames.size(); ++f) {
            const Frame16& a = frames[f];
            const Frame16 b = expandFrame(back[f]);
            // The sizes must match before the pixel loop, which indexes b with the pixel count of
            // a.
            ASSERT_EQ(a.width, b.width);
            ASSERT_EQ(a.height, b.height);
            EXPECT_EQ(a.opaque, b.opaque) << "frame " << f;
            for (size_t i = 0; i < a.pixels.size(); ++i)
                if (a.opaque[i]) {
                    ASSERT_EQ(is555 ? to555(a.pixels[i]) : a.pixels[i], b.pixels[i]) << "frame " << f << " pixel " << i;
                }
        }
    }
}

TEST(SpriteCodec, RowsFollowTheEncoderRules) {
    Frame16 f;
    f.width = 4;
    f.height = 4;
    // blank row, solid row, row ending opaque, row ending transparent
    f.opaque = {0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0};
    f.pixels.assign(16, 7);
    // Each row is a series of pairs, pixels to skip and pixels to draw, with the drawn colours
    // after their pair. The blank row is 4, 0; the last row is 0, 1, 7 and then 3, 0 for its
    // transparent tail.
    const std::vector<uint16_t> expected = {4, 0, 0, 4, 7, 7, 7, 7, 2, 2, 7, 7, 0, 1, 7, 3, 0};
    const std::vector<uint16_t> runs = encodeRuns(f);
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(checkRuns(4, 4, runs.data(), uint32_t(runs.size())), "");
}

TEST(SpriteCodec, KeyColoursAreNudgedAway) {
    EXPECT_NE(to565Safe(255, 0, 255), 0xF81F);
    EXPECT_NE(to565Safe(255, 4, 255) & 0xFFDF, 0xF81F);  // 5-5-5 drops the low green bit
    EXPECT_NE(to565Safe(0, 255, 0), 0x07E0);
    // 250 gives a 6-bit green of 62, or 0x07C0, which equals the key once the low green bit is
    // shifted out.
    EXPECT_NE(to565Safe(0, 250, 0) >> 6, 0x07E0 >> 6);  // 5-5-5 green key
    EXPECT_EQ(pictureSafe(0x00FF00) == KeyGreen, false);
    EXPECT_EQ(pictureSafe(0x204060), 0x204060u);
}
