// How the effects and the fast missile put themselves on the screen: the
// flare's right-edge anchor, the explosions that only raise events, and the
// recoloured frames some kinds draw.
#include "ObjectFixtures.h"
#include "display/ScreenTables.h"
#include "objects/EnemyShots.h"
#include "objects/Particles.h"
#include "sprites/SpriteTablesFixture.h"

namespace {

// Draws single effects into the software back buffer and reads pixels back to see where they land
// and which frame they used. The colours carry the answer: an object's own frames are red, their
// derived copies white, one marked copy blue, and an untouched pixel keeps the background. SetUp
// builds the tables and fills the buffer before a test makes its object, draws it under a lock and
// samples it after the unlock. Objects made on the stack must unlink themselves before the test
// ends.
constexpr uint16_t Background = 0x1234;
constexpr uint16_t Red = 0xF800, Blue = 0x001F, White = 0xFFFF;

class EffectDraw : public SpriteTables {
protected:
    void SetUp() override {
        SpriteTables::SetUp();
        clearObjectLists();
        buildScreenTables();
        buildDirectionTables();
        settings_.flags = uint16_t(RenderSoftware | FxPlain | MmxOn);
        game.softwareSprites = true;
        game.backBuffer->colorFill(nullptr, Background);
    }
    void TearDown() override {
        clearObjectLists();
        SpriteTables::TearDown();
    }
    // n frames of 6 x 6 in red, their derived frames white; frame `marked`'s
    // derived frame is blue.
    static SpriteSequence sequence(int n, int marked = -1) {
        SpriteSequence s(new SpriteFrame[size_t(n)]);
        for (int i = 0; i < n; ++i) {
            fill(s[i], Red);
            s[i].derived = std::make_unique<SpriteFrame>();
            fill(*s[i].derived, i == marked ? Blue : White);
        }
        // The length of a sequence is kept in its first frame; the other frames leave theirs
        // alone.
        s[0].count = uint16_t(n);
        return s;
    }
    static void fill(SpriteFrame& f, uint16_t colour) {
        std::unique_ptr<SpriteFrame> made = frameOf(makeGrid(6, 6, colour));
        f.width = made->width;
        f.height = made->height;
        f.wordCount = made->wordCount;
        f.runs = std::move(made->runs);
    }
    static void draw(GameObject& o) {
        platform::LockedRect lock;
        ASSERT_EQ(game.backBuffer->lock(lock), 0);
        // The lock gives the pitch in bytes, while draw steps through 16-bit pixels, hence the
        // half.
        o.draw(static_cast<uint16_t*>(lock.pixels), lock.pitch / 2);
        game.backBuffer->unlock();
    }
    static uint16_t at(int x, int y) { return game.backBuffer->pixel(x, y); }
};

TEST_F(EffectDraw, FlareSitsWithItsRightEdgeAtTheOwner) {
    SpriteSequence s = sequence(7);
    GameObject owner;
    owner.kind = KindPlayerShip1;
    owner.x = 100, owner.y = 100;
    Flare flare(owner, s.get(), backEffectList);
    draw(flare);
    EXPECT_EQ(at(99, 100), Red);
    // The square is 6 wide and ends just left of x 100, so it covers columns 94 to 99; centred on
    // y 100 it starts at row 97.
    EXPECT_EQ(at(94, 97), Red);
    EXPECT_EQ(at(100, 100), Background);
    EXPECT_EQ(at(93, 100), Background);
    flare.unlink();
}

TEST_F(EffectDraw, BurstExplosionsAreNeverSeenAndDerivedKindsDrawTheirCopy) {
    SpriteSequence s = sequence(12);
    struct Case {
        uint16_t kind;
        uint16_t colour;
    };
    for (const Case c : {Case{28, Background}, Case{29, Background}, Case{21, Red}, Case{42, White}}) {
        // The cases draw at the same spot, so a square left from the last one would hide that kind
        // 29 draws nothing.
        game.backBuffer->colorFill(nullptr, Background);
        auto* e = new Explosion(200, 150, 0, 0, c.kind, s.get(), frontEffectList);
        draw(*e);
        EXPECT_EQ(at(200, 150), c.colour) << "kind " << c.kind;
        EXPECT_EQ(e->drawCount, 1);
    }
}

TEST_F(EffectDraw, FastMissileDrawsTheCopyOfItsHeadingWithoutCountingTheDraw) {
    // Heading 40 is frame 8 of the 32-point sequence.
    SpriteSequence s = sequence(32, 8);
    auto* m = new EnemyMissile(300, 200, KindFastMissile, 40, s.get(), playerList, 1, enemyShotList, 1, 1, 10);
    draw(*m);
    // White would mean the copy of a wrong frame and red the frame itself, so blue proves both the
    // choice of frame 8 and the use of its copy.
    EXPECT_EQ(at(300, 200), Blue);
    EXPECT_EQ(m->drawCount, 0);
}

TEST_F(EffectDraw, AfterimageFadesWithItsAge) {
    SpriteSequence s = sequence(32);
    GameObject source;
    source.x = 50, source.y = 50;
    Afterimage fresh(source, 3, KindShipAfterimage, s.get(), backEffectList);
    draw(fresh);
    const uint16_t first = at(50, 50);
    source.x = 80;
    Afterimage moved(source, 3, KindShipAfterimage, s.get(), backEffectList);
    // The age is set by hand in place of 14 updates; the source has moved from 50 to 80 so that
    // the two squares do not overlap.
    moved.age = 14;
    draw(moved);
    const uint16_t late = at(80, 50);
    // Red over the background: the red part falls as the level drops.
    EXPECT_NE(first, Background);
    // The top five bits hold the red part: 31 in plain red, 2 in the background 0x1234.
    EXPECT_GT(first >> 11, late >> 11);
    fresh.unlink();
    moved.unlink();
}

}  // namespace
