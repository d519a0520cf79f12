#include "shell/StageScene.h"

#include <algorithm>
#include <string>

#include "display/AlphaBlend.h"
#include "display/Transitions.h"
#include "objects/GameObject.h"
#include "objects/Mote.h"
#include "objects/ObjectHelpers.h"
#include "objects/PlayerProfile.h"
#include "objects/PlayerShip.h"
#include "objects/Random.h"
#include "shell/PlayOverlay.h"
#include "shell/SceneFlow.h"
#include "sprites/SpriteFrame.h"
#include "stage/EventDispatch.h"
#include "stage/ObjectPasses.h"
#include "stage/StageScript.h"
#include "state/GameState.h"

namespace {

// Pictures the stage's sequence file loads.
enum : int32_t { PictureLayers = 0, PictureNear = 1, PictureFront = 2, PicturePanel = 3 };

constexpr int32_t ScreenWidth = 640;
constexpr int32_t PanelTop = 400;

constexpr uint32_t copyFlags(bool keyed) {
    return keyed ? platform::BltFastSrcColorKey | platform::BltFastWait
                 : platform::BltFastNoColorKey | platform::BltFastWait;
}

// The scenery set the layers are drawn from: the current one, or the one
// going out while a fade draws it.
int32_t drawnSet = 0;

platform::Surface* picture(int32_t entry) {
    return surfaceTable[size_t(entry == PicturePanel ? entry : sceneryEntry(drawnSet, entry))].get();
}

// Whether a set going out still shows through the current one.
bool sceneryFading() { return game.sceneryFrom != game.scenerySet && sceneryFadeLevel() < 32; }

// Rows top to bottom - 1 of over laid on target, weighted 32 - level (the
// set going out over the set coming in).
void blendRows(platform::Surface* target, platform::Surface* over, int32_t top, int32_t bottom, int32_t level) {
    bottom = std::min({bottom, target->height(), over->height()});
    const int32_t width = std::min(target->width(), over->width());
    platform::LockedRect dst, src;
    if (target->lock(dst) != platform::SurfaceOk) return;
    if (over->lock(src) != platform::SurfaceOk) {
        target->unlock();
        return;
    }
    for (int32_t y = std::max(top, 0); y < bottom; ++y)
        blendRowAlpha(dst.row(y), src.row(y), width, 32 - level, target->layout() == platform::PixelLayout::Rgb555);
    over->unlock();
    target->unlock();
}

// The background layers of the current set; while a fade runs, those of
// the set going out drawn beside them and blended over.
void drawSceneryBackground(platform::Surface* target) {
    drawnSet = game.scenerySet;
    drawBackground(target);
    platform::Surface* fade = game.fadeSurfaceA;
    if (!target || !fade || !sceneryFading()) return;
    drawnSet = game.sceneryFrom;
    drawBackground(fade);
    drawnSet = game.scenerySet;
    blendRows(target, fade, 0, 340, sceneryFadeLevel());
}

// The foreground strip likewise: the set going out is drawn over a copy of
// what lies under the strip, so its transparent pixels fade too.
void drawSceneryForeground(platform::Surface* target) {
    drawnSet = game.scenerySet;
    platform::Surface* fade = game.fadeSurfaceA;
    if (!target || !fade || !sceneryFading()) {
        drawForeground(target);
        return;
    }
    const platform::Rect strip{0, 280, std::min(target->width(), fade->width()), 400};
    fade->bltFast(0, 280, target, &strip, copyFlags(false));
    drawnSet = game.sceneryFrom;
    drawForeground(fade);
    drawnSet = game.scenerySet;
    drawForeground(target);
    blendRows(target, fade, 280, 400, sceneryFadeLevel());
}

// Black over rows y to y + height - 1, as far as the target has them.
void fillRows(platform::Surface* target, int32_t y, int32_t height) {
    const int32_t top = std::max(y, 0), bottom = std::min(y + height, target->height());
    if (top >= bottom) return;
    const platform::Rect rows{0, top, target->width(), bottom};
    target->colorFill(&rows, 0);
}

void stageStep() {
    stageClockStep();
    stageScriptStep();
    stepBackground();
    stepForeground();
    objectStep();
}

void drawObjectsOnto(platform::Surface* target) {
    if (!game.softwareSprites) {
        drawObjects(nullptr, 0);
        return;
    }
    // The whole object draw happens inside one lock of the target.
    platform::LockedRect locked;
    if (target->lock(locked) == platform::SurfaceOk) {
        drawObjectsInto(locked);
        target->unlock();
    }
    if (target != game.backBuffer) copyPicture(game.backBuffer, target);
}

// The second drawn frame: the fade in from the loading screen, the
// stage-start banner and the ships.
void startStage() {
    game.paused = 0;
    game.pauseArmed = 1;
    // The start-up makes the fade's surfaces; a game without them starts
    // the stage unfaded.
    if (game.fadeSurfaceA && game.fadeSurfaceB && game.workSurface) {
        drawLoadingScreen(game.fadeSurfaceA);
        copyPicture(game.fadeSurfaceB, game.backBuffer);
        crossFade(game.fadeSurfaceA, game.fadeSurfaceB, 1);
        // The fade presented its frames itself, and the flips left an older
        // one in the back buffer: the stage goes back in for the tick's
        // present.
        copyPicture(game.backBuffer, game.fadeSurfaceB);
    }
    raiseStageStartBanner();
    if (playerProfile[0]) launchPlayerShip(playerProfile[0].get(), playerList);
    if (game.playerCount == 2 && playerProfile[1]) launchPlayerShip(playerProfile[1].get(), playerList);
}

void stageDraw() {
    platform::Surface* target =
        game.softwareSprites && game.composeInWorkSurface && game.workSurface ? game.workSurface : game.backBuffer;
    drawSceneryBackground(target);
    drawObjectsOnto(target);
    drawStatus(game.backBuffer);
    drawSceneryForeground(game.backBuffer);
    drawPlayOverlay(game.backBuffer);
    if (game.drawFrame == 1) startStage();
}

}  // namespace

void stageScene(int draw) {
    if (draw) stageDraw();
    else stageStep();
}

void drawBandStrip(platform::Surface* target, platform::Surface* picture, int32_t firstRow, int32_t bandHeight,
                   int32_t bandCount, int32_t offset, int32_t y, bool keyed) {
    if (!target) return;
    if (!picture || bandCount < 1) {
        // A missing picture shows black, not the frames drawn before.
        fillRows(target, y, bandHeight);
        return;
    }
    // An offset outside the panorama is taken round it.
    const int32_t length = bandCount * ScreenWidth;
    offset %= length;
    if (offset < 0) offset += length;
    const int32_t band = offset / ScreenWidth;
    const int32_t column = offset - band * ScreenWidth;
    auto rows = [&](int32_t k, int32_t left, int32_t right) {
        return platform::Rect{left, firstRow + k * bandHeight, right, firstRow + (k + 1) * bandHeight};
    };
    if (column == 0) {
        const platform::Rect whole = rows(band, 0, ScreenWidth);
        target->bltFast(0, y, picture, &whole, copyFlags(keyed));
        return;
    }
    const platform::Rect head = rows(band, column, ScreenWidth);
    const platform::Rect tail = rows((band + 1) % bandCount, 0, column);
    target->bltFast(0, y, picture, &head, copyFlags(keyed));
    target->bltFast(ScreenWidth - column, y, picture, &tail, copyFlags(keyed));
}

void drawBackground(platform::Surface* target) {
    drawBandStrip(target, picture(PictureLayers), 0, 180, 1, game.scrollFar, 0, false);
    drawBandStrip(target, picture(PictureLayers), 180, 160, 1, game.scrollMid, 180, false);
    drawBandStrip(target, picture(PictureNear), 0, 160, 3, game.scrollNear, 180, true);
}

void stepBackground() {
    if (game.sceneFrame == 0) game.scrollFar = game.scrollMid = game.scrollNear = 0;
    if (game.sceneFrame % 5 == 0) ++game.scrollFar;
    game.scrollMid += 2;
    game.scrollNear += 4;
    if (game.scrollFar >= 640) game.scrollFar -= 640;
    if (game.scrollMid >= 640) game.scrollMid -= 640;
    if (game.scrollNear >= 1920) game.scrollNear -= 1920;
    for (int i = 0; i < 2; ++i) {
        // y is drawn before x.
        const float moteY = float(300 + varnak::rand() % 100);
        const float moteX = float(varnak::rand() % 960);
        new Mote(moteX, moteY, KindMote, entry(SequenceMote), frontEffectList);
    }
}

void drawForeground(platform::Surface* target) {
    drawBandStrip(target, picture(PictureFront), 0, 120, 4, game.scrollFront, 280, true);
}

void stepForeground() {
    game.scrollFront = (game.sceneFrame == 0 ? 0 : game.scrollFront) + 10;
    if (game.scrollFront >= 2560) game.scrollFront -= 2560;
}

void drawNumber(platform::Surface* target, int32_t x, int32_t y, int32_t value, int32_t digits) {
    if (!target || !game.numberImage) return;
    std::string text = value < 1 ? "0" : std::to_string(value);
    if (int32_t(text.size()) < digits) text.insert(0, size_t(digits - int32_t(text.size())), '0');
    for (int32_t i = 0; i < digits; ++i) {
        const char c = text[size_t(i)];
        if (c < '0' || c > '9') continue;
        target->bltFast(x + 14 * i, y, game.numberImage, &game.digitRects[c - '0'], copyFlags(true));
    }
}

namespace {

// Columns 0 to width of the bar in the given rows of the number picture, at
// (x, y), cut to the picture and the screen.
void drawBar(platform::Surface* target, int32_t x, int32_t y, int32_t top, int32_t width) {
    platform::Surface* glyphs = game.numberImage;
    width = std::min({width, glyphs->width(), target->width() - x});
    if (width <= 0 || x < 0) return;
    const platform::Rect bar{0, top, width, top + 12};
    target->bltFast(x, y, glyphs, &bar, copyFlags(false));
}

// The bar's width for a gauge value: truncated toward zero, 75 for 100.
int32_t barWidth(int32_t value) { return int32_t(double(value) * 0.75); }

}  // namespace

void drawStatus(platform::Surface* target) {
    if (!target) return;
    if (platform::Surface* panel = picture(PicturePanel)) {
        const platform::Rect rows{0, 0, ScreenWidth, 80};
        target->bltFast(0, PanelTop, panel, &rows, copyFlags(false));
    } else {
        fillRows(target, PanelTop, 80);
    }
    if (!game.numberImage) return;
    const int32_t players = std::clamp(game.playerCount, 0, 2);
    for (int32_t i = 0; i < players; ++i) {
        const PlayerProfile* p = playerProfile[i].get();
        if (!p) continue;
        const int32_t P = 320 * (p->playerNumber & 0xFF);
        drawNumber(target, P - 146, PanelTop, p->score, 10);
        drawNumber(target, P - 148, 454, p->lives, 2);
        drawNumber(target, P - 48, 454, p->bombs, 3);
        drawBar(target, P - 150, 443, 50, barWidth(p->gaugeMax));
        // The ready colour while a dash is possible.
        drawBar(target, P - 150, 443, p->gauge >= GaugeReady ? 38 : 26, barWidth(p->gauge));
    }
}
