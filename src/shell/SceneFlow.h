// The scene handlers the frame tick calls: draw 0 runs one logic step,
// draw 1 draws one frame into the back buffer.
#pragma once

#include <cstdint>

using SceneHandler = void (*)(int draw);

// The handler of a scene, or null for scenes without one (Loading, Quit).
SceneHandler sceneHandler(int32_t scene);
// Run by the frame tick when it draws in the Loading scene.
void loadingStep();
