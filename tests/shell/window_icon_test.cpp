/*
 * Checks the window icon from choosing its file to the pixels the headless platform ends up
 * holding. The first two tests get candidate paths from decideGameFolders, pass them to
 * useWindowIcon and look at both windowIcon and what was printed to stderr. One uses the icon in
 * the build tree, the other temporary folders where that file is absent or spoiled. The last test
 * leaves the window out and calls the PNG reader directly, on pictures it has just written itself.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "PngReader.h"
#include "TempDir.h"
#include "platform/headless.h"
#include "platform/screenshot.h"
#include "platform/window_icon.h"
#include "settings/GameFolders.h"
#include "shell/HeadlessGame.h"
#include "shell/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

// The icon files a program in folder looks at, as the game decides them;
// an installed game on this machine stays out of it.
std::vector<std::string> iconFilesOf(const fs::path& folder) {
    // Starting from the machine's real facts keeps the other inputs of the decision as they are;
    // only the folders that lead to icons are replaced.
    FolderFacts facts = machineFacts();
    facts.programFolder = folder.string();
    facts.installedIconFolder = facts.iconsFromProgram = "";
    return decideGameFolders(facts).iconFiles;
}

const std::string IconInTree = "icons/hicolor/64x64/apps/varnak.png";

// The platform alone, headless, with no icon yet.
HeadlessSetup platformOnly() {
    HeadlessSetup setup;
    setup.display = HeadlessSetup::Display::None;
    return setup;
}

}  // namespace

TEST(WindowIcon, TheGameFromTheBuildTreeShowsItsOwn64PixelIcon) {
    HeadlessGame game(platformOnly());
    ASSERT_TRUE(game.ok()) << game.error();
    const fs::path buildTree = fs::path(VARNAK_BINARY).parent_path();
    const std::vector<std::string> files = iconFilesOf(buildTree);
    ASSERT_FALSE(files.empty());
    // The paths are compared as strings, so the expected one is normalised first.
    EXPECT_EQ(files[0], (buildTree / IconInTree).lexically_normal().string());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(platform::useWindowIcon(files));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    const platform::headless::Icon& icon = platform::headless::windowIcon();
    ASSERT_EQ(icon.width, 64);
    ASSERT_EQ(icon.height, 64);
    // The opaque pixels as libpng's own RGB reading of the file gives them;
    // the ship's middle is one of them.
    RgbPicture file;
    std::string error;
    ASSERT_TRUE(readPng(files[0], file, error)) << error;
    ASSERT_EQ(file.width * file.height, 64 * 64);
    // Row 32, column 32 is index 32 * 64 + 32 = 2080; the low byte of a pixel is its alpha.
    EXPECT_EQ(icon.pixels[32 * 64 + 32] & 0xff, 0xffu);
    long opaque = 0, differing = 0;
    // Icon pixels are packed with red in the top byte, then green, blue and alpha, while the
    // file's picture has three bytes per pixel: pixel 2080 is compared with bytes 6240 to 6242.
    // Pixels that are not fully opaque are skipped, since the RGB reading has no alpha to compare.
    for (size_t i = 0; i < icon.pixels.size(); ++i) {
        const uint32_t p = icon.pixels[i];
        if ((p & 0xff) != 0xff) continue;
        ++opaque;
        differing += file.rgb[3 * i] != uint8_t(p >> 24) || file.rgb[3 * i + 1] != uint8_t(p >> 16) ||
                     file.rgb[3 * i + 2] != uint8_t(p >> 8);
    }
    // Without this the comparison would also pass if every pixel had been skipped.
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(differing, 0);
}

TEST(WindowIcon, ADamagedIconIsNamedOnceAndAMissingOneSaysNothing) {
    const std::string png = TempDir::read((fs::path(VARNAK_BINARY).parent_path() / IconInTree).string());
    // Half of more than 100 bytes still holds the 8-byte PNG signature, so the "cut short" case
    // differs from "not a PNG".
    ASSERT_GT(png.size(), 100u);
    struct Case {
        const char* what;
        std::string contents;  // none: no file at all
        bool present;
    } cases[] = {
        {"missing", "", false},
        {"not a PNG", "GIF89a and then some", true},
        {"cut short", png.substr(0, png.size() / 2), true},
        {"empty", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.present) TempDir::write(IconInTree, c.contents);
        HeadlessGame game(platformOnly());
        ASSERT_TRUE(game.ok()) << game.error();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(platform::useWindowIcon(iconFilesOf(dir.path())));
        const std::vector<std::string> said = lines(testing::internal::GetCapturedStderr());
        if (c.present) {
            // Fatal on a mismatch, because said[0] is read next.
            ASSERT_EQ(said.size(), 1u);
            EXPECT_NE(said[0].find((dir.path() / IconInTree).string()), std::string::npos) << said[0];
        } else {
            EXPECT_TRUE(said.empty());
        }
        EXPECT_EQ(platform::headless::windowIcon().width, 0);
    }
}

TEST(WindowIcon, AnyPngBecomesRgbaAndAnOversizedOneIsRefused) {
    TempDir dir;
    // Every 16-bit pixel a different colour, as an RGB file without alpha.
    platform::Surface small(5, 3, platform::PixelLayout::Rgb565, platform::SurfaceKind::SystemMemory);
    // The multiplier is odd, so the products stay distinct after the cut to 16 bits: i = 2 gives
    // 81006, stored as 15470.
    for (int i = 0; i < 15; ++i) small.pixels()[i] = uint16_t(i * 40503u);
    std::string error;
    ASSERT_TRUE(platform::writePng("small.png", small, error)) << error;
    platform::RgbaPicture read;
    ASSERT_TRUE(platform::readPngRgba("small.png", read, error)) << error;
    ASSERT_EQ(read.width, 5);
    ASSERT_EQ(read.height, 3);
    for (int i = 0; i < 15; ++i) {
        uint8_t r, g, b;
        platform::unpackColour(small.pixels()[i], small.layout(), r, g, b);
        EXPECT_EQ(read.pixels[size_t(i)], uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | 0xff) << i;
    }

    // One pixel too wide and only one high, so the width alone must cause the refusal.
    platform::Surface wide(platform::MaxIconSide + 1, 1, platform::PixelLayout::Rgb565,
                           platform::SurfaceKind::SystemMemory);
    ASSERT_TRUE(platform::writePng("wide.png", wide, error)) << error;
    platform::RgbaPicture refused;
    EXPECT_FALSE(platform::readPngRgba("wide.png", refused, error));
    // rfind from position 0 tests for a prefix; the rest of the message is left open.
    EXPECT_EQ(error.rfind("wide.png: 513 x 1 pixels", 0), 0u) << error;
    EXPECT_TRUE(refused.pixels.empty());
}
