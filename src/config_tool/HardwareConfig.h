// What the Hardware Configuration dialog does, apart from its widgets: the
// settings record read from the file, the choices shown, "DEFAULT" and
// "OK". The GTK dialog and the command line both drive this.
#pragma once

#include <string>

#include "config_tool/DialogChoices.h"
#include "settings/Settings.h"

class HardwareConfig {
public:
    explicit HardwareConfig(std::string fileName = SettingsFileName) : fileName_(std::move(fileName)) {}

    // Reads the file (a missing one gives the defaults and is written at
    // once) and fills the choices from it. A file that cannot be read gives
    // the defaults and readProblem() says why.
    void open();
    // "DEFAULT": the default settings in memory only.
    void restoreDefaults();

    struct Outcome {
        Verdict verdict;
        bool written;  // false when accepted but the file could not be written
    };
    // "OK" with the choices read from the controls. The checks may change
    // them ("No FX"); when they pass, the choices become the settings and
    // the file is written.
    Outcome confirm(DialogChoices& shown);

    const DialogChoices& choices() const { return choices_; }
    const Settings& settings() const { return settings_; }
    const std::string& fileName() const { return fileName_; }
    // One line when the file exists but could not be read; else empty.
    const std::string& readProblem() const { return readProblem_; }

private:
    std::string fileName_;
    std::string readProblem_;
    Settings settings_;
    DialogChoices choices_;
};
