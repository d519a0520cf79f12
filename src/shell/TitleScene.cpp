// The title: a mosaic reveal of the title picture, then the four-entry menu.
#include <cstdio>

#include "audio_input/Input.h"
#include "audio_input/MusicPlayer.h"
#include "display/Transitions.h"
#include "objects/GameObject.h"
#include "shell/Attract.h"
#include "shell/FrameTimer.h"
#include "shell/OptionsMenu.h"
#include "shell/SceneFlow.h"
#include "sprites/SpriteFrame.h"
#include "state/GameState.h"

namespace {

enum : int32_t { PhaseReveal = 1, PhaseMenu = 2, PhaseConfirmed = 3 };

void drawMenu() {
    copyPicture(game.backBuffer, game.titleImage);
    game.backBuffer->bltFast(game.menuCursorX, MenuCursorTop + MenuCursorSpacing * game.menuCursor, game.cursorImage,
                             nullptr, platform::BltFastSrcColorKey | platform::BltFastWait);
}

// Back from the options: the menu at once, on the entry that led there,
// faded in from the options picture.
void showMenuAfterOptions() {
    game.menuCursor = MenuOptions;
    game.titlePhase = PhaseMenu;
    game.mosaicIndex = 0;
    drawMenu();
    copyPicture(game.fadeSurfaceB, game.backBuffer);
    crossFade(game.fadeSurfaceA, game.fadeSurfaceB, 1);
    copyPicture(game.backBuffer, game.fadeSurfaceB);
}

void enterTitle() {
    if (game.scriptFile) {
        std::fclose(game.scriptFile);
        game.scriptFile = nullptr;
    }
    clearObjectLists();
    clearSpriteTables();
    game.menuCursor = 0;
    // Long enough that a confirm still held from the reveal or an earlier
    // scene does not pick an entry at once.
    game.menuRepeatDelay = 25;
    game.titlePhase = PhaseReveal;
    game.menuCursorX = MenuCursorXIdle;
    game.debugBannerShown = 0;
    // The attract loop's idle time counts from here.
    attractTitleEntered();
    if (takeReturnFromOptions()) {
        showMenuAfterOptions();
        return;
    }
    game.mosaicIndex = 15;
    buildMosaicFrames(game.titleImage);
    fadeOut(game.workSurface);
    busyWait(500);
}

void revealStep() {
    if (game.sceneFrame % 5 == 0) --game.mosaicIndex;
    if (game.mosaicIndex < 0 || inputButton(12, 1) || inputButton(4, 1) || inputButton(12, 2) || inputButton(4, 2)) {
        game.mosaicIndex = 0;
        game.titlePhase = PhaseMenu;
    }
}

void menuStep() {
    const bool up = inputButton(0, 1);
    if (up && game.menuRepeatDelay == 0) {
        playMenuTone();
        game.menuCursor = game.menuCursor == 0 ? 3 : game.menuCursor - 1;
        game.menuRepeatDelay = 10;
    }
    const bool down = inputButton(1, 1);
    if (down) {
        if (game.menuRepeatDelay == 0) {
            playMenuTone();
            game.menuCursor = game.menuCursor == 3 ? 0 : game.menuCursor + 1;
            game.menuRepeatDelay = 10;
        }
    } else if (game.menuRepeatDelay == 0 && menuConfirmDown()) {
        game.menuCursorX = MenuCursorXConfirmed;
        game.titlePhase = PhaseConfirmed;
    }
    // A held direction repeats every 10 steps; a released one lets the next
    // press through at once.
    if (!up && !down && game.menuRepeatDelay < 10) game.menuRepeatDelay = 0;
    else if (game.menuRepeatDelay > 0) --game.menuRepeatDelay;
    // Left alone, the title shows the high scores and a demo.
    if (game.titlePhase == PhaseMenu && attractIdleStep()) requestScene(Scene::HighScores);
}

void confirmedStep() {
    playMenuTone();
    game.sceneFrame = 0;
    game.drawFrame = 0;
    game.stageTime = 0;
    game.scriptHold = 0;
    // The next scene fades from the menu as it was left.
    drawMenu();
    copyPicture(game.fadeSurfaceA, game.backBuffer);
    switch (game.menuCursor) {
    case MenuOnePlayer: enterScene(Scene::SelectOne, false); break;
    case MenuTwoPlayers: enterScene(Scene::SelectTwo, false); break;
    case MenuOptions: enterScene(Scene::Options, false); break;
    default:
        // As from any logic step, so no frame is drawn over the black the
        // fade ends with.
        enterScene(Scene::Quit, false);
        fadeOut(game.fadeSurfaceA);
        break;
    }
}

}  // namespace

void titleScene(int draw) {
    // Music started anywhere else never survives into the title.
    stopMusic();
    if (!draw) {
        if (game.sceneFrame == 0) enterTitle();
        switch (game.titlePhase) {
        case PhaseReveal: revealStep(); break;
        case PhaseMenu: menuStep(); break;
        case PhaseConfirmed: confirmedStep(); break;
        default: break;
        }
        return;
    }
    if (game.titlePhase == PhaseReveal) {
        if (game.mosaicIndex >= 0 && game.mosaicIndex < 16)
            copyPicture(game.backBuffer, game.mosaicFrames[game.mosaicIndex]);
    } else if (game.titlePhase == PhaseMenu) {
        drawMenu();
    }
}
