/*
 * Checks the settings record of five numbers: flags, sound mode, music and two controllers. Files
 * with chosen text are put in a temporary folder and read, then the fields, or fileText, which
 * gives the record as it would be written, are compared. Three situations are kept apart: a
 * missing file is created with defaults, an unreadable number gives defaults from that point on,
 * and a file that exists but cannot be read is left alone and reported in problem.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "TempDir.h"
#include "settings/Settings.h"

TEST(SettingsFile, MissingFileGivesDefaultsAndWritesTheDefaultFile) {
    TempDir dir;
    Settings s;
    // Set to something other than the default, so that the value checked below must have come from
    // read.
    s.flags = 0;
    EXPECT_EQ(s.read(SettingsFileName), 1);
    EXPECT_EQ(s.flags, 0x1022);
    EXPECT_EQ(s.soundMode, 1);
    EXPECT_EQ(s.musicOn, 1);
    EXPECT_EQ(s.player1Controller, 0);
    EXPECT_EQ(s.player2Controller, 0);
    // The numbers are decimal with a space after each one, the last included; 4130 is 0x1022.
    EXPECT_EQ(TempDir::read("rigset.cfg"), "4130 1 1 0 0 ");
}

TEST(SettingsFile, ReadsTheFiveNumbersWithAnySpacing) {
    struct Case {
        const char* text;
        uint16_t flags;
        uint8_t soundMode;
        int32_t musicOn, p1, p2;
    } cases[] = {
        // Direct3D, MMX off, no FX bit, multiple sound, no music, swapped pads.
        {"32770 2 0 6 1 ", 0x8002, 2, 0, 6, 1},
        {"4130\n1\n1\n0\n0\n", 0x1022, 1, 1, 0, 0},
        {"70000 1 1 0 0 ", uint16_t(70000 & 0xFFFF), 1, 1, 0, 0},    // low 16 bits of the flags
        {"4130 258 1 0 0 ", 0x1022, 2, 1, 0, 0},                     // low 8 bits of the sound mode
        {"8208 2 x 5 5 ", 0x2010, 2, 1, 0, 0},                       // unreadable: defaults from there on
        {"", 0x1022, 1, 1, 0, 0},
        {"-1 -1 -1 -1 -1", 0xFFFF, 0xFF, -1, -1, -1},
    };
    for (const Case& c : cases) {
        // Made anew in each round, so no case sees the file of the one before.
        TempDir dir;
        TempDir::write("rigset.cfg", c.text);
        Settings s;
        s.read("rigset.cfg");
        EXPECT_EQ(s.flags, c.flags) << c.text;
        EXPECT_EQ(s.soundMode, c.soundMode) << c.text;
        EXPECT_EQ(s.musicOn, c.musicOn) << c.text;
        EXPECT_EQ(s.player1Controller, c.p1) << c.text;
        EXPECT_EQ(s.player2Controller, c.p2) << c.text;
        EXPECT_EQ(TempDir::read("rigset.cfg"), c.text) << "reading never rewrites an existing file";
    }
}

TEST(SettingsFile, WriteReplacesTheFileWhole) {
    TempDir dir;
    TempDir::write("rigset.cfg", "4130 1 1 0 0 and a long tail that must vanish");
    Settings s;
    s.flags = 0x8002;
    s.soundMode = 2;
    s.musicOn = 0;
    s.player1Controller = 6;
    s.player2Controller = 1;
    // The name differs in case from the file on disk. The existing rigset.cfg must be replaced,
    // with no second file made beside it.
    EXPECT_EQ(s.write("Rigset.cfg"), 1);
    EXPECT_EQ(TempDir::read("rigset.cfg"), "32770 2 0 6 1 ");
    EXPECT_FALSE(std::filesystem::exists("Rigset.cfg"));
    EXPECT_FALSE(std::filesystem::exists("rigset.cfg.tmp"));
}

TEST(SettingsFile, WriteFailsWhenTheFileCannotBeCreated) {
    TempDir dir;
    Settings s;
    // The missing folder is not created on the way; the failure shows as 0 where success gives 1.
    EXPECT_EQ(s.write("no-such-folder\\rigset.cfg"), 0);
}

TEST(SettingsFile, AFileThatExistsButCannotBeReadIsLeftAloneAndTheDefaultsAreUsed) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        // make sets up the obstacle after the temporary folder exists, and check confirms that it
        // is still as it was. Lambdas without captures convert to these plain function pointers.
        void (*make)();
        void (*check)();
        bool rootReadsIt = false;
    } cases[] = {
        {"a folder named rigset.cfg", [] { fs::create_directory("rigset.cfg"); },
         [] { EXPECT_TRUE(fs::is_directory("rigset.cfg")); }},
        {"a link to itself", [] { fs::create_symlink("rigset.cfg", "rigset.cfg"); },
         [] { EXPECT_EQ(fs::read_symlink("rigset.cfg"), "rigset.cfg"); }},
        {"a link to a file that is not there",
         [] { fs::create_symlink("unplugged/rigset.cfg", "rigset.cfg"); },
         [] { EXPECT_EQ(fs::read_symlink("rigset.cfg"), "unplugged/rigset.cfg"); }},
        // Root reads whatever the mode says; the case counts for other users.
        {"a file without read permission",
         [] {
             TempDir::write("rigset.cfg", "32770 2 0 6 1 ");
             fs::permissions("rigset.cfg", fs::perms::none);
         },
         [] {
             // The permission is given back first, since the test itself could not read the file
             // otherwise.
             fs::permissions("rigset.cfg", fs::perms::owner_read);
             EXPECT_EQ(TempDir::read("rigset.cfg"), "32770 2 0 6 1 ");
         },
         true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        c.make();
        Settings s;
        // Values other than the defaults, so that a read which left the record untouched would be
        // noticed.
        s.flags = 0x8002;
        s.soundMode = 2;
        s.musicOn = 0;
        s.player1Controller = 6;
        std::string problem;
        EXPECT_EQ(s.read("rigset.cfg", problem), 1);
        // For root the read succeeds and reports no problem, so the checks on the message and the
        // defaults do not apply, but the file must still be unchanged.
        if (c.rootReadsIt && ::geteuid() == 0) {
            c.check();
            continue;
        }
        EXPECT_NE(problem.find("cannot read the settings file"), std::string::npos) << c.what << ": " << problem;
        // The space before the name and the bracket after it make sure that the bare file name is
        // shown, with the reason behind it.
        EXPECT_NE(problem.find(" rigset.cfg ("), std::string::npos) << "names the file: " << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(s.fileText(), "4130 1 1 0 0 ") << c.what;
        c.check();
        EXPECT_FALSE(fs::exists("rigset.cfg.tmp"));
    }
}

TEST(SettingsFile, NumbersOutsideTheRangeOfIntCannotBeRead) {
    struct Case {
        const char* text;
        const char* read;  // the record as the file would be written
    } cases[] = {
        {"2147483647 1 1 0 0 ", "65535 1 1 0 0 "},       // the largest int: low 16 bits
        {"-2147483648 1 1 2 -2147483648 ", "0 1 1 2 -2147483648 "},
        {"2147483648 2 0 6 1 ", "4130 1 1 0 0 "},         // one more: unreadable, and so is the rest
        {"-2147483649 2 0 6 1 ", "4130 1 1 0 0 "},
        {"32770 2 0 6 99999999999999999999999 ", "32770 2 0 6 0 "},
        {"32770 +2 0 6 1 ", "32770 2 0 6 1 "},
    };
    for (const Case& c : cases) {
        TempDir dir;
        TempDir::write("rigset.cfg", c.text);
        Settings s;
        std::string problem;
        s.read("rigset.cfg", problem);
        EXPECT_EQ(s.fileText(), c.read) << c.text;
        EXPECT_EQ(problem, "") << "an unreadable number is not an unreadable file";
    }
    TempDir dir;
    // 10 << 20 is 10485760 digits, a number far too long for int, which must be refused like any
    // other that is out of range.
    TempDir::write("rigset.cfg", std::string(10 << 20, '9') + " 2 0 6 1 ");
    Settings s;
    s.read("rigset.cfg");
    EXPECT_EQ(s.flags, DefaultFlags) << "ten megabytes of digits are no flag word";
    EXPECT_EQ(s.fileText(), "4130 1 1 0 0 ");
}
