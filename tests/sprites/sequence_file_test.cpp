/*
 * Checks loadSequenceFile by writing small script files into a temporary folder, loading them and
 * looking at what ends up in the global sequence, frame count and surface tables. The fixture's
 * load keeps the messages of its latest call but leaves the tables alone, so tests that need empty
 * ones clear them first. Scripts share a two-line head, and the records that follow open sprites
 * or bitmaps, change or derive frames and attach info files. Bad records must be reported and
 * skipped without stopping the load. The final test loads the real content folder instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "SpriteTablesFixture.h"
#include "sprites/PixelOps.h"
#include "sprites/SequenceFile.h"

namespace {

class SequenceFile : public SpriteTables {
protected:
    int load(const std::string& text) {
        // The file is written with a forward slash and loaded with a backslash, the form the
        // scripts themselves use for paths.
        TempDir::write("sprite/stage1c.txt", text);
        // Old messages are dropped so that a test judges this load alone.
        messages_.clear();
        return loadSequenceFile("sprite\\stage1c.txt", &messages_);
    }
    // Looks for a fragment, so a test need not spell out the file name and line number that
    // surround it.
    bool said(const std::string& part) const {
        for (const auto& m : messages_)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }
    // Joined text for failure output, so a failed check shows what the loader complained about.
    std::string allMessages() const {
        std::string all;
        for (const auto& m : messages_) all += m + "\n";
        return all;
    }
    LoadMessages messages_;
};

const std::string head = "QXLoadsequenceFile1.0\n#start\n";

TEST_F(SequenceFile, Grammar) {
    writeSprite("sprite/a.spr", {fileFrame(makeGrid(2, 2, 0x1111)), fileFrame(makeGrid(2, 2, 0x2222))});
    struct Case {
        const char* name;
        std::string text;
        int result;
        std::vector<int> loaded;  // sequence entries expected filled
    };
    // The result is 0 just for a wrong first or second token. Later defects, such as a missing
    // #end, a cut-off record or an unknown modifier, still answer 1 and simply leave entries
    // empty.
    const Case cases[] = {
        {"wrong first token", "QXLoadsequenceFile2.0 #start open sprite sprite\\a.spr L 1 L nothing", 0, {}},
        {"wrong second token", "QXLoadsequenceFile1.0 start open sprite sprite\\a.spr L 1 L nothing", 0, {}},
        {"no #end: read to the end", head + "open sprite sprite\\a.spr L 1 L nothing\nopen sprite sprite\\a.spr L 2 L nothing",
         1, {1, 2}},
        {"#end ends the records", head + "open sprite sprite\\a.spr L 1 L nothing #end open sprite sprite\\a.spr L 2 L nothing",
         1, {1}},
        {"an incomplete last record is not processed", head + "open sprite sprite\\a.spr L 1 L nothing open sprite sprite\\a.spr L 2",
         1, {1}},
        {"any token repeats the last record kind",
         head + "open sprite sprite\\a.spr L 1 L nothing again sprite sprite\\a.spr L 2 L nothing #end", 1, {1, 2}},
        {"tokens before the first keyword are skipped", head + "hello there open sprite sprite\\a.spr L 3 L nothing", 1, {3}},
        {"other kinds after open load nothing", head + "open sound sprite\\a.spr open sprite sprite\\a.spr L 4 L nothing", 1, {4}},
        {"other words after set load nothing", head + "set nothing open sprite sprite\\a.spr L 5 L nothing", 1, {5}},
        {"an unknown modifier loads nothing", head + "open sprite sprite\\a.spr L 6 L sparkle", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entries from the last case would otherwise be counted as loaded by this one.
        clearSpriteTables();
        EXPECT_EQ(load(c.text), c.result);
        std::vector<int> loaded;
        for (int i = 0; i < SequenceTableSize; ++i)
            if (sequenceTable[i]) loaded.push_back(i);
        EXPECT_EQ(loaded, c.loaded) << allMessages();
    }
}

TEST_F(SequenceFile, ModifiersAndDerivedRecords) {
    writeSprite("sprite/a.spr", {fileFrame(makeGrid(1, 1, 0x8410)), fileFrame(makeGrid(1, 1, 0x8410))});
    struct Case {
        const char* name;
        std::string records;
        bool is555;
        uint16_t pixel;
        int32_t derived;  // -1: no derived frame
    };
    // The base pixel 0x8410 is 16, 32, 16 by channel. Adding white halves both sides, 8 + 15 = 23
    // and 16 + 31 = 47, which packs to 0xBDF7. Alpha with black at level 16 gives 8, 16, 8, or
    // 0x4208. A level of -1 yields the full colour here, whereas drawSprite's alpha treats it as
    // nothing to draw.
    const Case cases[] = {
        {"nothing", "open sprite sprite\\a.spr L 0 L nothing", false, 0x8410, -1},
        {"fill", "open sprite sprite\\a.spr L 0 L fill L 63488", false, 0xF800, -1},
        {"add", "open sprite sprite\\a.spr L 0 L add L 65535", false, 0xBDF7, -1},
        {"alpha", "open sprite sprite\\a.spr L 0 L alpha L 0 16", false, 0x4208, -1},
        {"alpha with a negative level acts above 32", "open sprite sprite\\a.spr L 0 L alpha L 31 -1", false, 0x001F, -1},
        {"derivedfill", "open sprite sprite\\a.spr L 0 L derivedfill L 2016", false, 0x8410, 0x07E0},
        {"derivedadd", "open sprite sprite\\a.spr L 0 L derivedadd L 0", false, 0x8410, 0x4208},
        {"derivedalpha", "open sprite sprite\\a.spr L 0 L derivedalpha L 65535 32", false, 0x8410, 0xFFFF},
        {"set derived fill after nothing", "open sprite sprite\\a.spr L 0 L nothing set derived L 0 L fill L 63519", false,
         0x8410, 0xF81F},
        {"set derived fill on 5-5-5", "open sprite sprite\\a.spr L 0 L nothing set derived L 0 L fill L 63519", true,
         to555(0x8410), 0x7C1F},
        {"set derived add on 5-5-5", "open sprite sprite\\a.spr L 0 L nothing set derived L 0 L add L 0", true,
         to555(0x8410), (to555(0x8410) >> 1) & 0x3DEF},
        {"set derived alpha on 5-5-5", "open sprite sprite\\a.spr L 0 L nothing set derived L 0 L alpha L 65535 16", true,
         to555(0x8410), uint16_t((8 + 15) << 10 | (8 + 15) << 5 | (8 + 15))},
        {"a later derived record replaces the earlier",
         "open sprite sprite\\a.spr L 0 L derivedfill L 1 set derived L 0 L fill L 2", false, 0x8410, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The layout has to be set before loading, because the pixels are stored converted: in
        // 5-5-5 the expected base is to555(0x8410).
        useLayout(c.is555);
        EXPECT_EQ(load(head + c.records + " #end"), 1);
        ASSERT_TRUE(sequenceTable[0]) << allMessages();
        // Both frames of the file are checked, as a modifier applies to the whole sequence and not
        // just to its first frame.
        for (int f = 0; f < 2; ++f) {
            const SpriteFrame& frame = sequenceTable[0][f];
            // In a 1 x 1 frame the single pixel sits at index 2 of the runs.
            EXPECT_EQ(frame.runs[2], c.pixel);
            if (c.derived < 0) {
                EXPECT_FALSE(frame.derived);
            } else {
                ASSERT_TRUE(frame.derived);
                EXPECT_EQ(frame.derived->runs[2], uint16_t(c.derived));
                EXPECT_EQ(frame.derived->width, 1);
                // A derived frame repeats the frame count of its base, so code that reads the
                // count from a frame gets the same answer from either.
                EXPECT_EQ(frame.derived->count, frame.count);
            }
        }
    }
}

TEST_F(SequenceFile, FrameCountTableHoldsTheFileFrames) {
    const Grid g = patternGrid(3, 3);
    writeSprite("sprite/three.spr", {fileFrame(g, 5), fileFrame(g, 6), fileFrame(g, 7)});
    EXPECT_EQ(load(head + "open sprite sprite\\three.spr L 9 L nothing #end"), 1);
    // The count is kept twice, in the table and in the first frame, and both must agree with the
    // file.
    EXPECT_EQ(frameCountTable[9], 3);
    EXPECT_EQ(sequenceTable[9][0].count, 3);
}

TEST_F(SequenceFile, DerivedFramesShareBoxesOnlyWhenBuiltAfterThem) {
    writeSprite("sprite/a.spr", {fileFrame(makeGrid(4, 4, 0x1111))});
    TempDir::write("sprite/a.txt", "QXSpriteInfoFile1.0 #collideinfo L L 1 L L 1 L 0 0 4 4 end");
    // Entry 1 derives its frames before the boxes arrive, entry 2 after. Deriving takes over the
    // boxes present at that moment, and boxes attached later do not reach the derived frames.
    load(head +
         "open sprite sprite\\a.spr L 1 L nothing set derived L 1 L fill L 0 set info sprite\\a.txt L 1 collide L topleft "
         "open sprite sprite\\a.spr L 2 L nothing set info sprite\\a.txt L 2 collide L topleft set derived L 2 L fill L 0");
    ASSERT_TRUE(sequenceTable[1] && sequenceTable[2]) << allMessages();
    const SpriteFrame& before = sequenceTable[1][0];
    const SpriteFrame& after = sequenceTable[2][0];
    ASSERT_TRUE(before.boxes[0]);
    EXPECT_FALSE(before.derived->boxes[0]);
    ASSERT_TRUE(after.boxes[0]);
    // Comparing shared pointers compares addresses, so this proves that both frames hold the same
    // box and not an equal copy.
    EXPECT_EQ(after.derived->boxes[0], after.boxes[0]);
}

TEST_F(SequenceFile, BitmapRecordsByMemoryWord) {
    TempDir::write("cg/back.bmp", bmpBytes(2, 1, {0x00FF00, 0xFFFFFF}));
    // The last word of a bitmap record picks the memory: systemmemory for surface 0, videomemory
    // for surface 1. Loading converts the colours, so pure green becomes 0x07E0 and white 0xFFFF.
    EXPECT_EQ(load(head + "open bitmap cg\\back.bmp L L 0 L systemmemory open bitmap cg\\back.bmp L L 1 L videomemory"), 1);
    ASSERT_TRUE(surfaceTable[0] && surfaceTable[1]) << allMessages();
    EXPECT_EQ(surfaceTable[0]->kind(), platform::SurfaceKind::SystemMemory);
    EXPECT_EQ(surfaceTable[1]->kind(), platform::SurfaceKind::Video);
    EXPECT_EQ(surfaceTable[0]->pixel(0, 0), 0x07E0);
    EXPECT_EQ(surfaceTable[0]->colorKey(), 0x07E0);
    EXPECT_EQ(surfaceTable[1]->pixel(1, 0), 0xFFFF);
}

TEST_F(SequenceFile, RefusedRecordsAreReportedAndSkipped) {
    writeSprite("sprite/a.spr", {fileFrame(makeGrid(1, 1, 0x1111))});
    TempDir::write("cg/back.bmp", bmpBytes(1, 1, {0}));
    // "sprite\" is 7 characters, so 73 more make 80, the first length refused. The 79 character
    // path is the longest accepted, and it serves as the good record after each bad one.
    const std::string longPath = "sprite\\" + std::string(73, 'x');  // 80 characters
    const std::string path79 = "sprite\\" + std::string(72, 'y');
    writeSprite("sprite/" + std::string(72, 'y'), {fileFrame(makeGrid(1, 1, 0x2222))});
    struct Case {
        const char* name;
        std::string records;
        const char* message;
    };
    // 4294967297 is 2^32 + 1 and would turn into index 1 if it were cut to 32 bits, so it has to
    // be refused as a number before the index check could let it through.
    const Case cases[] = {
        {"sequence index 128", "open sprite sprite\\a.spr L 128 L nothing", "line 4: sequence index 128 outside 0-127"},
        {"sequence index -1", "open sprite sprite\\a.spr L -1 L nothing", "sequence index -1 outside 0-127"},
        {"surface index 256", "open bitmap cg\\back.bmp L L 256 L systemmemory", "surface index 256 outside 0-255"},
        {"derived index 500", "set derived L 500 L fill L 0", "sequence index 500 outside 0-127"},
        {"info index 128", "set info sprite\\a.txt L 128 surface", "sequence index 128 outside 0-127"},
        {"a token of 80 characters", "open sprite " + longPath + " L 1 L nothing", "longer than 79 characters"},
        {"a number that is none", "open sprite sprite\\a.spr L one L nothing", "\"one\" is not a number"},
        {"a number beyond 32 bits", "open sprite sprite\\a.spr L 4294967297 L nothing", "out of range"},
        {"a missing sprite file", "open sprite sprite\\gone.spr L 1 L nothing", "sprite\\gone.spr: cannot be opened"},
        {"a missing bitmap", "open bitmap cg\\gone.bmp L L 1 L systemmemory", "cg\\gone.bmp"},
        {"an unknown derived kind", "open sprite sprite\\a.spr L 3 L nothing set derived L 3 L glow L 0", "unknown derived kind"},
        {"an unknown anchor word", "open sprite sprite\\a.spr L 3 L nothing set info sprite\\a.txt L 3 collide L middle",
         "unknown anchor word \"middle\""},
        {"info for an empty entry", "set info sprite\\a.txt L 7 surface", "info file for the empty sequence 7"},
        {"derived for an empty entry", "set derived L 7 L fill L 0", "derived frames for the empty sequence 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetSpriteTables();
        EXPECT_EQ(load(head + "\n" + c.records + "\nopen sprite " + path79 + " L 2 L nothing\n#end"), 1);
        EXPECT_TRUE(said(c.message)) << allMessages();
        // A message names the script, or for a file that cannot be loaded the missing file itself.
        EXPECT_TRUE(said("sprite\\stage1c.txt") || said("sprite\\gone.spr") || said("cg\\gone.bmp")) << allMessages();
        // Many of the bad records aim at entry 1, so a partly processed record would show up here
        // or in its frame count.
        EXPECT_FALSE(sequenceTable[1]);
        EXPECT_EQ(frameCountTable[1], 0);
        // The rest of the file is still read.
        ASSERT_TRUE(sequenceTable[2]) << allMessages();
        EXPECT_EQ(sequenceTable[2][0].runs[2], 0x2222);
    }
}

// Colours are 16-bit values: one written outside 0-65535 keeps its low 16
// bits, the record still loads, and the message says what was used.
TEST_F(SequenceFile, ColoursOutside16BitsKeepTheirLowBitsAndAreReported) {
    writeSprite("sprite/a.spr", {fileFrame(makeGrid(1, 1, 0x8410)), fileFrame(makeGrid(1, 1, 0x8410))});
    struct Case {
        const char* name;
        std::string records;
        uint16_t pixel;
        int32_t derived;  // -1: no derived frame
        const char* message;
    };
    // 65536 keeps 0x0000, 67584 is 0x10800 and keeps 0x0800, while 131071 and -1 both keep 0xFFFF.
    // Level 40 is above 32, so derivedalpha takes the colour unmixed.
    const Case cases[] = {
        {"fill", "open sprite sprite\\a.spr L 0 L fill L 65536", 0x0000, -1,
         "line 3: colour 65536 outside 0-65535; its low 16 bits 0x0000 are used"},
        {"derivedfill: the base load does not use the colour", "open sprite sprite\\a.spr L 0 L derivedfill L 67584", 0x8410,
         0x0800, "colour 67584 outside 0-65535; its low 16 bits 0x0800 are used"},
        {"derivedalpha", "open sprite sprite\\a.spr L 0 L derivedalpha L 131071 40", 0x8410, 0xFFFF, "colour 131071"},
        {"negative, set derived", "open sprite sprite\\a.spr L 0 L nothing\nset derived L 0 L fill L -1", 0x8410, 0xFFFF,
         "line 4: colour -1 outside 0-65535; its low 16 bits 0xFFFF are used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearSpriteTables();
        EXPECT_EQ(load(head + c.records + "\n#end"), 1);
        ASSERT_TRUE(sequenceTable[0]) << allMessages();
        EXPECT_EQ(frameCountTable[0], 2);
        EXPECT_TRUE(said(c.message)) << allMessages();
        EXPECT_TRUE(said("sprite\\stage1c.txt")) << allMessages();
        // Exactly one message is expected although the colour is applied to two frames: the report
        // belongs to the record, not to the frame.
        EXPECT_EQ(messages_.size(), 1u) << allMessages();
        for (int f = 0; f < 2; ++f) {
            const SpriteFrame& frame = sequenceTable[0][f];
            EXPECT_EQ(frame.runs[2], c.pixel);
            if (c.derived < 0) {
                EXPECT_FALSE(frame.derived);
            } else {
                ASSERT_TRUE(frame.derived);
                EXPECT_EQ(frame.derived->runs[2], uint16_t(c.derived));
            }
        }
    }
}

TEST_F(SequenceFile, LoadingIntoAnOccupiedEntryReplacesIt) {
    writeSprite("sprite/two.spr", {fileFrame(makeGrid(1, 1, 1)), fileFrame(makeGrid(1, 1, 1))});
    writeSprite("sprite/three.spr", {fileFrame(makeGrid(2, 1, 3)), fileFrame(makeGrid(2, 1, 3)), fileFrame(makeGrid(2, 1, 3))});
    TempDir::write("cg/a.bmp", bmpBytes(1, 1, {0xFF0000}));
    TempDir::write("cg/b.bmp", bmpBytes(2, 2, {0, 0, 0, 0}));
    // The first load leaves two frames with derived ones and the second brings three without.
    // Stale derived frames, an old count or the old 1 x 1 surface would each fail a check below.
    load(head + "open sprite sprite\\two.spr L 4 L derivedfill L 0 open sprite sprite\\three.spr L 4 L nothing "
                "open bitmap cg\\a.bmp L L 9 L systemmemory open bitmap cg\\b.bmp L L 9 L systemmemory");
    ASSERT_TRUE(sequenceTable[4]);
    EXPECT_EQ(frameCountTable[4], 3);
    EXPECT_EQ(sequenceTable[4][0].width, 2);
    EXPECT_FALSE(sequenceTable[4][0].derived);
    ASSERT_TRUE(surfaceTable[9]);
    EXPECT_EQ(surfaceTable[9]->width(), 2);
}

TEST_F(SequenceFile, ClearEmptiesEveryTable) {
    writeSprite("sprite/a.spr", {fileFrame(makeGrid(1, 1, 1))});
    TempDir::write("cg/a.bmp", bmpBytes(1, 1, {0}));
    // Entries 127 and 255 are the last in their tables, so clearing has to reach the very end. The
    // memory word x is neither of the two known words, yet the bitmap is loaded.
    load(head + "open sprite sprite\\a.spr L 127 L derivedadd L 0 open bitmap cg\\a.bmp L L 255 L x");
    ASSERT_TRUE(sequenceTable[127] && surfaceTable[255]);
    clearSpriteTables();
    EXPECT_FALSE(sequenceTable[127]);
    EXPECT_FALSE(surfaceTable[255]);
}

TEST_F(SequenceFile, ReleaseFrameFreesItsOwnAndTheDerivedFrames) {
    auto frame = frameOf(patternGrid(4, 4));
    // The box is set before deriveFrame so that the derived frame shares it, as the order test
    // above shows.
    frame->boxes[0] = std::make_shared<CollisionBox>(CollisionBox{1, 2, 3, 4});
    frame->sourceRect = std::make_unique<platform::Rect>();
    deriveFrame(*frame, TreatFill, 0, 0, false);
    // A weak pointer watches the box without keeping it alive. It expires once both the frame and
    // its derived frame have let go, so a reference left in either would be seen.
    std::weak_ptr<CollisionBox> box = frame->boxes[0];
    releaseFrame(*frame);
    EXPECT_FALSE(frame->runs);
    EXPECT_FALSE(frame->sourceRect);
    EXPECT_FALSE(frame->derived);
    EXPECT_TRUE(box.expired());
}

}  // namespace

namespace {

// The content folder the generator builds must load whole and clean.
TEST_F(SequenceFile, TheGeneratedStageLoadsWithoutAMessage) {
    const std::filesystem::path folder = VARNAK_GAME_DIR;
    // Stops early with a hint when the content has not been built, since the checks below would
    // otherwise fail with less helpful text.
    ASSERT_TRUE(std::filesystem::exists(folder / "sprite" / "stage1c.txt"))
        << "no content folder at " << folder << ": the content target builds it";
    for (bool is555 : {false, true}) {
        useLayout(is555);
        const auto here = std::filesystem::current_path();
        // The script's paths are relative, so the load must run from inside the content folder.
        // The old directory is restored before any check, so a failed one cannot leave later tests
        // in the wrong place.
        std::filesystem::current_path(folder);
        messages_.clear();
        const int result = loadSequenceFile("sprite\\stage1c.txt", &messages_);
        std::filesystem::current_path(here);
        EXPECT_EQ(result, 1);
        // Loading whole means more than a result of 1, because skipped records also answer 1; only
        // an empty message list shows that none was refused.
        EXPECT_TRUE(messages_.empty()) << allMessages();
        int sequences = 0;
        for (int i = 0; i < SequenceTableSize; ++i)
            if (sequenceTable[i]) {
                ++sequences;
                EXPECT_EQ(frameCountTable[i], sequenceTable[i][0].count);
            }
        // Guards the loop above, which would pass without checking anything if no sequence had
        // been loaded.
        EXPECT_GT(sequences, 0);
        EXPECT_TRUE(surfaceTable[0] && surfaceTable[3]);
    }
}

}  // namespace
