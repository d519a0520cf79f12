// The pause as the players see it: "PAUSED", a menu of Resume and Quit to
// title, and the keys that work, over the frozen stage.
#pragma once

#include "platform/surface.h"

// One paused logic step of the stage: the menu reads the step's input
// (held when a replay records or plays it), so its choices replay exactly.
// Resume ends the pause; Quit to title leaves the stage as a lost game
// does, fading out the frame on the screen.
void pauseMenuStep();
// The stage runs again: the next pause opens the menu afresh.
void closePauseMenu();
// Draws the overlay onto the frame of a paused stage.
void drawPauseOverlay(platform::Surface* target);
// The menu as at process start.
void resetPauseMenu();

// True in the game. Tests turn it off to compare a game's course with and
// without the overlay; nothing else reads it.
extern bool pauseOverlayShown;

// The entry under the cursor: 0 Resume, 1 Quit to title.
enum : int { PauseResume = 0, PauseQuit = 1 };
int pauseMenuCursor();
