// The command line of the varnak program. Without options the game runs as
// it always does: full screen, reading its settings file.
#pragma once

#include <string>

struct GameOptions {
    bool headless = false;
    bool fullscreen = true;
    bool displayChosen = false;  // --window or --fullscreen given: the preferences do not choose
    bool layout555 = false;
    long steps = -1;          // scripted runs end after this many logic steps
    std::string keysFile;     // held controls per logic step
    std::string captureDir;   // presented frames as PNG files
    long captureEvery = 1;
    std::string traceFile;    // one JSON line per logic step
    bool traceObjects = false;  // every object in each trace line
    std::string recordFile;     // a replay of the game played
    std::string replayFile;     // a replay to play back
    bool verify = false;        // with replayFile: compare its state digests
    bool help = false;
    bool version = false;
};

// False with a message in error when the command line is wrong.
bool parseGameOptions(int argc, char** argv, GameOptions& options, std::string& error);
const char* gameUsage();
