// The stage script's records as the check reads them: one record a line,
// each command with its argument names, and the rules its arguments keep so
// that what it makes flies onto the screen.
#pragma once

#include <string>
#include <vector>

namespace content {

struct ScriptCommand {
    int number;
    const char* what;
    std::vector<const char*> arguments;  // "name" is a word, the rest numbers
};

// Null for a number the game does not know (it reads no arguments for it).
const ScriptCommand* scriptCommand(int number);

struct ScriptRecord {
    int number;  // 1 for the first record, the one without a time
    int line;
    int time;  // 0 for the first record
    int command;
    std::vector<int> arguments;
    std::string name;  // the music file of command 1000
};

struct ScriptReading {
    std::vector<ScriptRecord> records;  // the well-formed ones, in file order
    std::vector<std::string> problems;  // "file:line: record N: message"
    bool stopped = false;               // a word where the game reads a number
};

// Lines that hold the wrong number of tokens for their command are reported
// and passed over; a word where a number belongs ends the reading, as it
// ends the game's.
ScriptReading readStageScript(const std::string& file, const std::string& text);

// The rules of each command's arguments and of the whole timeline: times,
// ranges, entry positions, holds, the boss and the end. Music names are
// checked by the caller.
std::vector<std::string> checkScriptRecords(const std::string& file, const std::vector<ScriptRecord>& records);

// How far a Weaver of this wave index climbs above its start height over
// one swing (it swings up and back down to the height it started at).
int weaverClimb(int wave);

}  // namespace content
