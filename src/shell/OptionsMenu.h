// The Options scene's menu over the options picture: music and effects
// volume, the frame counter, window or full screen, the controls page with
// new keys for both players, and back to the title's menu. Every choice
// takes effect at once and is saved in the preferences file.
#pragma once

#include <string>

#include "platform/surface.h"
#include "settings/Preferences.h"

// The preferences the game runs with.
Preferences& gamePreferences();
// Reads the preferences file at start (one line on stderr when it is
// damaged) and applies what start-up needs before the devices: the frame
// counter and the key map. The volumes follow once the sound device is
// open (applyPreferenceVolumes).
void loadGamePreferences(const std::string& path);
void applyPreferenceVolumes();

// The Options scene's entry: the main page, its first entry.
void openOptionsMenu();
// The Options scene's logic step (after its entry actions) and drawing.
void optionsMenuStep();
void drawOptionsMenu(platform::Surface* target);
// Pages of the menu, and where its cursor is, for tests.
enum : int { OptionsPageMain = 0, OptionsPageControls = 1 };
enum : int {
    OptionMusic = 0,
    OptionEffects = 1,
    OptionFrameCounter = 2,
    OptionDisplay = 3,
    OptionControls = 4,
    OptionBack = 5,
};
// The controls page's cursor: 0..7 player 1's controls, 8..15 player 2's,
// then Defaults and Back.
enum : int { ControlsDefaults = 16, ControlsBack = 17 };
int optionsPage();
int optionsCursor();
bool optionsWaitingForKey();

// True once after the menu was left: the title then shows its menu at
// once, faded in from the options, without the mosaic reveal.
bool takeReturnFromOptions();

// The menu and the preferences as at process start.
void resetOptionsMenu();
