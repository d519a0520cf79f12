// Switching scenes. A scene notices its entry when its logic step sees
// sceneFrame 0; the frame tick counts sceneFrame up after every logic step.
#pragma once

#include <cstdint>

// Sets the scene and resets its counters: from a logic step (fromDrawing 0)
// sceneFrame becomes -1, so the tick's increment makes the new scene's first
// step see 0; from a drawing (fromDrawing 1) it becomes 0. drawFrame is 0.
void enterScene(int32_t scene, int32_t fromDrawing);
