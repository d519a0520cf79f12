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

