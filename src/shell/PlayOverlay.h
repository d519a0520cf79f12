// Words the stage draws over the play: each player's final score under the
// game-over banner, and under a continue count-down the button that
// continues.
#pragma once

#include <cstdint>
#include <string>

#include "platform/surface.h"

void drawPlayOverlay(platform::Surface* target);
// Each player's final score, one line a player, centred at y downward:
// "PLAYER 1   0000123400".
void drawFinalScores(platform::Surface* target, int32_t y);
