#include "shell/SceneFlow.h"

#include "audio_input/Input.h"
#include "audio_input/MusicPlayer.h"
#include "audio_input/Sound.h"
#include "display/Display.h"
#include "display/Transitions.h"
#include "objects/PlayerProfile.h"
#include "platform/window.h"
#include "shell/HighScoreScene.h"
#include "shell/NameEntry.h"
#include "shell/OptionsMenu.h"
#include "shell/PlayOverlay.h"
#include "shell/StageScene.h"
#include "sprites/SequenceFile.h"
#include "sprites/SpriteFrame.h"
#include "state/GameState.h"

bool menuConfirmDown() { return inputButton(13, 1) || inputButton(12, 1) || inputButton(4, 1); }

void playMenuTone() { playSound(soundTable[SoundMenuTone]); }

void copyPicture(platform::Surface* destination, platform::Surface* source) {
    destination->bltFast(0, 0, source, nullptr, platform::BltFastNoColorKey | platform::BltFastWait);
}

void enterScene(Scene::Id scene, bool fromDrawing) {
    game.scene = scene;
    game.sceneFrame = fromDrawing ? 0 : -1;
    game.drawFrame = 0;
}

void carryOutSceneRequest() {
    if (game.requestedScene < 0) return;
    const auto scene = Scene::Id(game.requestedScene);
    game.requestedScene = -1;
    if (game.workSurface && game.primary) copyPicture(game.workSurface, game.primary);
    enterScene(scene, false);
}

SceneHandler sceneHandler(int32_t scene) {
    switch (scene) {
    case Scene::Title: return titleScene;
    case Scene::Options: return optionsScene;
    case Scene::SelectOne:
    case Scene::SelectTwo: return selectScene;
    case Scene::Stage: return stageScene;
    case Scene::Ending: return endingScene;
    case Scene::NameEntry: return nameEntryScene;
    case Scene::HighScores: return highScoreScene;
    default: return nullptr;
    }
}

void optionsScene(int draw) {
    if (draw) {
        drawOptionsMenu(game.backBuffer);
        return;
    }
    if (game.sceneFrame == 0) {
        openOptionsMenu();
        copyPicture(game.fadeSurfaceA, game.titleImage);
        drawOptionsMenu(game.fadeSurfaceB);
        crossFade(game.fadeSurfaceA, game.fadeSurfaceB, 1);
        for (int i = 0; i < 2; ++i) {
            drawOptionsMenu(game.backBuffer);
            presentFrame();
        }
    }
    optionsMenuStep();
}

void selectScene(int draw) {
    if (draw) {
        copyPicture(game.backBuffer, game.selectImage);
        if (game.drawFrame > 0) {
            const uint32_t keyed = platform::BltFastSrcColorKey | platform::BltFastWait;
            if (game.scene == Scene::SelectOne) {
                // One ship: the chosen half of its picture.
                if (game.shipChoice == 0) {
                    const platform::Rect left{0, 0, 320, 480};
                    game.backBuffer->bltFast(0, 0, game.selectImages[0], &left, keyed);
                } else {
                    const platform::Rect right{320, 0, 640, 480};
                    game.backBuffer->bltFast(320, 0, game.selectImages[1], &right, keyed);
                }
            } else {
                game.backBuffer->bltFast(0, 0, game.selectImages[game.shipChoice], nullptr, keyed);
            }
        } else {
            // The first drawing fades in from the menu picture. The fade
            // presented its frames itself, and the flip left an older fade
            // frame in the back buffer: the picture goes back in, or the
            // tick's present would show that frame again.
            copyPicture(game.fadeSurfaceB, game.backBuffer);
            crossFade(game.fadeSurfaceA, game.fadeSurfaceB, 1);
            copyPicture(game.backBuffer, game.fadeSurfaceB);
        }
        return;
    }
    if (game.sceneFrame == 0) {
        game.selectDelay = 30;
        game.shipChoice = 0;
    }
    if (inputButton(3, 1) || inputButton(2, 1)) {
        if (game.selectDelay == 0) {
            playMenuTone();
            game.shipChoice = 1 - game.shipChoice;
            game.selectDelay = 7;
            return;
        }
    } else if (game.selectDelay == 0 && menuConfirmDown()) {
        playMenuTone();
        if (game.scene == Scene::SelectOne) {
            game.playerCount = 1;
            createPlayerProfile(1, game.shipChoice);
            // A profile from an earlier two-player game must not linger.
            playerProfile[1].reset();
        } else {
            game.playerCount = 2;
            createPlayerProfile(1, game.shipChoice);
            createPlayerProfile(2, 1 - game.shipChoice);
        }
        // Loading has no logic step: entered as from a drawing, so the frame
        // of this very tick runs the loading step.
        enterScene(Scene::Loading, true);
    }
    if (game.selectDelay > 0) --game.selectDelay;
}

bool loadingStep() {
    copyPicture(game.fadeSurfaceA, game.backBuffer);
    drawLoadingScreen(game.fadeSurfaceB);
    crossFade(game.fadeSurfaceA, game.fadeSurfaceB, 1);
    clearSpriteTables();
    enterScene(Scene::Stage, true);
    const bool loaded = loadSequenceFile("sprite\\stage1c.txt") == 1;
    drawLoadingScreen(game.backBuffer);
    return loaded;
}

namespace {

// The ending picture with each player's final score.
void drawEndingPicture(platform::Surface* target) {
    copyPicture(target, game.clearImage);
    drawFinalScores(target, 400);
}

// Confirm in the ending: Enter, Space, fire or a pad's Start, of either
// player.
bool endingConfirmDown() {
    for (int player = 1; player <= 2; ++player)
        if (inputButton(12, player) || inputButton(13, player) || inputButton(4, player)) return true;
    return false;
}

// Only a confirm pressed once the picture is in leaves: fire still held
// from the boss fight does not.
bool endingConfirmArmed = false;

}  // namespace

void endingScene(int draw) {
    if (!draw && game.sceneFrame == 0) {
        changeMusic("music\\ending.mid");
        copyPicture(game.fadeSurfaceA, game.backBuffer);
        drawEndingPicture(game.fadeSurfaceB);
        crossFade(game.fadeSurfaceA, game.fadeSurfaceB, 4);
        for (int i = 0; i < 2; ++i) {
            drawEndingPicture(game.backBuffer);
            presentFrame();
        }
        endingConfirmArmed = false;
    }
    drawEndingPicture(game.backBuffer);
    if (draw) return;
    const bool confirm = endingConfirmDown();
    if (inputEscapeKey() || (confirm && endingConfirmArmed)) {
        // The title fades out the picture on the screen; a score that made
        // the table is entered first.
        requestScene(Scene::NameEntry);
        return;
    }
    if (!confirm) endingConfirmArmed = true;
}
