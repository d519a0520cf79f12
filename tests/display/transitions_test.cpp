/*
 * Checks the picture transitions pixel by pixel: brightness scaling, cross-fades, fades to and
 * from black, and mosaic frames. The fixture starts the game in one of two 16-bit pixel layouts,
 * fills two surfaces with seeded noise and has the headless platform keep presented frames. A test
 * clears the kept frames, runs a transition, then counts the frames and compares the last one.
 * Expected channel values are worked out again here with plain integer arithmetic.
 */
#include <gtest/gtest.h>

#include <random>

#include "GameFixture.h"
#include "display/Surfaces.h"
#include "display/Transitions.h"
#include "state/GameState.h"

namespace {

struct Channels {
    int r, g, b;
};

// Gives raw channel values, not scaled to a common range: green reaches 63 in 5-6-5 but 31 in
// 5-5-5. Red needs no mask in 5-6-5, since shifting 16 bits by 11 leaves five.
Channels split(uint16_t p, bool is555) {
    if (is555) return {(p >> 10) & 31, (p >> 5) & 31, p & 31};
    return {p >> 11, (p >> 5) & 63, p & 31};
}

}  // namespace

class TransitionTest : public GameTest, public ::testing::WithParamInterface<platform::PixelLayout> {
protected:
    void SetUp() override {
        start(GetParam());
        settings.is555 = is555() ? 1 : 0;
        openInput();
        // The game gets a bare pointer; the fixture's work member keeps ownership.
        game.workSurface = (work = createWorkSurface(640, 480)).get();
        from = createWorkSurface(640, 480);
        to = createWorkSurface(640, 480);
        // A fixed seed gives the same two pictures on every run, so a failing pixel index can be
        // reproduced.
        std::mt19937 random(7);
        // Bit 15 belongs to no channel in 5-5-5, so the mask keeps it out of the source pictures.
        const uint16_t mask = is555() ? 0x7FFF : 0xFFFF;
        for (int i = 0; i < 640 * 480; ++i) {
            from->pixels()[i] = uint16_t(random()) & mask;
            to->pixels()[i] = uint16_t(random()) & mask;
        }
        platform::headless::keepFrames(true);
    }
    bool is555() const { return GetParam() == platform::PixelLayout::Rgb555; }
    SurfacePtr work, from, to;
};

TEST_P(TransitionTest, BrightnessScalesEveryChannelAloneAtEveryLevel) {
    // Full channels one at a time, then all together: no bleed between them.
    const uint16_t probes[] = {uint16_t(is555() ? 0x7C00 : 0xF800), uint16_t(is555() ? 0x03E0 : 0x07E0), 0x001F,
                               uint16_t(is555() ? 0x7FFF : 0xFFFF)};
    for (int level = 0; level <= 33; ++level) {
        for (int i = 0; i < 640 * 480; ++i) from->pixels()[i] = probes[i % 4];
        scaleBrightness(from.get(), to.get(), level);
        // The probes repeat every four pixels, so eight pixels cover each probe twice.
        for (int i = 0; i < 8; ++i) {
            const Channels in = split(from->pixels()[i], is555()), out = split(to->pixels()[i], is555());
            // Levels above 32 must act as 32, full brightness; the loop goes to 33 to test that.
            const int l = level > 32 ? 32 : level;
            EXPECT_EQ(out.r, in.r * l / 32) << level;
            EXPECT_EQ(out.g, in.g * l / 32) << level;
            EXPECT_EQ(out.b, in.b * l / 32) << level;
            if (is555()) {
                EXPECT_EQ(to->pixels()[i] & 0x8000, 0);
            }
        }
    }
    // Seeded pixel values over the whole picture, every level: each channel
    // is floor(c x level / 32), and 5-5-5 leaves bit 15 clear.
    std::mt19937 random(2026);
    const uint16_t mask = is555() ? 0x7FFF : 0xFFFF;
    for (int i = 0; i < 640 * 480; ++i) from->pixels()[i] = uint16_t(random()) & mask;
    for (int level = 0; level <= 34; ++level) {
        scaleBrightness(from.get(), to.get(), level);
        const int l = level > 32 ? 32 : level;
        int wrong = 0, first = -1;
        for (int i = 0; i < 640 * 480; ++i) {
            const Channels in = split(from->pixels()[i], is555());
            // Each channel is rounded down before packing: at level 16, red 31 becomes 15 and a
            // 5-6-5 green of 63 becomes 31.
            const uint16_t want = is555() ? uint16_t((in.r * l / 32) << 10 | (in.g * l / 32) << 5 | in.b * l / 32)
                                          : uint16_t((in.r * l / 32) << 11 | (in.g * l / 32) << 5 | in.b * l / 32);
            // Mismatches are counted and the first index is kept, so a bad level gives one message
            // instead of up to 307200.
            if (to->pixels()[i] != want && wrong++ == 0) first = i;
        }
        EXPECT_EQ(wrong, 0) << "level " << level << ", first at pixel " << first << ": "
                            << (first >= 0 ? from->pixels()[first] : 0) << " gave " << (first >= 0 ? to->pixels()[first] : 0);
    }
}

TEST_P(TransitionTest, CrossFadeWeighsBothPicturesAndStepFourPresentsNineFrames) {
    platform::headless::clearKeptFrames();
    crossFade(from.get(), to.get(), 4);
    const auto& frames = platform::headless::keptFrames();
    // Step 4 gives weights 0, 4, ... 32, which is nine frames. The assertion must stop the test
    // here, as back() needs a non-empty list.
    ASSERT_EQ(frames.size(), 9u);
    EXPECT_EQ(frames.back().pixels, std::vector<uint16_t>(to->pixels(), to->pixels() + 640 * 480))
        << "weight 32 is the to-picture exactly";
    blendInto(from.get(), to.get(), work.get(), 12);
    for (int i = 0; i < 1000; ++i) {
        const Channels a = split(from->pixels()[i], is555()), b = split(to->pixels()[i], is555());
        const Channels w = split(work->pixels()[i], is555());
        // The two products are rounded down separately, so equal inputs can lose one: 31 and 31
        // give 19 + 11 = 30.
        ASSERT_EQ(w.r, a.r * 20 / 32 + b.r * 12 / 32) << i;
        ASSERT_EQ(w.g, a.g * 20 / 32 + b.g * 12 / 32) << i;
        ASSERT_EQ(w.b, a.b * 20 / 32 + b.b * 12 / 32) << i;
    }
}

TEST_P(TransitionTest, FadesEndOnThePictureOrBlackAndAHeldConfirmEndsThemAtOnce) {
    platform::headless::clearKeptFrames();
    fadeOut(from.get());
    ASSERT_EQ(platform::headless::keptFrames().size(), 33u);
    for (uint16_t p : platform::headless::keptFrames().back().pixels) ASSERT_EQ(p, 0);

    for (uint8_t key : {platform::DikReturn, platform::DikSpace}) {
        platform::headless::clearKeptFrames();
        platform::headless::setKey(key, true);
        fadeIn(from.get());
        // Released before the assertions, because a failing ASSERT leaves the test and would skip
        // the release.
        platform::headless::setKey(key, false);
        ASSERT_EQ(platform::headless::keptFrames().size(), 1u);
        EXPECT_EQ(platform::headless::keptFrames()[0].pixels,
                  std::vector<uint16_t>(from->pixels(), from->pixels() + 640 * 480));
    }
    platform::headless::clearKeptFrames();
    platform::headless::setKey(platform::DikReturn, true);
    crossFade(from.get(), to.get(), 1);
    platform::headless::setKey(platform::DikReturn, false);
    EXPECT_EQ(platform::headless::keptFrames().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, TransitionTest,
                         ::testing::Values(platform::PixelLayout::Rgb565, platform::PixelLayout::Rgb555));

class MosaicTest : public GameTest {};

TEST_F(MosaicTest, FrameFifteenHasBlocksOf68WithClippedLastRowAndColumn) {
    std::vector<SurfacePtr> frames;
    for (auto& f : game.mosaicFrames) {
        frames.push_back(createWorkSurface(640, 480));
        f = frames.back().get();
    }
    auto title = createWorkSurface(640, 480);
    // Values wrap at 16 bits, from row 102 on, so they are not unique over the picture; source()
    // below wraps the same way.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) title->pixels()[y * 640 + x] = uint16_t(y * 640 + x);
    buildMosaicFrames(title.get());
    const platform::Surface& f = *game.mosaicFrames[15];
    auto source = [](int x, int y) { return uint16_t(y * 640 + x); };
    // A block shows its top-left source pixel throughout, so x maps to x / 68 * 68: 67 gives 0,
    // 611 gives 544 and 639 gives 612.
    EXPECT_EQ(f.pixel(0, 0), source(0, 0));
    EXPECT_EQ(f.pixel(67, 67), source(0, 0));
    EXPECT_EQ(f.pixel(68, 0), source(68, 0));
    EXPECT_EQ(f.pixel(639, 0), source(612, 0)) << "the last column starts at 612, 28 wide";
    EXPECT_EQ(f.pixel(611, 0), source(544, 0));
    EXPECT_EQ(f.pixel(0, 479), source(0, 476)) << "the last row starts at 476, 4 high";
    EXPECT_EQ(f.pixel(0, 475), source(0, 408));
    EXPECT_EQ(f.pixel(639, 479), source(612, 476));
    EXPECT_EQ(game.mosaicFrames[0]->pixel(9, 9), source(8, 8)) << "frame 0 has blocks of 8";
}
