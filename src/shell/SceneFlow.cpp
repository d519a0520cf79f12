#include "shell/SceneFlow.h"

#include "display/Transitions.h"
#include "shell/GameState.h"

namespace {

// Until the title and the scenes after it exist, every scene shows the
// loading screen that start-up faded in.
void loadingScreenScene(int draw) {
    if (draw) drawLoadingScreen(game.backBuffer);
}

}  // namespace

SceneHandler sceneHandler(int32_t scene) {
    switch (scene) {
    case Scene::Title:
    case Scene::Options:
    case Scene::SelectOne:
    case Scene::SelectTwo:
    case Scene::Stage:
    case Scene::Ending: return loadingScreenScene;
    default: return nullptr;
    }
}

void loadingStep() { drawLoadingScreen(game.backBuffer); }
