/*
 * Exercises the content generator, the checker, the contact sheet and the contrast measurement
 * against real files on disk. A shared fixture writes the built content into a temporary folder
 * once, and its tests read that folder back through the same reader the checker uses. The fault
 * cases copy the folder, damage one file of the copy and look for the expected text in the
 * checker's report, so the shared folder has to stay as generated whatever order the tests run in.
 * The sprite finish test needs no folder: it works on small frames drawn in memory.
 */
#include "Builder.h"
#include "Checker.h"
#include "EnginePass.h"
#include "Rules.h"
#include "Sheet.h"
#include "Sprites.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include "sprites/SpriteFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

using namespace content;
namespace fs = std::filesystem;

namespace {

// One generated folder shared by the tests; each fault test breaks a copy.
class ContentFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folders.
        root_ = new fs::path(fs::temp_directory_path() / ("varnak-content-" + std::to_string(::getpid())));
        // A folder left behind under the same process id would mix stale files into the generated
        // ones, so it goes first.
        fs::remove_all(*root_);
        std::string error;
        ASSERT_TRUE(writeContent(root_->string(), buildContent(), error)) << error;
    }
    static void TearDownTestSuite() {
        // With an error code remove_all reports a failure here instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(*root_, ec);
        delete root_;
    }
    // Returns the checker's problems as a list, one entry for each. The reader is built anew for
    // each call, so edits made to the folder beforehand are seen.
    static std::vector<std::string> check(const fs::path& dir) {
        const auto reader = makeFolderReader(dir.string());
        return checkContent(*reader);
    }
    static fs::path* root_;
};

fs::path* ContentFolder::root_ = nullptr;

// Puts a list of problems into one string, one to a line, so that a failed comparison prints the
// whole report.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += x + "\n";
    return s;
}

// Changes the first occurrence only, so the search text must be long enough to hit the intended
// record. If it is not found, the test is marked as failed and the file stays as it was; the
// assertion leaves this helper, not the test that called it.
void replaceInFile(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = TempDir::read(file.string());
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    TempDir::write(file.string(), text);
}

}  // namespace

TEST_F(ContentFolder, GeneratedFolderPassesCheck) {
    EXPECT_EQ(joined(check(*root_)), "");
}

TEST_F(ContentFolder, GenerationIsDeterministic) {
    const std::vector<OutputFile> again = buildContent();
    size_t compared = 0;
    for (const OutputFile& f : again) {
        EXPECT_EQ(TempDir::read(diskPath(root_->string(), f.gameName)), f.data) << f.gameName;
        ++compared;
    }
    // Without this count an empty build would pass, since the loop above would compare nothing.
    EXPECT_GT(compared, 100u);
}

TEST_F(ContentFolder, CheckNamesEachBrokenFixture) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> breakIt;
        const char* expected;
        // A second piece of text the same report must contain, for a message whose middle part,
        // such as a pixel's place, is not pinned down.
        const char* alsoExpected = "";
    };
    const Case cases[] = {
        {"missing frame",
         [](const fs::path& d) {
             const fs::path f = d / "sprite/s020.spr";
             std::string error;
             const SpriteSequence s = decodeSpriteFile(TempDir::read(f.string()), "s020.spr", false, {}, error);
             ASSERT_TRUE(s) << error;
             std::vector<Frame16> frames;
             // Writes back all frames but the last: with 23 frames i runs from 0 to 21 and frame
             // 22 is gone. Comparing i + 1 rather than count - 1 keeps an unsigned count of 0 from
             // wrapping round.
             for (uint32_t i = 0; i + 1 < s[0].count; ++i) frames.push_back(expandFrame(s[i]));
             TempDir::write(f.string(), encodeSpriteFile(frames));
         },
         "sprite\\s020.spr: frame 22: missing"},
        {"missing box on a colliding frame",
         [](const fs::path& d) { replaceInFile(d / "sprite/s021.col", "frame 1 1\nbox 6 4 58 20\n", "frame 1 0\n"); },
         "sprite\\s021.spr: frame 1: collides but has no box 0"},
        {"surface position outside its surface",
         [](const fs::path& d) { replaceInFile(d / "sprite/s002.srf", "\nat ", "\nat 250"); },
         "sprite\\s002.srf: frame 0 at (2500, 50) lies outside its 256 x 256 surface; not placed"},
        {"transparent pixel in the ground rows",
         [](const fs::path& d) {
             const fs::path f = d / "cg/bg_front.bmp";
             std::string b = TempDir::read(f.string());
             // bottom-up rows of 640 * 3 bytes: picture row 100 is file row 379
             const size_t at = 54 + size_t(479 - 100) * 640 * 3 + 320 * 3;
             // A 24-bit bitmap stores blue, green, red, so these three bytes make pure green.
             b[at] = 0;
             b[at + 1] = char(255);
             b[at + 2] = 0;
             TempDir::write(f.string(), b);
         },
         "transparent pixel in the ground rows"},
        {"unknown script command",
         [](const fs::path& d) { replaceInFile(d / "stage1script.txt", "\n240 1 ", "\n200 77 5\n240 1 "); },
         "stage1script.txt:2: record 2: unknown command 77"},
        {"hold that never releases",
         [](const fs::path& d) { replaceInFile(d / "stage1script.txt", "3060 999 1", "3060 999 2"); },
         "exceeds the 1 Cruisers and Carriers"},
        {"Cruiser outside a hold", [](const fs::path& d) { replaceInFile(d / "stage1script.txt", "3060 999 1\n", ""); },
         "Cruiser or Carrier outside a hold phase"},
        {"derived frames missing",
         [](const fs::path& d) {
             replaceInFile(d / "sprite/stage1c.txt", "s021.spr index 21 mode derivedadd colour 65535", "s021.spr index 21 mode nothing");
         },
         "sequence 21 (Dart): needs derived frames"},
        {"missing stage script", [](const fs::path& d) { fs::remove(d / "stage1script.txt"); },
         "stage1script.txt: missing or unreadable"},
        {"malformed number in the stage script",
         [](const fs::path& d) { replaceInFile(d / "stage1script.txt", "\n960 99 140 2 1\n", "\n960 99 140 2 l\n"); },
         "stage1script.txt:11: record 11: 'l' is not a number: the game stops reading the script here"},
        {"stage that never ends", [](const fs::path& d) { replaceInFile(d / "stage1script.txt", " 902\n", " 200 320 200\n"); },
         "never ends"},
        {"run crossing the row end",
         [](const fs::path& d) {
             const fs::path f = d / "sprite/s021.spr";
             std::string b = TempDir::read(f.string());
             // frame 0's block: header, width, height, word count, then its runs
             const int width = uint8_t(b[19]) | uint8_t(b[20]) << 8;
             // The first run now skips width - 1 pixels and then draws 2, one more than the row
             // has left. For a width of 64 the four bytes are 63, 0, 2, 0.
             b[27] = char(width - 1);
             b[28] = char((width - 1) >> 8);
             b[29] = 2;
             b[30] = 0;
             TempDir::write(f.string(), b);
         },
         "sprite\\s021.spr: frame 0: a run crosses the row end"},
        {"overlapping placements",
         [](const fs::path& d) { replaceInFile(d / "sprite/s002.srf", "\nat 52 50\n", "\nat 10 50\n"); },
         "shows another picture in surface 22: placements overlap (in DirectDraw blits; Direct3D)"},
        {"surface created again",
         [](const fs::path& d) {
             // Creating surface 22 a second time drops what s002 had placed there, so the report
             // names s002 although the edit is in s003's file.
             replaceInFile(d / "sprite/s003.srf", "newsurface 23 size 256 256", "newsurface 22 size 256 256");
         },
         "sprite\\s002.spr: frames 0-8: not placed in a surface (the hardware paths draw nothing) (in DirectDraw blits; Direct3D)"},
        {"engine message in the file:line form",
         [](const fs::path& d) {
             replaceInFile(d / "sprite/stage1c.txt", "s000.spr index 0 mode derivedadd", "s000.spr index 0 mode derivedplus");
         },
         "sprite\\stage1c.txt:7: unknown sprite modifier \"derivedplus\""},
        {"record kind the loader passes over",
         [](const fs::path& d) { replaceInFile(d / "sprite/stage1c.txt", "open sprite sprite\\s003.spr", "open sprit sprite\\s003.spr"); },
         "sprite\\stage1c.txt:16: 'sprit' is not a kind of open record (bitmap or sprite): the record loads nothing"},
        {"collide anchor other than the centre",
         [](const fs::path& d) {
             replaceInFile(d / "sprite/stage1c.txt", "s021.col seq 21 collide anchor center", "s021.col seq 21 collide anchor topleft");
         },
         "sprite\\stage1c.txt:62: collide anchor 'topleft': the game's objects take boxes from the frame centre"},
        {"frame placed into a stage picture",
         [](const fs::path& d) { replaceInFile(d / "sprite/s002.srf", "\nsurface 22\nat 0 50\n", "\nsurface 1\nat 0 50\n"); },
         "sprite\\s002.spr: frame 0: placed into stage picture surface 1"},
        {"opaque pixel that becomes the key in 5-5-5 only",
         [](const fs::path& d) {
             const fs::path f = d / "sprite/s021.spr";
             std::string error;
             const SpriteSequence s = decodeSpriteFile(TempDir::read(f.string()), "s021.spr", false, {}, error);
             ASSERT_TRUE(s) << error;
             std::vector<Frame16> frames;
             for (uint32_t i = 0; i < s[0].count; ++i) frames.push_back(expandFrame(s[i]));
             // The opaque and pixels arrays share one index, so the distance to the first 1 here
             // also finds that pixel's colour.
             const auto first = std::find(frames[0].opaque.begin(), frames[0].opaque.end(), 1);
             ASSERT_NE(first, frames[0].opaque.end());
             // In 5-6-5 green is 1, so the pixel differs from the key. 5-5-5 drops green's lowest
             // bit, which leaves (31, 0, 31), the key itself.
             frames[0].pixels[size_t(first - frames[0].opaque.begin())] = 0xF83F;  // (31, 1, 31)
             TempDir::write(f.string(), encodeSpriteFile(frames));
         },
         "sprite\\s021.spr: frame 0: opaque pixel", "and shows as transparent (in DirectDraw blits, 5-5-5; Direct3D, 5-5-5)"},
        {"short fmt chunk",
         [](const fs::path& d) {
             const fs::path f = d / "sound/5.wav";
             std::string b = TempDir::read(f.string());
             // Byte 16 is the low byte of the fmt chunk's size, after the 12-byte RIFF header and
             // the chunk's 4-byte name. The chunk's contents are not shortened.
             b[16] = 16;
             TempDir::write(f.string(), b);
         },
         "sound\\5.wav: fmt chunk has 16 bytes"},
        {"clipping effect",
         [](const fs::path& d) {
             const fs::path f = d / "sound/1.wav";
             std::string b = TempDir::read(f.string());
             // Samples start at byte 46: 12 for the RIFF header, 8 + 18 for the fmt chunk and 8
             // for the data header. From 400 bytes further in, twelve 16-bit samples become 32767,
             // low byte first.
             for (size_t at = 46 + 400; at < 46 + 400 + 2 * 12; at += 2) b.replace(at, 2, "\xFF\x7F");
             TempDir::write(f.string(), b);
         },
         "sound\\1.wav: 12 samples at full scale: it clips"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The copy lies beside the generated folder, not inside it, so the recursive copy cannot
        // run into its own output.
        const fs::path copy = root_->string() + "-broken";
        fs::remove_all(copy);
        fs::copy(*root_, copy, fs::copy_options::recursive);
        // A failed assertion inside breakIt ends that function only; the check below still runs on
        // whatever it left.
        c.breakIt(copy);
        const std::string problems = joined(check(copy));
        // Searches the report instead of comparing all of it, because one fault may bring further
        // problems with it.
        EXPECT_NE(problems.find(c.expected), std::string::npos) << problems;
        EXPECT_NE(problems.find(c.alsoExpected), std::string::npos) << problems;
        fs::remove_all(copy);
    }
}

namespace {

// Returns -1 when the picture cannot be read, which the caller's comparison with 0 turns into a
// failure. Cairo hands back an error surface rather than null, so it is destroyed on both paths.
int pngHeight(const fs::path& png) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.string().c_str());
    const int h = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS ? cairo_image_surface_get_height(s) : -1;
    cairo_surface_destroy(s);
    return h;
}

}  // namespace

// Through the sequence file the sheet gains a row of derived frames per
// row of frames; a file the sequence file does not open is named.
TEST_F(ContentFolder, SheetDrawsTheDerivedFramesTheLoaderBuilds) {
    const fs::path sprite = *root_ / "sprite" / "s021.spr", sequence = *root_ / "sprite" / "stage1c.txt";
    // Must exist before the first sheet is written: the sheets get bare file names and are looked
    // for under this folder afterwards.
    const TempDir out;
    std::vector<std::string> notes;
    ASSERT_EQ(writeContactSheet(sprite.string(), "", "plain.png", notes), "");
    ASSERT_EQ(writeContactSheet(sprite.string(), sequence.string(), "derived.png", notes), "");
    EXPECT_EQ(joined(notes), "");
    const int plain = pngHeight(out.path() / "plain.png"), derived = pngHeight(out.path() / "derived.png");
    EXPECT_GT(plain, 0);
    EXPECT_GT(derived, plain);

    // The same sprite under a name the sequence file does not mention, so the refusal comes from
    // the name and not from the contents.
    fs::copy_file(sprite, out.path() / "stray.spr");
    EXPECT_NE(writeContactSheet((out.path() / "stray.spr").string(), sequence.string(), "stray.png", notes)
                  .find("no sprite record opens"),
              std::string::npos);
}

namespace {

// Gives all pixels the colour but marks only from up to, not including, to as opaque on both axes:
// 10, 3, 7 makes a 4 x 4 square over 3 to 6.
Frame16 squareFrame(int size, int from, int to, uint16_t colour) {
    Frame16 f;
    f.width = f.height = size;
    f.pixels.assign(size_t(size * size), colour);
    f.opaque.assign(size_t(size * size), 0);
    for (int y = from; y < to; ++y)
        for (int x = from; x < to; ++x) f.opaque[size_t(y * size + x)] = 1;
    return f;
}

// Adds the three channels of a 5-6-5 colour. Green has six bits, so it is halved to the 0 to 31
// scale of the others; white gives 31 + 31 + 31 = 93.
int brightness(uint16_t v) { return (v >> 11) + (v >> 5 & 63) / 2 + (v & 31); }

}  // namespace

// The finish rings a shape with ink, lights the edge facing the sun (the
// right) and shades the one facing away; a shape cut by the frame edge is
// closed with ink there.
TEST(SpriteFinish, OutlinesLightsTheSunSideAndClosesCutEdges) {
    const uint16_t grey = to565Safe(128, 128, 128), ink = to565Safe(16, 10, 24);
    const Frame16 f = finished(squareFrame(10, 3, 7, grey));
    // The body covers 3 to 6, so the ring lies on 2 and 7, and i takes in both ends to cover the
    // corners.
    for (int i = 2; i <= 7; ++i) {
        EXPECT_TRUE(f.isOpaque(2, i) && f.isOpaque(7, i) && f.isOpaque(i, 2) && f.isOpaque(i, 7)) << i;
        EXPECT_EQ(f.pixel(2, i), ink);
        EXPECT_EQ(f.pixel(i, 7), ink);
    }
    // One pixel further out is still transparent: the ring is a single pixel thick.
    EXPECT_FALSE(f.isOpaque(1, 4));
    EXPECT_GT(brightness(f.pixel(6, 5)), brightness(grey));  // lit: faces the sun
    EXPECT_LT(brightness(f.pixel(3, 5)), brightness(grey));  // shaded
    EXPECT_EQ(f.pixel(4, 5), grey);                          // the body is left alone

    // The square fills its frame and leaves no room for a ring outside it, so the ink must replace
    // the border pixels themselves.
    const Frame16 cut = finished(squareFrame(6, 0, 6, grey));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(cut.pixel(0, i), ink) << i;
        EXPECT_EQ(cut.pixel(5, i), ink) << i;
    }
}

// Fire, smoke and the charge aura fade out inside their frames: an opaque
// pixel on a frame's border would show the fire cut flat.
TEST_F(ContentFolder, EffectsStayInsideTheirFrames) {
    struct Case {
        // Both first and last belong to the range that is tested.
        int sequence, first, last;
    };
    const Case cases[] = {{3, 14, 19}, {9, 0, 11}, {10, 0, 11}, {11, 0, 13}, {16, 0, 4}, {13, 11, 15}};
    for (const Case& c : cases) {
        char name[32];
        std::snprintf(name, sizeof name, "s%03d.spr", c.sequence);
        std::string error;
        const SpriteSequence seq = loadSprite((*root_ / "sprite" / name).string(), false, error);
        // Stops the test here, since the loop below would otherwise take frames from a sequence
        // that did not load.
        ASSERT_TRUE(seq) << name << ": " << error;
        for (int f = c.first; f <= c.last; ++f) {
            const Frame16 image = expandFrame(seq[f]);
            int touching = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x)
                    if ((x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1) && image.isOpaque(x, y))
                        ++touching;
            EXPECT_EQ(touching, 0) << name << " frame " << f;
        }
    }
}

// Every enemy, shot and item is measured against the sky, the hills and the
// trees, and none melts into a layer: the old maroon Fighter sat 15 apart
// from the sky.
TEST_F(ContentFolder, EnemiesShotsAndItemsStandOffEveryLayer) {
    const auto reader = makeFolderReader(root_->string());
    const std::vector<Contrast> figures = measureContrast(*reader);
    // The exact counts of figures here and of layers below keep a dropped entry from passing
    // unmeasured.
    ASSERT_EQ(figures.size(), 16u);
    for (const Contrast& c : figures) {
        ASSERT_EQ(c.layers.size(), 3u) << c.name;
        for (const Contrast::Layer& layer : c.layers) {
            EXPECT_GE(layer.ratio, 1.0);
            // This is the real threshold: a distance of 15 fails it. The message adds the whole
            // contrast line to show how the other layers fared.
            EXPECT_GE(layer.deltaE, 20) << c.name << " over the " << layer.name << ": " << contrastLine(c);
        }
    }
}
