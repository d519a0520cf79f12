/*
 * Checks the two text loaders that attach data to a loaded sprite sequence: collision boxes, and
 * places on drawing surfaces. A test puts a sequence at index 0, writes a small text file, loads
 * it, and then looks at sequenceTable, surfaceTable and the collected messages. The sequence has
 * to be stored first, since the loaders check the file's frame count against it and write their
 * results into its frames. A refused file returns 0 and must leave the tables as they were.
 */
#include <gtest/gtest.h>

#include "SpriteTablesFixture.h"
#include "sprites/PixelOps.h"
#include "sprites/SpriteFile.h"
#include "sprites/SpriteInfo.h"

namespace {

// Adds short helpers to the table fixture, all working on sequence 0. The collide and surface
// helpers empty messages_ before loading, so said() searches only what came since the last such
// load.
class SpriteInfo : public SpriteTables {
protected:
    // Puts a sequence of the given frames at index 0.
    void loadSequence(const std::vector<Grid>& grids, bool withDerived = false, uint16_t derivedColour = 0) {
        // The frames are decoded in the layout held in settings_, so a test that changes the
        // layout must do so before it calls this.
        std::vector<FileFrame> frames;
        for (const Grid& g : grids) frames.push_back(fileFrame(g));
        std::string error;
        auto seq = decodeSpriteFile(spriteFileBytes(frames), "test.spr", settings_.is555, {}, error);
        // ASSERT_TRUE returns from the function it stands in, which is why this helper is void. A
        // failure here ends the helper but not the test that called it.
        ASSERT_TRUE(seq) << error;
        if (withDerived)
            for (size_t i = 0; i < grids.size(); ++i) deriveFrame(seq[i], TreatFill, derivedColour, 0, settings_.is555);
        storeSequence(0, std::move(seq));
    }
    int collide(const std::string& text, int32_t flags) {
        TempDir::write("sprite/c.txt", text);
        messages_.clear();
        return loadCollideInfo("sprite\\c.txt", 0, flags, &messages_);
    }
    int surface(const std::string& text) {
        TempDir::write("sprite/s.txt", text);
        messages_.clear();
        return loadSurfaceInfo("sprite\\s.txt", 0, &messages_);
    }
    bool said(const std::string& part) const {
        for (const auto& m : messages_)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }
    LoadMessages messages_;
};

TEST_F(SpriteInfo, AnchorWordsMoveTheBoxes) {
    struct Case {
        const char* word;
        int32_t flags;
        int32_t w, h;
        CollisionBox in, out;
    };
    // The flags show which way a box moves: 0x100 takes off the full width, 0x200 the full height,
    // 0x400 half the width and 0x800 half the height. Halves round down: for 33 x 31 the shift is
    // 16 and 15, so 0, 0, 33, 31 becomes -16, -15, 17, 16. The shift depends on the frame's size,
    // not the box's.
    const Case cases[] = {
        {"topleft", 0xC0, 32, 32, {0, 0, 32, 32}, {0, 0, 32, 32}},
        {"center", 0xC00, 32, 32, {0, 0, 32, 32}, {-16, -16, 16, 16}},
        {"center", 0xC00, 33, 31, {0, 0, 33, 31}, {-16, -15, 17, 16}},
        {"centeryright", 0x900, 20, 30, {0, 0, 10, 10}, {-20, -15, -10, -5}},
        {"bottomright", 0x300, 20, 30, {0, 0, 10, 10}, {-20, -30, -10, -20}},
        {"centerx", 0x440, 20, 30, {0, 0, 10, 10}, {-10, 0, 0, 10}},
        {"centery", 0x880, 20, 30, {0, 0, 10, 10}, {0, -15, 10, -5}},
        {"centerxbottom", 0x600, 20, 30, {0, 0, 10, 10}, {-10, -30, 0, -20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(anchorFlagsOf(c.word), c.flags);
        loadSequence({makeGrid(c.w, c.h, 1)});
        const std::string box = std::to_string(c.in.left) + " " + std::to_string(c.in.top) + " " +
                                std::to_string(c.in.right) + " " + std::to_string(c.in.bottom);
        // After the marker come the frame count, then a box count for each frame, then left, top,
        // right and bottom for each box, with filler words between them. The word before the
        // marker is passed over. Two boxes are listed, so slots 0 and 1 are filled and slot 2
        // stays empty.
        ASSERT_EQ(collide("QXSpriteInfoFile1.0 anything #collideinfo L L 1 L L 2 L " + box + " L 1 2 3 4 end",
                          anchorFlagsOf(c.word)),
                  1);
        const SpriteFrame& f = sequenceTable[0][0];
        ASSERT_TRUE(f.boxes[0] && f.boxes[1]);
        EXPECT_FALSE(f.boxes[2]);
        EXPECT_EQ(f.boxes[0]->left, c.out.left);
        EXPECT_EQ(f.boxes[0]->top, c.out.top);
        EXPECT_EQ(f.boxes[0]->right, c.out.right);
        EXPECT_EQ(f.boxes[0]->bottom, c.out.bottom);
    }
    EXPECT_EQ(anchorFlagsOf("middle"), -1);
}

TEST_F(SpriteInfo, RefusedCollideFilesChangeNothing) {
    // The shared start holds a correct magic and marker, so the cases built on it can only be
    // refused for what follows.
    const std::string magic = "QXSpriteInfoFile1.0 #collideinfo L L ";
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"wrong magic", "QXSpriteInfoFile2.0 #collideinfo L L 1 L L 0 end", "not a sprite-info file"},
        {"no section marker", "QXSpriteInfoFile1.0 #surfaceinfo L L 1 L L 0 end", "no #collideinfo section"},
        {"box count above 4", magic + "1 L L 5 L 0 0 1 1 L 0 0 1 1 L 0 0 1 1 L 0 0 1 1 L 0 0 1 1 end", "box count 5 outside 0-4"},
        {"negative box count", magic + "1 L L -1 end", "box count -1 outside 0-4"},
        {"more frames than the sequence", magic + "3 L L 0 L L 0 L L 0 end", "frame count 3 outside 0-2"},
        {"file ends inside a block", magic + "2 L L 1 L 0 0", "ends inside a record"},
        {"a box value that is no number", magic + "1 L L 1 L 0 zero 1 1 end", "\"zero\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadSequence({makeGrid(4, 4, 1), makeGrid(4, 4, 1)});
        // This box marks the old state. Several of the files go wrong only after the first values
        // have been read, so it survives only if nothing is stored before the whole file has been
        // accepted.
        sequenceTable[0][0].boxes[0] = std::make_shared<CollisionBox>(CollisionBox{9, 9, 9, 9});
        EXPECT_EQ(collide(c.text, 0xC00), 0);
        EXPECT_TRUE(said(c.message)) << (messages_.empty() ? "" : messages_[0]);
        EXPECT_TRUE(said("sprite\\c.txt"));
        ASSERT_TRUE(sequenceTable[0][0].boxes[0]);
        EXPECT_EQ(sequenceTable[0][0].boxes[0]->left, 9);
    }
    // No file of this name was written, which must give the same result of 0 and a message with
    // the name.
    EXPECT_EQ(loadCollideInfo("sprite\\none.txt", 0, 0xC00, &messages_), 0);
    EXPECT_TRUE(said("sprite\\none.txt: cannot be opened"));
}

TEST_F(SpriteInfo, ASecondCollideFileReplacesTheBoxesOfTheFramesItLists) {
    loadSequence({makeGrid(4, 4, 1), makeGrid(4, 4, 1)});
    // Frame 0 gets two boxes and frame 1 gets one. The second file lists one frame with one box,
    // so frame 0 must lose its second box as well, while frame 1, not listed, keeps its 5.
    ASSERT_EQ(collide("QXSpriteInfoFile1.0 #collideinfo L L 2 L L 2 L 0 0 1 1 L 0 0 2 2 L L 1 L 5 5 6 6 end", 0xC0), 1);
    ASSERT_EQ(collide("QXSpriteInfoFile1.0 #collideinfo L L 1 L L 1 L 7 7 8 8 end", 0xC0), 1);
    const SpriteFrame* s = sequenceTable[0].get();
    EXPECT_EQ(s[0].boxes[0]->left, 7);
    EXPECT_FALSE(s[0].boxes[1]);
    EXPECT_EQ(s[1].boxes[0]->left, 5);
}

// A 2 x 2 frame with one transparent corner.
Grid corner(uint16_t colour) {
    Grid g = makeGrid(2, 2, colour);
    g.at(1, 1) = Clear;
    return g;
}

TEST_F(SpriteInfo, NewSurfacesAreKeyedAndTransparentExceptTheFrames) {
    // Surface index 20 is used in both passes, so the second pass also replaces the surface made
    // by the first.
    for (bool is555 : {false, true}) {
        SCOPED_TRACE(is555 ? "5-5-5" : "5-6-5");
        useLayout(is555);
        loadSequence({corner(0xFFFF), corner(0x001F)}, true, 0xF800);
        // The first frame makes surface 20, 8 x 4 with key 31, 0, 31. Its word "true" asks for the
        // derived frame too, which needs a second position, 2 0, after its own 0 0. The second
        // frame says "no" and goes into the existing surface at 4 1.
        ASSERT_EQ(surface("QXSpriteInfoFile1.0 #surfaceinfo L L 2 "
                          "L L true newsurface 20 L 8 4 L 31 0 31 L 0 0 L 2 0 "
                          "L L no S 20 L 4 1"),
                  1);
        platform::Surface* s = surfaceTable[20].get();
        ASSERT_TRUE(s);
        // The key is written in the file as 5-6-5 channels: 31 << 11 | 31 is 0xF81F, and the same
        // colour in 5-5-5 is 0x7C1F.
        const uint16_t key = is555 ? 0x7C1F : 0xF81F;
        EXPECT_EQ(s->colorKey(), key);
        EXPECT_EQ(s->kind(), platform::SurfaceKind::Video);
        const uint16_t white = is555 ? 0x7FFF : 0xFFFF;
        const uint16_t red = is555 ? to555(0xF800) : 0xF800;
        // Each 2 x 2 frame lacks its lower right pixel, where the key must show through. Blue is
        // 0x001F in both layouts, so it needs no second value.
        const std::vector<uint16_t> want{
            white, white, red, red, key,    key,    key, key,  //
            white, key,   red, key, 0x001F, 0x001F, key, key,  //
            key,   key,   key, key, 0x001F, key,    key, key,  //
            key,   key,   key, key, key,    key,    key, key,  //
        };
        const std::vector<uint16_t> got(s->pixels(), s->pixels() + 32);
        EXPECT_EQ(got, want);
        const SpriteFrame& f0 = sequenceTable[0][0];
        EXPECT_EQ(f0.surface, s);
        ASSERT_TRUE(f0.sourceRect && f0.derived->sourceRect && sequenceTable[0][1].sourceRect);
        EXPECT_EQ(f0.sourceRect->left, 0);
        EXPECT_EQ(f0.sourceRect->right, 2);
        EXPECT_EQ(f0.derived->sourceRect->left, 2);
        EXPECT_EQ(f0.derived->surface, s);
        EXPECT_EQ(sequenceTable[0][1].sourceRect->left, 4);
        EXPECT_EQ(sequenceTable[0][1].sourceRect->top, 1);
        // The derived frame exists, but "no" in the file keeps it off the surface.
        EXPECT_FALSE(sequenceTable[0][1].derived->surface);
    }
}

TEST_F(SpriteInfo, OverlappingPlacementsKeepTheEarlierWhereTheLaterIsClear) {
    loadSequence({makeGrid(2, 2, 0x1111), corner(0x2222)});
    // Both frames go to 0 0. The second has no pixel at (1, 1), so writing the key there instead
    // of skipping it would wipe out the first frame's 0x1111.
    ASSERT_EQ(surface("QXSpriteInfoFile1.0 #surfaceinfo L L 2 L L x newsurface 30 L 2 2 L 0 63 0 L 0 0 L L x S 30 L 0 0 end"), 1);
    const platform::Surface* s = surfaceTable[30].get();
    EXPECT_EQ(s->pixel(0, 0), 0x2222);
    EXPECT_EQ(s->pixel(1, 0), 0x2222);
    EXPECT_EQ(s->pixel(0, 1), 0x2222);
    EXPECT_EQ(s->pixel(1, 1), 0x1111);
}

TEST_F(SpriteInfo, PlacementsAreCutToTheRealSurface) {
    loadSequence({makeGrid(4, 2, 0x1111), makeGrid(4, 2, 0x2222)});
    // Frame 0 sticks out of the right edge of a 6 x 3 surface; frame 1 is
    // wholly outside it.
    ASSERT_EQ(surface("QXSpriteInfoFile1.0 #surfaceinfo L L 2 L L x newsurface 40 L 6 3 L 0 0 0 L 4 0 L L x S 40 L 6 0 end"), 1);
    // Frame 0 is 4 wide and starts at column 4, so only columns 4 and 5 are left of it and its
    // rectangle ends at 6, not 8. Frame 1 starts at column 6, past the last one, and gets no
    // surface at all. The file is still accepted.
    const platform::Surface* s = surfaceTable[40].get();
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 6; ++x)
            EXPECT_EQ(s->pixel(x, y), (x >= 4 && y < 2) ? 0x1111 : 0x0000) << x << ", " << y;
    const SpriteFrame* seq = sequenceTable[0].get();
    ASSERT_TRUE(seq[0].sourceRect);
    EXPECT_EQ(seq[0].sourceRect->right, 6);
    EXPECT_FALSE(seq[1].surface);
    EXPECT_TRUE(said("not placed"));
}

TEST_F(SpriteInfo, ExistingAndEmptySurfaceEntries) {
    loadSequence({makeGrid(1, 1, 0x1111), makeGrid(1, 1, 0x2222)});
    // Entry 3 is filled by hand and entry 99 is left empty. An empty entry costs only the frame
    // that names it: the load still returns 1 and the other frame is placed.
    storeSurface(3, display_->createSurface(4, 4, platform::SurfaceKind::SystemMemory));
    ASSERT_EQ(surface("QXSpriteInfoFile1.0 #surfaceinfo L L 2 L L x S 3 L 1 1 L L x S 99 L 0 0 end"), 1);
    EXPECT_EQ(surfaceTable[3]->pixel(1, 1), 0x1111);
    EXPECT_EQ(sequenceTable[0][0].surface, surfaceTable[3].get());
    EXPECT_FALSE(sequenceTable[0][1].surface);
    EXPECT_TRUE(said("surface entry 99 is empty"));
}

TEST_F(SpriteInfo, TexturesInTheDirect3DMode) {
    // The mode is read while the file loads, so it has to be set before surface() is called.
    game.direct3DMode = 1;
    loadSequence({makeGrid(1, 1, 1)});
    ASSERT_EQ(surface("QXSpriteInfoFile1.0 #surfaceinfo L L 1 L L x newsurface 5 L 2 2 L 0 63 0 L 0 0 end"), 1);
    EXPECT_EQ(surfaceTable[5]->kind(), platform::SurfaceKind::Texture);
}

TEST_F(SpriteInfo, ReplacingASurfaceLeavesNoFramePointingAtTheOldOne) {
    loadSequence({makeGrid(1, 1, 1), makeGrid(1, 1, 2)});
    // The second record makes entry 6 anew, which frees the surface that frame 0 was just placed
    // in. Frames hold plain pointers, so frame 0's must be cleared or it would point at freed
    // memory.
    ASSERT_EQ(surface("QXSpriteInfoFile1.0 #surfaceinfo L L 2 L L x newsurface 6 L 2 2 L 0 63 0 L 0 0 "
                      "L L x newsurface 6 L 2 2 L 0 63 0 L 1 1 end"),
              1);
    EXPECT_FALSE(sequenceTable[0][0].surface);
    EXPECT_EQ(sequenceTable[0][1].surface, surfaceTable[6].get());
}

// The key is a 5-6-5 value: a channel written beyond its field keeps the
// field's bits, the surface is still made and the frame placed in it.
TEST_F(SpriteInfo, KeyChannelsBeyondTheirFieldsKeepTheirLowBits) {
    struct Case {
        const char* key;
        uint16_t kept;
        const char* message;
    };
    // Masking gives the kept values: 64 & 63 is 0, 32 & 31 is 0, -1 & 31 is 31 and 33 & 31 is 1.
    // The last case thus becomes 31 << 11 | 1, or 0xF801.
    const Case cases[] = {
        {"0 64 0", 0x0000, "frame 0: key colour 0 64 0 outside red 0-31, green 0-63, blue 0-31; its low bits 0 0 0 are used"},
        {"32 63 0", 0x07E0, "key colour 32 63 0 outside"},
        {"-1 0 33", 0xF801, "its low bits 31 0 1 are used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        loadSequence({makeGrid(1, 1, 0x1111)});
        ASSERT_EQ(surface(std::string("QXSpriteInfoFile1.0 #surfaceinfo L L 1 L L x newsurface 7 L 2 2 L ") + c.key +
                          " L 1 0 end"),
                  1);
        EXPECT_TRUE(said(c.message)) << (messages_.empty() ? "" : messages_[0]);
        EXPECT_TRUE(said("sprite\\s.txt: line 1:"));
        ASSERT_TRUE(surfaceTable[7]);
        EXPECT_EQ(surfaceTable[7]->colorKey(), c.kept);
        // The frame covers only (1, 0), so (0, 0) shows what the new surface was filled with.
        EXPECT_EQ(surfaceTable[7]->pixel(0, 0), c.kept);
        EXPECT_EQ(surfaceTable[7]->pixel(1, 0), 0x1111);
        EXPECT_EQ(sequenceTable[0][0].surface, surfaceTable[7].get());
    }
}

TEST_F(SpriteInfo, RefusedSurfaceFilesChangeNothing) {
    const std::string start = "QXSpriteInfoFile1.0 #surfaceinfo L L ";
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // In the last case the word "true" calls for a second position that the file does not have. By
    // then surface 7 has been fully described, yet it must not be made.
    const Case cases[] = {
        {"no section marker", "QXSpriteInfoFile1.0 #collideinfo L L 1", "no #surfaceinfo section"},
        {"surface index 256", start + "1 L L x newsurface 256 L 2 2 L 0 0 0 L 0 0 end", "surface index 256 outside 0-255"},
        {"surface index -1", start + "1 L L x S -1 L 0 0 end", "surface index -1 outside 0-255"},
        {"more frames than the sequence", start + "2 L L x S 7 L 0 0 L L x S 7 L 0 0 end", "frame count 2 outside 0-1"},
        {"absurd surface", start + "1 L L x newsurface 7 L 100000 2 L 0 0 0 L 0 0 end", "absurd surface size"},
        {"ends inside a block", start + "1 L L true newsurface 7 L 2 2 L 0 0 0 L 0 0 L", "ends inside a record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadSequence({makeGrid(1, 1, 1)});
        EXPECT_EQ(surface(c.text), 0);
        EXPECT_TRUE(said(c.message)) << (messages_.empty() ? "" : messages_[0]);
        EXPECT_FALSE(surfaceTable[7]);
        EXPECT_FALSE(sequenceTable[0][0].surface);
    }
}

}  // namespace
