/*
 * Saves coded 640 x 480 frames as PNG files through the platform's screenshot functions, reads
 * them back with the test's own reader and compares them pixel by pixel. The folder list that
 * saveScreenshot works through is state of the whole process, so Folders sets it for one scope and
 * empties it afterwards. One fixed moment is used for each save, which forces name collisions and
 * makes the expected file names exact. The failure tests check the text that reaches stderr or the
 * error string, and that nothing unwanted is left on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "PngReader.h"
#include "TempDir.h"
#include "platform/screenshot.h"

namespace fs = std::filesystem;
using platform::PixelLayout;
using platform::Surface;

namespace {

// 2026-12-18 21:30:05 local time.
std::time_t moment() {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026.
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 18, t.tm_hour = 21, t.tm_min = 30, t.tm_sec = 5;
    // A negative value makes mktime work out for itself whether summer time applies; a fixed 0 or
    // 1 could shift the hour that the file name shows.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Every pixel different from its neighbours, all bits of the word in use.
std::unique_ptr<Surface> codedFrame(PixelLayout layout) {
    auto s = std::make_unique<Surface>(640, 480, layout, platform::SurfaceKind::SystemMemory);
    // The multiplier is odd, so 65536 consecutive pixels take each 16-bit value once. The u suffix
    // matters: the product passes 32 bits near the end of the frame, and only unsigned arithmetic
    // wraps there with a defined result.
    for (int i = 0; i < 640 * 480; ++i) s->pixels()[i] = uint16_t(i * 40503u);
    return s;
}

RgbPicture surfaceRgb(const Surface& s) {
    // Reads 640 * 480 words in one run, so it fits only frames of the size codedFrame makes.
    return rgbOf(std::vector<uint16_t>(s.pixels(), s.pixels() + 640 * 480), 640, 480, s.layout());
}

// The folder list back to none when the test ends.
struct Folders {
    explicit Folders(std::vector<std::string> f) { platform::setScreenshotFolders(std::move(f)); }
    // Runs also when a failed ASSERT leaves the test early, so the next test does not inherit the
    // list.
    ~Folders() { platform::setScreenshotFolders({}); }
};

}  // namespace

TEST(ScreenshotName, DateAndTimeAndASuffixForMorePicturesInOneSecond) {
    std::tm t{};
    // One-digit values show the zero padding: month 0 and day 2 must come out as 01-02.
    t.tm_year = 126, t.tm_mon = 0, t.tm_mday = 2, t.tm_hour = 3, t.tm_min = 4, t.tm_sec = 59;
    EXPECT_EQ(platform::screenshotFileName(t, 1), "varnak-2026-01-02-03-04-59.png");
    EXPECT_EQ(platform::screenshotFileName(t, 2), "varnak-2026-01-02-03-04-59-2.png");
    EXPECT_EQ(platform::screenshotFileName(t, 12), "varnak-2026-01-02-03-04-59-12.png");
}

TEST(Screenshot, TheFirstFolderThatCanBeMadeTakesThePictureAndNoneIsReplaced) {
    TempDir dir;
    // A folder cannot be made below a regular file, whatever rights the test runs with, so the
    // first entry of the list fails on any account.
    TempDir::write("blocker", "a file where a folder would go");
    const Folders folders({(dir.path() / "blocker" / "Varnak").string(), (dir.path() / "pics" / "Varnak").string()});
    // Both rounds save into the same folder at the same moment, so the second finds two names
    // taken and goes on at -3. The branch below relies on Rgb565 coming first.
    for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555}) {
        SCOPED_TRACE(layout == PixelLayout::Rgb565 ? "565" : "555");
        const auto frame = codedFrame(layout);
        testing::internal::CaptureStderr();
        const std::string first = platform::saveScreenshot(*frame, moment());
        const std::string second = platform::saveScreenshot(*frame, moment());
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string folder = (dir.path() / "pics" / "Varnak").string();
        const std::string stem = folder + "/varnak-2026-12-18-21-30-05";
        if (layout == PixelLayout::Rgb565) {
            EXPECT_EQ(first, stem + ".png");
            EXPECT_EQ(second, stem + "-2.png");
        } else {
            EXPECT_EQ(first, stem + "-3.png") << "the pictures of the first round stay";
            EXPECT_EQ(second, stem + "-4.png");
        }
        // Compares the whole output: the folder that failed is not mentioned when a later one
        // works.
        EXPECT_EQ(said, "varnak: screenshot saved to " + first + "\nvarnak: screenshot saved to " + second + "\n");
        for (const std::string& path : {first, second}) {
            RgbPicture picture;
            std::string error;
            ASSERT_TRUE(readPng(path, picture, error)) << error;
            EXPECT_EQ(differingPixels(picture, surfaceRgb(*frame)), 0) << path;
        }
    }
    EXPECT_FALSE(fs::exists(dir.path() / "blocker" / "Varnak"));
}

TEST(Screenshot, WithoutAUsableFolderOneLineSaysWhyAndNothingIsWritten) {
    TempDir dir;
    TempDir::write("blocker", "x");
    const auto frame = codedFrame(PixelLayout::Rgb565);
    {
        const Folders folders({"blocker/a", "blocker/b"});
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform::saveScreenshot(*frame, moment()), "");
        const std::string said = testing::internal::GetCapturedStderr();
        // rfind with position 0 matches only at the start of the text. The system's reason after
        // the bracket is left open.
        EXPECT_EQ(said.rfind("varnak: screenshot not saved: cannot create blocker/a (", 0), 0u) << said;
        EXPECT_NE(said.find("; cannot create blocker/b ("), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    {
        const Folders none({});
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform::saveScreenshot(*frame, moment()), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "varnak: screenshot not saved: no folder for screenshots is known\n");
    }
    // The one entry left is the blocker file itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(Screenshot, AWriteThatFailsIsReportedWithThePath) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fill";
    const auto frame = codedFrame(PixelLayout::Rgb565);
    std::string error;
    // A device is no place for a picture: refused, never renamed over.
    EXPECT_FALSE(platform::writePng("/dev/full", *frame, error));
    EXPECT_EQ(error, "/dev/full: is a device, not a file");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    // writePng does not make the missing parent folder, unlike saveScreenshot, which creates the
    // folders on its list.
    EXPECT_FALSE(platform::writePng("/nonexistent-folder/frame.png", *frame, error));
    EXPECT_EQ(error, "/nonexistent-folder/frame.png: cannot create the file (No such file or directory)");
}
