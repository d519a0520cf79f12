// The process entry of the game: start-up in its fixed order, the message
// loop and the window procedure.
#pragma once

#include <string>

#include "platform/window.h"

// The files start-up opens for writing. The program puts them where the
// player can write (settings/GameFolders.h); left as they are, they name
// files in the working directory.
struct StartupFiles {
    std::string settings = "rigset.cfg";
    std::string log = "log.txt";
    std::string highScores = "highscores.txt";
    std::string preferences = "varnak.prefs";
};
extern StartupFiles startupFiles;

// Runs the start-up sequence: 0 on success, -1 when a fatal step failed,
// with the reason (naming the file or device) in error.
int createGame(std::string& error);
// Releases the settings, music player, log file and surfaces start-up made.
void releaseStartupObjects();
void windowProcedure(const platform::Message& message);
// One iteration of the message loop; false when the loop ends. exitCode is
// set when a quit message ended it.
bool messageLoopIteration(int& exitCode);
// What a scripted run adds around each loop iteration.
class LoopHooks {
public:
    virtual ~LoopHooks() = default;
    virtual void beforeIteration() {}
    // False ends the loop.
    virtual bool afterIteration() { return true; }
};

// Start-up, the loop, and the release of the input devices. Answers the
// exit status: non-zero (with one line on stderr) when start-up failed.
int gameMain(LoopHooks* hooks = nullptr);
