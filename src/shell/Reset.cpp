/*
 * Brings a process back to a state from which a game can start again, by running the subsystem
 * resets in a fixed order, with the frame tick first and the shared game state near the end.
 */
#include "shell/Reset.h"

#include "audio_input/Input.h"
#include "audio_input/Sound.h"
#include "display/Display.h"
#include "objects/GameObject.h"
#include "objects/PlayerProfile.h"
#include "objects/PlayerShip.h"
#include "objects/Random.h"
#include "shell/Attract.h"
#include "shell/Entry.h"
#include "shell/FrameTick.h"
#include "shell/FrameTimer.h"
#include "shell/OptionsMenu.h"
#include "shell/PauseOverlay.h"
#include "shell/ScoreBoard.h"
#include "sprites/SpriteFrame.h"
#include "stage/EventDispatch.h"
#include "stage/ObjectPasses.h"
#include "state/GameState.h"

void resetGame() {
    // Owners first, while the game's pointers still name what they own.
    resetFrameTick();
    resetPauseMenu();
    resetOptionsMenu();
    clearObjectLists();
    // A plain assignment does for this one: whatever handler a run has put here gives way to
    // applyPickup.
    pickupHandler = applyPickup;
    deletePlayerProfiles();
    varnak::resetRand();
    useEventMakers(nullptr);
    resetInput();
    closeSound();
    resetSpriteTables();
    releaseStartupObjects();
    releaseDisplay();
    resetFrameTimer();
    resetGameState();
    resetAttract();
    resetScoreBoard();
}
