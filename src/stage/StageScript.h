// The stage script: a stream of records (time, command, arguments) read a
// little at a time on the stage clock, bringing the enemies, the item
// carriers, the boss, the music and the end of the stage.
#pragma once

#include <cstdint>

// The file the stage loads.
inline constexpr const char* StageScriptName = "stage1script.txt";

// Opens the script for a new stage and puts the clock, the hold and the
// reader back to their start. False when the file cannot be opened; one
// line on standard error and in the log names it then.
bool openStageScript(const char* name = StageScriptName);

// The first actions of a stage logic step: an item carrier every 600 steps
// while the script holds the clock, then the clock itself.
void stageClockStep();

// Runs every record whose time has come. A record whose time has already
// passed runs in the same step as the one before it. The reader stops for
// good at the end of the file or at a value that is not a number, with one
// line in the log that names the file and the record.
void stageScriptStep();

// The stage's pictures come in sets of three: the layers (far and middle),
// the near layer and the foreground strip. Set 0 is surface entries 0, 1 and
// 2; set n (1 to SceneryLastSet) is entries 3n + 1 to 3n + 3, so the sets
// stay below the sprite surfaces. Command 1001 (set, steps) cross-fades the
// scenery to another set over that many steps.
inline constexpr int32_t SceneryLastSet = 4;
inline constexpr int32_t SceneryLongestFade = 600;
// The surface entry of a set's picture: slot 0 the layers, 1 the near layer,
// 2 the foreground strip.
constexpr int32_t sceneryEntry(int32_t set, int32_t slot) { return set == 0 ? slot : 3 * set + 1 + slot; }
// How far the fade into the current set has come: 0 (the set before it
// alone) to 32 (the current set alone).
int32_t sceneryFadeLevel();
