// Rigset without its dialog: --print, --set and --help, for machines
// without a display.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "settings/Settings.h"

// Exit statuses of rigset.
enum : int {
    ExitOk = 0,
    ExitRefused = 1,  // a check of "OK" failed, the file could not be written, or no display
    ExitUsage = 2,
};

// Runs the options (there is at least one) against the settings file at
// settingsFile (the program passes the one the game reads). Answers the
// exit status.
int runCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                   const std::string& settingsFile = SettingsFileName);

// What rigset says when it was started without options and cannot open
// its dialog; why names the reason.
void reportNoDialog(std::ostream& err, const std::string& why);
