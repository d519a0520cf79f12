/*
 * Checks how the settings record is read from and written to a file of five numbers: flags, sound
 * mode, music and the two players' controllers. Most tests make a temporary folder, put something
 * under the file's name, read it and compare the record, often through fileText, which gives it as
 * the file would hold it. Reading falls back to defaults for what it cannot use, and puts a
 * one-line reason in the problem string when something there is refused. A missing file is created
 * with the defaults, while one that exists is left as it was.
 */
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "TempDir.h"

TEST(SettingsFile, MissingFileGivesDefaultsAndWritesTheDefaultFile) {
    TempDir dir;
    Settings s;
    // Cleared first, so the default flags found afterwards must come from the read and not from
    // the constructor. The file holds them in decimal: 0x1022 is 4130.
    s.flags = 0;
    EXPECT_EQ(s.read(SettingsFileName), 1);
    EXPECT_EQ(s.flags, 0x1022);
    EXPECT_EQ(s.soundMode, 1);
    EXPECT_EQ(s.musicOn, 1);
    EXPECT_EQ(s.player1Controller, 0);
    EXPECT_EQ(s.player2Controller, 0);
    EXPECT_EQ(TempDir::read("rigset.cfg"), "4130 1 1 0 0 ");
}

TEST(SettingsFile, ReadsTheFiveNumbersWithAnySpacing) {
    // The flags keep 16 bits and the sound mode 8, so 70000 becomes 4464 and 258 becomes 2, while
    // the last three numbers are stored whole. After the x the two fives are not used either:
    // reading stops at the first thing that is no number.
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
    // Longer than the new text, so writing over it without cutting the file would leave the end of
    // the tail behind.
    TempDir::write("rigset.cfg", "4130 1 1 0 0 and a long tail that must vanish");
    Settings s;
    s.flags = 0x8002;
    s.soundMode = 2;
    s.musicOn = 0;
    s.player1Controller = 6;
    s.player2Controller = 1;
    // The capital letter must not produce a second file beside the first on a file system that
    // tells the cases apart.
    EXPECT_EQ(s.write("Rigset.cfg"), 1);
    EXPECT_EQ(TempDir::read("rigset.cfg"), "32770 2 0 6 1 ");
    EXPECT_FALSE(std::filesystem::exists("Rigset.cfg"));
    EXPECT_FALSE(std::filesystem::exists("rigset.cfg.tmp"));
}

TEST(SettingsFile, WriteFailsWhenTheFileCannotBeCreated) {
    TempDir dir;
    Settings s;
    // A backslash is an ordinary character in a Linux file name, so this fails only because the
    // name is taken as a folder and a file in it.
    EXPECT_EQ(s.write("no-such-folder\\rigset.cfg"), 0);
}

TEST(SettingsFile, AFileThatExistsButCannotBeReadIsLeftAloneAndTheDefaultsAreUsed) {
    namespace fs = std::filesystem;
    // The make function puts the obstacle in place and check proves that it is still there
    // unchanged. A link whose target is absent looks like a missing file when opened, but must not
    // be handled as one: the defaults would then be written through the link.
    struct Case {
        const char* what;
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
             // The permission is given back first, or the test itself could not read the contents
             // to compare them.
             fs::permissions("rigset.cfg", fs::perms::owner_read);
             EXPECT_EQ(TempDir::read("rigset.cfg"), "32770 2 0 6 1 ");
         },
         true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        c.make();
        Settings s;
        // Values other than the defaults, so a read that left the record untouched would be
        // noticed.
        s.flags = 0x8002;
        s.soundMode = 2;
        s.musicOn = 0;
        s.player1Controller = 6;
        std::string problem;
        EXPECT_EQ(s.read("rigset.cfg", problem), 1);
        // For root the read succeeds and there is no problem to report, so only the file's
        // contents are checked.
        if (c.rootReadsIt && ::geteuid() == 0) {
            c.check();
            continue;
        }
        EXPECT_NE(problem.find("cannot read the settings file"), std::string::npos) << c.what << ": " << problem;
        EXPECT_NE(problem.find(" rigset.cfg ("), std::string::npos) << "names the file: " << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(s.fileText(), "4130 1 1 0 0 ") << c.what;
        c.check();
        EXPECT_FALSE(fs::exists("rigset.cfg.tmp"));
    }
}

TEST(SettingsFile, NumbersOutsideTheRangeOfIntCannotBeRead) {
    // The limits are those of a 32-bit int. The smallest, -2147483648, has 16 zero bits at its low
    // end and gives flags of 0, but is kept whole as the last number. A number too large counts as
    // unreadable, so it and those after it become defaults, while the ones before it stay.
    struct Case {
        const char* text;
        const char* read;  // the record as the file would be written
        bool said;         // one line says the file is not five numbers
    } cases[] = {
        {"2147483647 1 1 0 0 ", "65535 1 1 0 0 ", false},  // the largest int: low 16 bits
        {"-2147483648 1 1 2 -2147483648 ", "0 1 1 2 -2147483648 ", false},
        {"2147483648 2 0 6 1 ", "4130 1 1 0 0 ", true},  // one more: unreadable, and so is the rest
        {"-2147483649 2 0 6 1 ", "4130 1 1 0 0 ", true},
        {"32770 2 0 6 99999999999999999999999 ", "32770 2 0 6 0 ", true},
        {"32770 +2 0 6 1 ", "32770 2 0 6 1 ", false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        TempDir::write("rigset.cfg", c.text);
        Settings s;
        std::string problem;
        s.read("rigset.cfg", problem);
        EXPECT_EQ(s.fileText(), c.read) << c.text;
        // Written back, the file would lose what could not be read.
        EXPECT_EQ(!problem.empty(), c.said) << c.text << ": " << problem;
        EXPECT_EQ(TempDir::read("rigset.cfg"), c.text);
    }
    TempDir dir;
    // Far above the 1048576 bytes accepted for a settings file, and no int either, so the valid
    // numbers behind the digits are not reached.
    TempDir::write("rigset.cfg", std::string(10 << 20, '9') + " 2 0 6 1 ");
    Settings s;
    s.read("rigset.cfg");
    EXPECT_EQ(s.flags, DefaultFlags) << "ten megabytes of digits are no flag word";
    EXPECT_EQ(s.fileText(), "4130 1 1 0 0 ");
}

TEST(SettingsFile, AByteOrderMarkOrOtherJunkIsSaidInOneLineAndTheFileLeftAlone) {
    // The byte-order mark is a literal of its own because a hex escape takes in every hex digit
    // that follows, and the 3 of 32770 would become part of it. Bytes are counted from 1: in
    // "32770 2 junk" the j is byte 9.
    struct Case {
        std::string text;
        const char* said;  // "" when nothing is lost
    } cases[] = {
        {"\xEF\xBB\xBF"
         "32770 2 0 6 1 ",
         "it starts with a byte-order mark"},
        {"32770 2 junk 6 1 ", "byte 9 is not part of a number"},
        {"32770 2 0 6 1 ", ""},
        {"32770 2 0 6 1 whatever follows the five", ""},
        {"32770 2 ", ""},  // cut short: the rest are defaults, nothing is lost
        {"", ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        TempDir::write("rigset.cfg", c.text);
        Settings s;
        std::string problem;
        s.read("rigset.cfg", problem);
        // Text after the fifth number, or a file that ends early, is no reason for a message.
        if (!*c.said) {
            EXPECT_EQ(problem, "") << c.text;
            continue;
        }
        EXPECT_NE(problem.find("the settings file rigset.cfg is not five numbers"), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
        EXPECT_NE(problem.find("the file is left as it is"), std::string::npos) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(TempDir::read("rigset.cfg"), c.text);
    }
}

TEST(SettingsFile, AFifoADeviceOrAHugeFileIsReadAsUnreadableWithoutWaiting) {
    namespace fs = std::filesystem;
    // Opening a FIFO for reading normally waits for a writer, and there is none here; /dev/zero
    // never ends. Either would hang the test if it were simply opened and read. The large file has
    // valid numbers after its two megabytes of spaces, so only its size can be the reason for
    // refusing it.
    struct Case {
        const char* what;
        void (*make)();
        const char* said;
    } cases[] = {
        {"a FIFO", [] { ASSERT_EQ(::mkfifo("rigset.cfg", 0600), 0); }, "(is a FIFO, not a file)"},
        {"a link to /dev/zero", [] { fs::create_symlink("/dev/zero", "rigset.cfg"); }, "(is a device, not a file)"},
        {"two megabytes", [] { TempDir::write("rigset.cfg", std::string(2 << 20, ' ') + "32770 2 0 6 1 "); },
         "(larger than 1048576 bytes)"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        c.make();
        Settings s;
        s.flags = 0x8002;
        std::string problem;
        EXPECT_EQ(s.read("rigset.cfg", problem), 1);
        EXPECT_NE(problem.find("cannot read the settings file rigset.cfg " + std::string(c.said)), std::string::npos)
            << c.what << ": " << problem;
        EXPECT_EQ(s.fileText(), "4130 1 1 0 0 ") << c.what;
        // Asks about the link itself and does not follow it, so this holds for the link as well as
        // for the FIFO and the file.
        EXPECT_TRUE(fs::exists(fs::symlink_status("rigset.cfg"))) << c.what << ": left where it is";
    }
}

// No HOME and no writable folder: the game and Rigset say the settings
// file cannot be made, and go on with the defaults.
TEST(SettingsFile, AMissingFileThatCannotBeCreatedIsSaidInOneLine) {
    TempDir dir;
    Settings s;
    std::string problem;
    // The file is missing, so the read tries to write the defaults, and that fails for want of the
    // folder. The result is still 1 and the record is usable; only the message tells the caller.
    EXPECT_EQ(s.read("no-such-folder/rigset.cfg", problem), 1);
    EXPECT_EQ(problem,
              "cannot create the settings file no-such-folder/rigset.cfg: cannot create the file (No such file or "
              "directory); using the default settings");
    EXPECT_EQ(s.fileText(), "4130 1 1 0 0 ");
}
