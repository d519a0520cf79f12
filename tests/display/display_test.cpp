/*
 * Exercises how the display is chosen and set up: the path flags taken from the mode word, the
 * pixel layout probe, the colour keys of surfaces and bitmaps, the flip chain, and the choice of a
 * Direct3D device. The layout tests run once in 5-6-5 and once in 5-5-5, and start and stop the
 * game themselves. In them the probe comes before video surfaces and bitmaps are made, because the
 * layout it stores in the settings decides what follows.
 */
#include <gtest/gtest.h>

#include "BmpWriter.h"
#include "GameFixture.h"
#include "TempDir.h"
#include "display/Surfaces.h"
#include "shell/Reset.h"

// The render bits run from 0x1000 to 0x8000 and the lowest one set decides. 0x9022 holds 0x8000
// and 0x1000, so it gives the same result as 0x1022.
TEST(RenderPathFlags, EachModeBitAndTheLowestWins) {
    struct Case {
        uint16_t flags;
        int softwareSprites, direct3DMode, composeInWorkSurface;
        bool directDraw;
    } cases[] = {
        {0x1022, 1, 0, 1, true},   // "Normal Sprite"
        {0x1012, 1, 0, 0, true},   // "Normal Sprite" with "No FX": straight into the back buffer
        {0x2012, 0, 0, 0, true},   // "Use DDraw Blt"
        {0x4022, 0, 0, 0, true},   // "Mixed Mode"
        {0x8022, 0, 1, 0, false},  // "Use Direct3D"
        {0x0022, 0, 0, 0, false},  // no render bit: the Direct3D display, no path flag
        {0x9022, 1, 0, 1, true},   // Direct3D and Normal: the lowest bit wins
        {0xA022, 0, 0, 0, true},   // Direct3D and Blt
        {0x3012, 1, 0, 0, true},   // Blt and Normal
    };
    for (const Case& c : cases) {
        // A reset before each case keeps flags set by the case before from passing for the result
        // of this one.
        resetGame();
        setRenderPathFlags(c.flags);
        EXPECT_EQ(game.softwareSprites, c.softwareSprites) << std::hex << c.flags;
        EXPECT_EQ(game.direct3DMode, c.direct3DMode) << std::hex << c.flags;
        EXPECT_EQ(game.composeInWorkSurface, c.composeInWorkSurface) << std::hex << c.flags;
        EXPECT_EQ(usesDirectDrawDisplay(c.flags), c.directDraw) << std::hex << c.flags;
    }
}

// The empty SetUp replaces the one of GameTest, so each test picks its own moment and flags for
// start; the probe test starts the game twice.
class LayoutTest : public GameTest, public ::testing::WithParamInterface<platform::PixelLayout> {
protected:
    void SetUp() override {}
    bool is555() const { return GetParam() == platform::PixelLayout::Rgb555; }
};

TEST_P(LayoutTest, ProbeSetsTheLayoutAndSurfacesTakeTheirKeys) {
    for (uint16_t flags : {uint16_t(0x1022), uint16_t(0x8022)}) {
        start(GetParam(), flags);
        // In the 5-5-5 run this value is wrong on purpose: the work surface cannot get its key
        // from it, and the probe has to change it.
        settings.is555 = 0;
        // A work surface keys itself from its own format, before the probe.
        auto work = createWorkSurface(32, 32);
        ASSERT_TRUE(work);
        EXPECT_EQ(work->colorKey(), is555() ? 0x03E0 : 0x07E0);
        probeDisplayLayout();
        EXPECT_EQ(settings.is555, is555() ? 1 : 0);
        EXPECT_EQ(game.primary->pixel(0, 0), 0) << "the probe pixel is set back to black";
        auto video = createVideoSurface(32, 32);
        ASSERT_TRUE(video);
        EXPECT_EQ(video->colorKey(), is555() ? 0x03E0 : 0x07E0);
        PixelFormatInfo info;
        ASSERT_TRUE(probePixelFormat(game.primary, info));
        // Five blue bits lie below green in both layouts. Red starts above five or six green bits,
        // at 10 or 11.
        EXPECT_EQ(info.greenShift, 5);
        EXPECT_EQ(info.redShift, is555() ? 10 : 11);
        stop();
    }
}

TEST_P(LayoutTest, GreenAreasOfA24BitBitmapBlitTransparent) {
    TempDir dir;
    start(GetParam());
    probeDisplayLayout();
    // Left half pure green, right half a near-green that must stay opaque.
    writeBmp24("sprite/Keyed.bmp", 8, 4, [](int x, int) { return x < 4 ? 0x00FF00u : 0x10F010u; });
    std::string error;
    for (auto load : {loadSurfaceBitmap, loadVideoBitmap}) {
        // The name differs from the written file in case and in its separator, so the lookup has
        // to bridge both.
        auto s = load("SPRITE\\keyed.BMP", error);
        ASSERT_TRUE(s) << error;
        game.backBuffer->colorFill(nullptr, 0x1234);
        // The 8 x 4 picture lands on x 10 to 17. Pixel (11, 11) is therefore source column 1, in
        // the keyed half, and (15, 11) is column 5, in the opaque half.
        ASSERT_EQ(game.backBuffer->bltFast(10, 10, s.get(), nullptr, platform::BltFastSrcColorKey), 0);
        EXPECT_EQ(game.backBuffer->pixel(11, 11), 0x1234);
        EXPECT_NE(game.backBuffer->pixel(15, 11), 0x1234);
        EXPECT_NE(game.backBuffer->pixel(15, 11), s->colorKey());
    }
    EXPECT_FALSE(loadSurfaceBitmap("sprite\\absent.bmp", error));
    EXPECT_NE(error.find("absent.bmp"), std::string::npos);
    TempDir::write("sprite/broken.bmp", "BM not really");
    EXPECT_FALSE(loadVideoBitmap("sprite\\broken.bmp", error));
    stop();
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, LayoutTest,
                         ::testing::Values(platform::PixelLayout::Rgb565, platform::PixelLayout::Rgb555));

class DisplayTest : public GameTest {};

TEST_F(DisplayTest, FlippingShowsTheBackBufferAndKeepsTheSurfaces) {
    platform::headless::keepFrames(true);
    platform::Surface* back = game.backBuffer;
    // A flip passes the contents along the chain while the surface pointers stay put, so back can
    // be filled again each time. After the fifth flip the primary shows 0x5555 and the back buffer
    // has come round to 0x2222, shown by the second.
    for (uint16_t colour : {0x1111, 0x2222, 0x3333, 0x4444, 0x5555}) {
        back->colorFill(nullptr, colour);
        presentFrame();
        EXPECT_EQ(game.backBuffer, back);
        EXPECT_EQ(game.primary->pixel(5, 5), colour);
        EXPECT_EQ(platform::headless::keptFrames().back().pixels[0], colour);
    }
    // Four surfaces in the chain: the back buffer holds the frame of three flips ago.
    EXPECT_EQ(back->pixel(0, 0), 0x2222);
}

TEST(Direct3DDeviceChoice, MostCapableLevelThenThePrimaryDisplay) {
    // The defaults describe a usable device, so a case switches off just the one ability it is
    // about.
    auto device = [](uint32_t level, bool onPrimary, bool capsOk = true, bool filter = true) {
        D3DDeviceInfo d;
        d.capsOk = capsOk;
        d.caps.srcBlendCaps = d.caps.destBlendCaps = platform::BlendCapsSrcAlpha | platform::BlendCapsInvSrcAlpha;
        d.caps.textureFilterCaps = filter ? uint32_t(platform::FilterCapsLinear) : 0u;
        d.caps.textureBlendCaps = platform::TextureBlendCapsModulate;
        d.descriptionOk = true;
        d.description.hardwareLevel = level;
        d.description.onPrimary = onPrimary;
        return d;
    };
    // The answer is the level of the chosen device, and a smaller number ranks higher. Levels 5, 3
    // and 4 give 3 although only the 4 is on the primary display, so the level counts before the
    // display.
    struct Case {
        std::vector<D3DDeviceInfo> devices;
        uint32_t expected;
    } cases[] = {
        {{}, platform::D3DXDefault},
        {{device(5, false), device(3, false), device(4, true)}, 3},
        {{device(3, false), device(3, true)}, 3},                       // a later primary takes over
        {{device(2, true), device(2, false)}, 2},                       // a later secondary does not
        {{device(1, true, false), device(6, false)}, 6},                // caps unreadable: skipped
        {{device(1, true, true, false)}, platform::D3DXDefault},        // no linear filtering
    };
    for (const Case& c : cases) EXPECT_EQ(chooseD3DDevice(c.devices), c.expected);
}
