// The GTK dialog "Hardware Configuration".
#pragma once

#include "config_tool/HardwareConfig.h"

// Runs the modal dialog over an opened configuration until "OK" is
// accepted or the dialog is cancelled. GTK must be initialised. Answers
// the exit status: non-zero only when "OK" could not write the file.
int runConfigDialog(HardwareConfig& config);
