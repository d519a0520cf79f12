// Full-screen transitions: fades, cross-fades and the mosaic reveal. Each
// fade runs its own presentation loop inside one scene call.
#pragma once

#include <cstdint>

#include "platform/surface.h"

void drawLoadingScreen(platform::Surface* surface);
void fadeIn(platform::Surface* source);
void fadeOut(platform::Surface* source);
void crossFade(platform::Surface* from, platform::Surface* to, int32_t step);
void scaleBrightness(platform::Surface* source, platform::Surface* destination, int32_t level);
void blendInto(platform::Surface* from, platform::Surface* to, platform::Surface* work, int32_t weight);
void buildMosaicFrames(platform::Surface* title);
// Enter, Space or joystick button 9 or 10 of either player.
bool confirmPressed();
