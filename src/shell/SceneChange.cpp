/*
 * Switches scenes by writing three fields of the shared game state.
 */
#include "shell/SceneChange.h"

#include "shell/GameState.h"

void enterScene(int32_t scene, int32_t fromDrawing) {
    game.scene = scene;
    game.sceneFrame = fromDrawing ? 0 : -1;
    game.drawFrame = 0;
}
