/*
 * Draws objects from the linked lists in three render modes on a headless display and reads back
 * single pixels to prove which frame landed where. The fixture builds solid frames that carry both
 * run data and a rectangle in a shared sheet, so one frame serves every mode. A test links objects
 * into the global lists, calls path() to choose the mode and wipe the surfaces, then stageDraw()
 * to draw. The lists outlive a test, so TearDown empties them before the draw surfaces are
 * released.
 */
#include "ObjectFixtures.h"
#include "display/ScreenTables.h"
#include "objects/Enemies.h"
#include "platform/sprite_renderer.h"
#include "sprites/Blitters.h"
#include "sprites/SpriteTablesFixture.h"

namespace {

constexpr uint16_t Background = 0x1234;
constexpr uint16_t Red = 0xF800, Blue = 0x001F, White = 0xFFFF, Grey = 0x8410;

class Plain : public GameObject {
public:
    Plain(GameObject* list, const SpriteFrame* f, float px, float py) {
        kind = 5, frames = f, x = px, y = py;
        linkBefore(list);
    }
};

class Combat : public CombatObject {
public:
    Combat(GameObject* list, const SpriteFrame* f, float px, float py) {
        kind = 256, frames = f, x = px, y = py;
        linkBefore(list);
    }
};

// The object draw in each render path, on the headless display, with the
// frames pre-drawn into a sheet for the blit and Direct3D-like paths.
class ObjectDraw : public SpriteDrawTargets {
protected:
    void SetUp() override {
        SpriteTables::SetUp();
        clearObjectLists();
        buildScreenTables();
        makeDrawTargets();
        // The frames come last because solid() draws into sheet_. Their sides of 10, 4, 6 and 6
        // fill sheet columns 8 to 17, 40 to 43, 60 to 65 and 80 to 85, so no copy overlaps
        // another.
        big_ = solid(10, Red, 8);
        small_ = solid(4, Blue, 40);
        flash_ = solid(6, Grey, 60);
        flash_->derived = solid(6, White, 80);
    }
    void TearDown() override {
        clearObjectLists();
        releaseDrawTargets();
        SpriteTables::TearDown();
    }
    std::unique_ptr<SpriteFrame> solid(int32_t side, uint16_t colour, int32_t at) {
        auto f = frameOf(makeGrid(side, side, colour));
        platform::LockedRect lock;
        sheet_->lock(lock);
        // The lock gives its pitch in bytes while the blit counts 16-bit pixels, hence the half.
        blitCopyInto(at, 8, *f, lock.pixels, lock.pitch / 2, sheet_->width(), sheet_->height());
        sheet_->unlock();
        // This is a plain pointer, so sheet_ has to outlive the frame.
        f->surface = sheet_.get();
        f->sourceRect = std::make_unique<platform::Rect>(platform::Rect{at, 8, at + side, 8 + side});
        return f;
    }
    // Sets the render path and answers the surface it draws into.
    platform::Surface* path(uint16_t render) {
        settings_.flags = uint16_t(render | (render == RenderBlt ? FxOff : FxPlain) | MmxOn);
        game.softwareSprites = render == RenderSoftware;
        game.d3dxContext = render == RenderDirect3D ? context_.get() : nullptr;
        // Wiping all three surfaces makes a draw into the wrong one visible as a changed pixel.
        for (platform::Surface* s : {game.backBuffer, game.workSurface, context_->backBuffer(0)})
            s->colorFill(nullptr, Background);
        return render == RenderDirect3D ? context_->backBuffer(0) : game.backBuffer;
    }

    // The object draw as the stage scene runs it: in the software path
    // inside one lock of the target, otherwise with null pixels.
    static void stageDraw(platform::Surface* target) {
        if (!game.softwareSprites) return drawObjects(nullptr, 0);
        platform::LockedRect lock;
        ASSERT_EQ(target->lock(lock), 0);
        drawObjectsInto(lock);
        target->unlock();
    }

    std::unique_ptr<SpriteFrame> big_, small_, flash_;
};

// The blue object is linked before the red one but its list is drawn later, so it ends on top. The
// pixel at 96 lies outside the 4-pixel blue frame and still inside the 10-pixel red one.
TEST_F(ObjectDraw, LaterListsCoverEarlierOnesInEveryPath) {
    new Plain(overlayList, small_.get(), 100, 100);
    new Plain(backEffectList, big_.get(), 100, 100);
    Combat* hit = new Combat(enemyList, flash_.get(), 200, 100);
    Combat* calm = new Combat(enemyList, flash_.get(), 300, 100);
    hit->hitFlash = 1;
    for (uint16_t render : {RenderSoftware, RenderBlt, RenderDirect3D}) {
        SCOPED_TRACE(render);
        platform::Surface* out = path(render);
        stageDraw(game.backBuffer);
        EXPECT_EQ(out->pixel(96, 100), Red);
        EXPECT_EQ(out->pixel(100, 100), Blue);
        EXPECT_EQ(out->pixel(200, 100), White);  // the derived frame while hit
        EXPECT_EQ(out->pixel(300, 100), Grey);
        EXPECT_EQ(out->pixel(150, 100), Background);
    }
    // One draw in each of the three paths; path() wipes pixels but leaves the counters alone.
    EXPECT_EQ(calm->drawCount, 3);
}

TEST_F(ObjectDraw, SoftwarePathDrawsIntoTheTargetItIsGiven) {
    new Plain(frontEffectList, big_.get(), 50, 60);
    path(RenderSoftware);
    stageDraw(game.workSurface);
    EXPECT_EQ(game.workSurface->pixel(50, 60), Red);
    EXPECT_EQ(game.backBuffer->pixel(50, 60), Background);
}

TEST_F(ObjectDraw, PitchOfANarrowerTargetIsTakenInPixels) {
    // A 320-pixel-wide target: rows 640 bytes apart.
    auto narrow = display_->createSurface(320, 200, platform::SurfaceKind::SystemMemory);
    narrow->colorFill(nullptr, Background);
    new Plain(frontEffectList, big_.get(), 50, 60);
    path(RenderSoftware);
    // The 640-byte pitch must become 320 pixels. Taken as 640 pixels, it would put each row twice
    // as far down, and the pixels read below would miss the frame.
    stageDraw(narrow.get());
    EXPECT_EQ(narrow->pixel(50, 60), Red);
    EXPECT_EQ(narrow->pixel(54, 64), Red);
    EXPECT_EQ(narrow->pixel(50, 66), Background);
}

TEST_F(ObjectDraw, ACarrierDrawsItsDamageFrameAndItsTailPiece192PixelsRight) {
    // Five frames of distinct colours, each with a white derived frame.
    SpriteSequence hull = std::make_unique<SpriteFrame[]>(5);
    const uint16_t colours[5] = {Red, Blue, Grey, 0x07FF, 0xFFE0};
    for (int i = 0; i < 5; ++i) {
        std::unique_ptr<SpriteFrame> f = frameOf(makeGrid(8, 8, colours[i]));
        hull[i].width = f->width;
        hull[i].height = f->height;
        hull[i].wordCount = f->wordCount;
        // The runs are moved, so hull owns them once f is gone at the end of the loop body.
        hull[i].runs = std::move(f->runs);
        hull[i].derived = frameOf(makeGrid(8, 8, White));
    }
    Carrier* c = new Carrier(200, 100, hull.get(), playerList, 1, enemyList);
    c->frame = 1;
    path(RenderSoftware);
    stageDraw(game.backBuffer);
    EXPECT_EQ(game.backBuffer->pixel(200, 100), Blue) << "the damage frame";
    EXPECT_EQ(game.backBuffer->pixel(392, 100), 0xFFE0) << "frame 4, 192 to the right";
    // Halfway between the two pieces nothing is drawn, so the tail is a separate sprite and not a
    // wide frame.
    EXPECT_EQ(game.backBuffer->pixel(296, 100), Background);
    c->hitFlash = 1;
    stageDraw(game.backBuffer);
    EXPECT_EQ(game.backBuffer->pixel(200, 100), White);
    EXPECT_EQ(game.backBuffer->pixel(392, 100), White) << "both pieces flash";
    EXPECT_EQ(c->drawCount, 2) << "one count for both pieces";
    // hull is a local array that dies before TearDown runs, so the carrier pointing at it has to
    // be deleted here.
    clearObjectLists();
}

}  // namespace
