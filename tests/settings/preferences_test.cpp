/*
 * Checks preferences as text, as a file and as values the game uses: volume steps and key names.
 * The text tests pass strings straight to the parser, which reports the first problem as a line
 * number and a reason and still applies the lines it can use. The file test runs in a temporary
 * folder as one sequence, where each step relies on the file and the values left by the one
 * before. The key-name tests cover the names that the control lines of the text are written with.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "TempDir.h"
#include "platform/scancodes.h"
#include "settings/KeyNames.h"
#include "settings/Preferences.h"

TEST(Preferences, TheTextReadsBackToTheSameValues) {
    Preferences p;
    p.musicVolume = 0;
    p.effectsVolume = 7;
    p.frameCounter = false;
    p.fullScreen = false;
    p.keys[0][ControlShot] = platform::DikLControl;
    p.keys[1][ControlUp] = platform::DikNumpad8;
    Preferences read;
    std::string error;
    ASSERT_TRUE(parsePreferences(preferencesText(p), read, error)) << error;
    EXPECT_TRUE(read == p);
    // The newline in front means that the version line stands alone and that other text comes
    // before it, so the parser has to skip that text to read the file back.
    EXPECT_NE(preferencesText(p).find("\nvarnak-preferences 1\n"), std::string::npos);
    EXPECT_NE(preferencesText(p).find("\nplayer1-shot LCtrl\n"), std::string::npos);
}

TEST(Preferences, ALineThatCannotBeUsedIsNamedAndTheOthersApply) {
    struct Case {
        const char* text;
        const char* error;
        int musicAfter;  // the lines that can be used still apply
    } cases[] = {
        {"", "0: no \"varnak-preferences\" line", 10},
        {"# nothing\n\n", "2: no \"varnak-preferences\" line", 10},
        {"music-volume 3\n", "1: the file does not start with \"varnak-preferences 1\"", 10},
        {"varnak-preferences 2\nmusic-volume 3\n", "1: preferences of version 2; this game reads version 1", 10},
        {"varnak-preferences 1\nmusic-volume 3\nvolume 4\n", "3: no preference is named \"volume\"", 3},
        {"varnak-preferences 1\nmusic-volume 11\n", "2: music-volume is a number from 0 to 10, not \"11\"", 10},
        {"varnak-preferences 1\nmusic-volume -1\n", "2: music-volume is a number from 0 to 10, not \"-1\"", 10},
        {"varnak-preferences 1\nmusic-volume\n", "2: a line holds a name and one value", 10},
        {"varnak-preferences 1\nmusic-volume 2 3\n", "2: a line holds a name and one value", 10},
        {"varnak-preferences 1\ndisplay fullscreen\nmusic-volume 2\n",
         "2: display is full-screen or window, not \"fullscreen\"", 2},
        {"varnak-preferences 1\nplayer1-shot F5\n",
         "2: F5 cannot be given to a control (Escape and F1 to F12 are the game's own)", 10},
        {"varnak-preferences 1\nplayer1-shot Z\n", "2: the key Z is given to both player1-shot and player2-shot", 10},
        {"varnak-preferences 1 # comment\n  music-volume   5  # loud enough\n", "", 5},
    };
    for (const Case& c : cases) {
        Preferences p;
        std::string error;
        // The parser returns true exactly when the expected error is the empty string.
        EXPECT_EQ(parsePreferences(c.text, p, error), *c.error == 0) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(p.musicVolume, c.musicAfter) << c.text;
    }
    // Clashing keys would leave one control dead: the game's own map.
    Preferences p;
    std::string error;
    parsePreferences("varnak-preferences 1\nplayer1-shot Z\n", p, error);
    // Compares the key maps of both players whole: one clash discards the binding that was read
    // and brings back every default key.
    EXPECT_EQ(std::memcmp(p.keys, Preferences{}.keys, sizeof p.keys), 0);
}

TEST(Preferences, VolumeStepsAreThreeDecibelsFromFullToSilent) {
    EXPECT_EQ(volumeGain(10), 1.0f);
    EXPECT_EQ(volumeGain(0), 0.0f);
    // Three decibels down is 10 to the power -3/20, about 0.7079. The ratio of steps 5 and 6 shows
    // the same drop in the middle of the scale. Step 0 is true silence, not the 0.03 that ten such
    // drops would leave, and numbers outside 0 to 10 count as the nearest end.
    EXPECT_NEAR(volumeGain(9), 0.7079f, 1e-4);
    EXPECT_NEAR(volumeGain(5) / volumeGain(6), 0.7079f, 1e-4);
    EXPECT_EQ(volumeGain(12), 1.0f);
    EXPECT_EQ(volumeGain(-3), 0.0f);
}

TEST(Preferences, AMissingFileIsTheDefaultsAndADamagedOneIsKeptAsideOnSave) {
    TempDir dir;
    Preferences p;
    std::string problem, note, error;
    EXPECT_EQ(readPreferences("varnak.prefs", p, problem), PreferencesRead::Missing);
    EXPECT_TRUE(p == Preferences{});
    EXPECT_EQ(problem, "");
    TempDir::write("varnak.prefs", "varnak-preferences 1\nframe-counter off\nmusic-volume much\n");
    EXPECT_EQ(readPreferences("varnak.prefs", p, problem), PreferencesRead::Damaged);
    EXPECT_FALSE(p.frameCounter);
    EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
    EXPECT_NE(problem.find("varnak.prefs:3: music-volume is a number"), std::string::npos) << problem;
    ASSERT_TRUE(writePreferences("varnak.prefs", p, true, note, error)) << error;
    EXPECT_NE(note.find("varnak.prefs.damaged"), std::string::npos);
    EXPECT_NE(TempDir::read("varnak.prefs.damaged").find("much"), std::string::npos);
    EXPECT_EQ(readPreferences("varnak.prefs", p, problem), PreferencesRead::Read) << problem;
    EXPECT_FALSE(p.frameCounter);
    // A folder where the file should be cannot be read, and is not replaced
    // unless it can be kept aside.
    std::filesystem::remove("varnak.prefs");
    std::filesystem::create_directory("varnak.prefs");
    // Something is there under the name, so the result is Damaged and not Missing, which would
    // pass without a message.
    EXPECT_EQ(readPreferences("varnak.prefs", p, problem), PreferencesRead::Damaged);
    EXPECT_NE(problem.find("cannot read the preferences file"), std::string::npos) << problem;
}

TEST(KeyNames, EveryNameReadsBackToItsKeyInAnyCase) {
    int named = 0;
    // Codes without a name are skipped. Since each name must lead back to its own code, two keys
    // sharing a name would fail here.
    for (int code = 1; code < 256; ++code) {
        const std::string name = keyName(uint8_t(code));
        if (name.empty()) continue;
        ++named;
        EXPECT_EQ(keyNamed(name), code) << name;
        std::string upper = name;
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(keyNamed(upper), code) << upper;
    }
    // Without this count the loop would pass even if no key had a name at all.
    EXPECT_GT(named, 100);
    EXPECT_FALSE(bindableKey(platform::DikEscape));
    EXPECT_FALSE(bindableKey(platform::DikF12));
    EXPECT_FALSE(bindableKey(0x54)) << "no key";
    EXPECT_TRUE(bindableKey(platform::DikSpace));
}
