#include "shell/FrameTick.h"

#include <cstdio>

#include "audio_input/Input.h"
#include "display/Display.h"
#include "platform/window.h"
#include "settings/Settings.h"
#include "shell/Attract.h"
#include "shell/FrameTimer.h"
#include "shell/PauseOverlay.h"
#include "shell/SceneFlow.h"
#include "stage/EventDispatch.h"
#include "stage/StageScript.h"
#include "state/GameState.h"

uint64_t logicStepCount = 0;
void (*raiseDebugBanner)() = nullptr;
StepReplay* stepReplay = nullptr;

void resetFrameTick() {
    logicStepCount = 0;
    raiseDebugBanner = nullptr;
    stepReplay = nullptr;
    if (game.scriptFile) std::fclose(game.scriptFile);
    game.scriptFile = nullptr;
}

namespace {

// F5's game-over banner, the same as the one that ends a lost game.
void debugGameOver() {
    if (raiseDebugBanner) raiseDebugBanner();
    else raiseGameOverBanner();
}

void stageKeys() {
    if (platform::asyncKeyDown(platform::VirtualKey::F5) && game.debugBannerShown == 0) {
        debugGameOver();
        game.debugBannerShown = 1;
        if (stepReplay) stepReplay->debugBannerRaised();
    }
    int down;
    if (!game.paused) {
        // The buffers as the last input query left them.
        down = (game.joystick[0] && (joyState[0].rgbButtons[8] || joyState[0].rgbButtons[9])) ||
               keyState[platform::DikEscape];
    } else {
        down = inputButton(14, 1);
    }
    if (down) {
        if (game.pauseArmed == 1) {
            game.pauseArmed = 0;
            game.paused = !game.paused;
        }
    } else {
        game.pauseArmed = 1;
    }
}

void drawOneFrame() {
    if (game.direct3DMode && game.d3dxContext) {
        refreshD3DXBuffers();
        game.d3dxContext->beginScene();
    }
    if (game.scene == Scene::Loading) {
        // A stage without its sprites or its script would run empty: back to
        // the title (the loader or the script's opening has said which file
        // is missing).
        if (!loadingStep() || !openStageScript()) enterScene(Scene::Title, true);
    } else if (SceneHandler handler = sceneHandler(game.scene)) {
        handler(1);
    }
    drawDemoSign(game.backBuffer);
    if (game.flashFrames > 0 && game.drawFrame % 2 == 0) game.backBuffer->colorFill(nullptr, 0xFFFF);
    if (game.paused && game.scene == Scene::Stage && pauseOverlayShown) drawPauseOverlay(game.backBuffer);
    frameTimer.drawOverlay(game.backBuffer);
    if (game.direct3DMode && game.d3dxContext) game.d3dxContext->endScene();
    presentFrame();
    ++game.drawFrame;
    if (stepReplay) stepReplay->frameDrawn();
}

// A logic step: the scene's step unless paused.
void logicStep() {
    ++logicStepCount;
    if (stepReplay) {
        bool paused = game.paused != 0;
        stepReplay->beginStep(paused);
        game.paused = paused ? 1 : 0;
    }
    if (!game.paused) {
        closePauseMenu();
        if (game.scene != Scene::Loading)
            if (SceneHandler handler = sceneHandler(game.scene)) handler(0);
        carryOutSceneRequest();
        ++game.sceneFrame;
        if (game.flashFrames > 0) --game.flashFrames;
    } else if (game.scene == Scene::Stage) {
        pauseMenuStep();
    }
    if (stepReplay) stepReplay->endStep();
}

// A played replay's tick: its steps at the timer's pace, and after each the
// frames and the F5 banner that followed it when it was recorded.
void replayTick() {
    stepReplay->viewerKeys();
    // The recorded frames are drawn whatever the draw timer says, but the
    // timer still keeps its time and the FPS figure: otherwise its frame is
    // always overdue and the loop never sleeps (a replay in a window, and
    // so the demo, spun a core).
    frameTimer.drawDue();
    if (!frameTimer.logicDue() || !stepReplay->stepReady()) return;
    logicStep();
    const int draws = stepReplay->drawsAfterStep(), banner = stepReplay->bannerBefore();
    for (int i = 0; i <= draws; ++i) {
        if (i == banner) {
            debugGameOver();
            game.debugBannerShown = 1;
        }
        if (i < draws) drawOneFrame();
    }
}

}  // namespace

void frameTick() {
    attractTick();
    if (platform::asyncKeyDown(platform::VirtualKey::F1)) frameTimer.setDrawRate(60);
    if (platform::asyncKeyDown(platform::VirtualKey::F2)) frameTimer.setDrawRate(30);
    if (platform::asyncKeyDown(platform::VirtualKey::F3)) frameTimer.setDrawRate(15);
    if (stepReplay && stepReplay->playing()) {
        replayTick();
        return;
    }
    if (game.scene == Scene::Stage) stageKeys();

    if (frameTimer.logicDue()) logicStep();
    if (frameTimer.drawDue() && game.sceneFrame > 0) drawOneFrame();
}
