// The scene handlers the frame tick calls: draw 0 runs one logic step,
// draw 1 draws one frame into the back buffer.
#pragma once

#include <cstdint>

#include "platform/surface.h"
#include "state/GameState.h"

using SceneHandler = void (*)(int draw);

// The handler of a scene, or null for scenes without one (Loading, Quit).
SceneHandler sceneHandler(int32_t scene);

void titleScene(int draw);
void optionsScene(int draw);
// SelectOne and SelectTwo.
void selectScene(int draw);
void endingScene(int draw);
// Run by the frame tick when it draws in the Loading scene: cross-fades to
// the loading screen, loads the stage's sprites and enters the stage. False
// when the sequence file cannot be read at all (its loader has said why):
// a stage without any sprite cannot be played.
bool loadingStep();

// Confirm in the menu and the selection: control 13, 12 or 4 of player 1.
bool menuConfirmDown();
// The menu and selection tone.
void playMenuTone();
// Switches to scene; code below the shell asks with requestScene. A scene
// runs its entry actions on its first logic step, when it sees sceneFrame 0;
// the frame tick counts sceneFrame up after each logic step. So a switch made inside a logic step sets sceneFrame to
// -1, one made while drawing sets it to 0; both start drawFrame at 0.
// Loading has no logic step: it is entered as from a drawing (sceneFrame 0)
// so that its loading step runs at the drawing of the same tick.
void enterScene(Scene::Id scene, bool fromDrawing);

// Carries out the scene change a logic step requested (requestScene): the
// picture on the screen goes into the work surface, then the scene is
// entered as from a logic step. Nothing when none was requested.
void carryOutSceneRequest();

// Copies a whole 640 x 480 picture to (0, 0), without colour key.
void copyPicture(platform::Surface* destination, platform::Surface* source);

// Menu entries of the title.
enum : int32_t { MenuOnePlayer = 0, MenuTwoPlayers = 1, MenuOptions = 2, MenuQuit = 3 };
// Where the title draws its cursor.
constexpr int32_t MenuCursorTop = 248;
constexpr int32_t MenuCursorSpacing = 47;
constexpr int32_t MenuCursorXIdle = 170;
constexpr int32_t MenuCursorXConfirmed = 185;
