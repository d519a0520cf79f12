// The attract loop: idle at the title menu for 20 seconds, the game shows
// the high-score tables, then plays a demo, a replay kept in the content
// folder (demo/*.vrp), with "DEMO" on the screen. Any key or button ends
// the demo and the title comes back at once. Nothing of it happens while a
// replay is recorded or played, so it never changes a recorded course.
#pragma once

#include <cstdint>

#include "platform/surface.h"

// Steps idle at the title's menu before the tables show.
constexpr int32_t AttractIdleSteps = 20 * 60;

// The title's menu counts idle steps through this: true when the tables
// are due (the menu then enters the HighScores scene).
bool attractIdleStep();
// The title was entered: the idle count starts again.
void attractTitleEntered();
// Asks for the next demo to start after this step; false when there is no
// demo to play (the tables then go back to the title).
bool requestDemo();
// Between loop iterations, before the frame tick: starts a requested demo,
// and ends a running one on a key or button or at its end.
void attractTick();
bool demoPlaying();
// The demo's sign over a drawn frame.
void drawDemoSign(platform::Surface* target);
// Ends a demo at once and forgets the demo list (the game's reset).
void resetAttract();
