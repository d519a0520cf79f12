/*
 * Keeps the settings record and the dialog's choices in step, refilling one from the other; a
 * refused confirm() leaves both of them and the file unchanged.
 */
#include "config_tool/HardwareConfig.h"

void HardwareConfig::open() {
    settings_.read(fileName_, readProblem_);
    choices_ = choicesFromSettings(settings_);
}

void HardwareConfig::restoreDefaults() {
    settings_.setDefaults();
    choices_ = choicesFromSettings(settings_);
}

HardwareConfig::Outcome HardwareConfig::confirm(DialogChoices& shown) {
    const Verdict verdict = validateChoices(shown);
    if (verdict != Verdict::Accepted) return {verdict, false};
    choices_ = shown;
    storeChoices(choices_, settings_);
    return {verdict, settings_.write(fileName_) == 1};
}
