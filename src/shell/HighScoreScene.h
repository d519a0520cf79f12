// The high-score tables on the screen: the attract loop shows them after a
// while idle at the title, then plays a demo; any key or button goes back
// to the title at once.
#pragma once

#include <cstdint>

#include "platform/surface.h"

void highScoreScene(int draw);
// Draws both tables (one-player games left, two-player games right) over
// the darkened title picture into target.
void drawHighScoreTables(platform::Surface* target);

// How long the tables stay before the demo.
constexpr int32_t HighScoreShowSteps = 8 * 60;
