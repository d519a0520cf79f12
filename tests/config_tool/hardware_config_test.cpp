/*
 * Exercises the settings dialog's logic without a window: a test puts a settings file in a
 * temporary folder or leaves it missing, opens a HardwareConfig on it, confirms or resets choices,
 * and compares the text that results. The TempDir has to exist before any file is touched, because
 * bare file names resolve against the working directory. Several results are read back through
 * Settings and SettingsFileName, the game's route, so the tool and the game must agree on one
 * file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "config_tool/HardwareConfig.h"

namespace {

// What the game sees at start.
Settings gameSettings() {
    Settings s;
    s.read(SettingsFileName);
    return s;
}

// Counts both spellings in a directory listing, since a lookup by name would find the same entry
// twice where the file system ignores case. A save that made a second file beside the game's would
// give 2.
int settingsFileCount() {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename() == "rigset.cfg" || entry.path().filename() == "Rigset.cfg") ++n;
    return n;
}

}  // namespace

TEST(HardwareConfig, MissingFileShowsTheDefaultsAndWritesTheDefaultFileAtOnce) {
    TempDir dir;
    HardwareConfig config;
    config.open();
    EXPECT_EQ(config.choices(), (DialogChoices{0, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(TempDir::read("rigset.cfg"), "4130 1 1 0 0 ");
    EXPECT_EQ(gameSettings().fileText(), "4130 1 1 0 0 ");
}

TEST(HardwareConfig, OkWritesTheFileTheGameReads) {
    struct Case {
        const char* what;
        const char* fileBefore;  // as the game wrote it, under its own name
        DialogChoices shown;
        const char* fileAfter;
    } cases[] = {
        {"blit with MMX effects runs without effects", "4130 1 1 0 0 ", {1, 0, 1, 0, 0, 0, 1, 1}, "8210 1 1 1 6 "},
        {"swapped controllers", "4130 1 1 0 0 ", {0, 0, 0, 0, 1, 1, 0, 0}, "4130 1 1 6 1 "},
        // 0x0A00 in bits 8-11 and music off survive the dialog.
        {"bits 8-11 and music pass through", "6690 2 0 0 0 ", {3, 1, 1, 1, 0, 0, 1, 1}, "35396 2 0 1 6 "},
        {"out-of-range values fall back", "4130 9 1 3 4 ", {0, 0, 0, -1, -1, -1, 0, 1}, "4130 9 1 1 5 "},
    };
    for (const Case& c : cases) {
        TempDir dir;
        TempDir::write("rigset.cfg", c.fileBefore);
        HardwareConfig config;
        config.open();
        // confirm can change the choices it is handed, so it gets a copy and the table row stays
        // as written.
        DialogChoices shown = c.shown;
        const HardwareConfig::Outcome outcome = config.confirm(shown);
        EXPECT_EQ(outcome.verdict, Verdict::Accepted) << c.what;
        EXPECT_TRUE(outcome.written) << c.what;
        EXPECT_EQ(gameSettings().fileText(), c.fileAfter) << c.what;
        EXPECT_EQ(settingsFileCount(), 1) << c.what << ": Rigset.cfg and rigset.cfg are one file";
    }
}

TEST(HardwareConfig, ForcedNoFxIsShownAfterOk) {
    TempDir dir;
    HardwareConfig config;
    config.open();
    DialogChoices shown{1, 0, 1, 0, 0, 0, 1, 1};
    config.confirm(shown);
    EXPECT_EQ(shown.fxChoice, NoFxChoice);
    EXPECT_EQ(config.choices(), shown);
    EXPECT_EQ(gameSettings().flags, RenderBlt | FxOff | MmxOff);
}

TEST(HardwareConfig, RefusedOkWritesNothingAndKeepsTheDialogsChoices) {
    TempDir dir;
    TempDir::write("rigset.cfg", "6690 2 0 5 2 ");
    HardwareConfig config;
    config.open();
    const DialogChoices opened = config.choices();
    // All four controller choices are equal here, so keyboards and joysticks both clash and the
    // joystick verdict wins. In the next attempt 1, 0, 1, 1 leaves just the keyboards equal.
    DialogChoices shown{0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(config.confirm(shown).verdict, Verdict::SameJoystick);
    shown = {0, 0, 0, 0, 1, 0, 1, 1};
    EXPECT_EQ(config.confirm(shown).verdict, Verdict::SameKeyboard);
    EXPECT_EQ(config.choices(), opened);
    EXPECT_EQ(TempDir::read("rigset.cfg"), "6690 2 0 5 2 ");
}

// "DEFAULT" touches only the record: leaving now ("CANCEL") keeps the file,
// and "OK" writes the whole default record, hidden fields included.
TEST(HardwareConfig, DefaultChangesTheFileOnlyOnOk) {
    TempDir dir;
    TempDir::write("rigset.cfg", "35396 2 0 6 1 ");
    HardwareConfig config;
    config.open();
    config.restoreDefaults();
    EXPECT_EQ(config.choices(), (DialogChoices{0, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(config.settings().fileText(), "4130 1 1 0 0 ");
    EXPECT_EQ(TempDir::read("rigset.cfg"), "35396 2 0 6 1 ");

    DialogChoices shown = config.choices();
    // Confirming turns the record's controller values 0 0 into 1 6. Music goes from 0 back to 1,
    // and bits 8-11 of 35396 are gone in 4130.
    config.confirm(shown);
    EXPECT_EQ(TempDir::read("rigset.cfg"), "4130 1 1 1 6 ");
}

TEST(HardwareConfig, UnwritableFileIsReportedToTheCaller) {
    TempDir dir;
    // The folder does not exist, so saving fails although the choices are valid: verdict judges
    // the choices, written the disk.
    HardwareConfig config("no-such-folder\\Rigset.cfg");
    config.open();
    DialogChoices shown = config.choices();
    const HardwareConfig::Outcome outcome = config.confirm(shown);
    EXPECT_EQ(outcome.verdict, Verdict::Accepted);
    EXPECT_FALSE(outcome.written);
}
