// One iteration's worth of game: at most one logic step and one frame.
#pragma once

#include <cstdint>

void frameTick();

// Logic steps the timer has granted so far (also while paused): the clock of
// scripted runs and traces.
extern uint64_t logicStepCount;
// Stands in for the F5 debug key's game-over banner (tests); null, the
// game's own: the banner of a lost game, through the dispatcher's hooks.
extern void (*raiseDebugBanner)();
// logicStepCount 0, no debug-banner hook, and the stage script closed.
void resetFrameTick();
