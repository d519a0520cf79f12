/*
 * Checks the conversion between the stored settings and the list positions the dialog shows, in
 * both directions, and the check made before choices are accepted. Choices are written in the
 * order render, mmx, fx, sound, key1, joy1, key2, joy2, with -1 for no selection. Reading
 * tolerates odd stored values by showing no selection, while storing has a fall-back for each
 * missing choice, so the two directions are exact inverses only for full selections. The tables
 * spell out those differences case by case.
 */
#include <gtest/gtest.h>

#include "config_tool/DialogChoices.h"

namespace {

// Leaves musicOn as Settings constructs it; a test that checks music has to set it itself.
Settings settingsWith(uint16_t flags, uint8_t soundMode, int32_t p1, int32_t p2) {
    Settings s;
    s.flags = flags;
    s.soundMode = soundMode;
    s.player1Controller = p1;
    s.player2Controller = p2;
    return s;
}

}  // namespace

// A controller number joins a keyboard and a joystick position as 1 + key + 4 * joy: 2 is key 1
// with joy 0, 5 is key 0 with joy 1, and 6 is both at 1. 0 is special and means positions 0, 0 for
// player 1 but 1, 1 for player 2. Sound positions differ from the stored modes: mode 1 is position
// 0, mode 2 is position 1 and mode 0 is position 2.
TEST(DialogChoices, FromSettings) {
    struct Case {
        uint16_t flags;
        uint8_t soundMode;
        int32_t p1, p2;
        DialogChoices expected;  // render, mmx, fx, sound, key1, joy1, key2, joy2
    } cases[] = {
        // The defaults: each player on his own layout.
        {0x1022, 1, 0, 0, {0, 0, 0, 0, 0, 0, 1, 1}},
        {0x2014, 0, 1, 6, {1, 1, 2, 2, 0, 0, 1, 1}},
        {0x4042, 2, 2, 5, {2, 0, 1, 1, 1, 0, 0, 1}},
        {0x8002, 2, 6, 1, {3, 0, -1, 1, 1, 1, 0, 0}},
        {0x8002, 2, 5, 2, {3, 0, -1, 1, 0, 1, 1, 0}},
        // Several render bits: the highest wins.
        {0x3022, 1, 0, 0, {1, 0, 0, 0, 0, 0, 1, 1}},
        {0xF022, 1, 0, 0, {3, 0, 0, 0, 0, 0, 1, 1}},
        // No render bit, no FX bit: no selection.
        {0x0002, 1, 0, 0, {-1, 0, -1, 0, 0, 0, 1, 1}},
        // Several FX bits: 0x40 beats 0x20 beats 0x10.
        {0x1032, 1, 0, 0, {0, 0, 0, 0, 0, 0, 1, 1}},
        {0x1052, 1, 0, 0, {0, 0, 1, 0, 0, 0, 1, 1}},
        {0x1072, 1, 0, 0, {0, 0, 1, 0, 0, 0, 1, 1}},
        // MMX: only 0x4 counts; bits 0-3 otherwise do not matter.
        {0x102F, 1, 0, 0, {0, 1, 0, 0, 0, 0, 1, 1}},
        {0x1020, 1, 0, 0, {0, 0, 0, 0, 0, 0, 1, 1}},
        // Values the tool never writes show no selection.
        {0x1022, 3, 3, 4, {0, 0, 0, -1, -1, -1, -1, -1}},
        {0x1022, 255, -1, 7, {0, 0, 0, -1, -1, -1, -1, -1}},
        {0x1022, 1, 9, 0, {0, 0, 0, 0, -1, -1, 1, 1}},
    };
    for (const Case& c : cases) {
        const DialogChoices got = choicesFromSettings(settingsWith(c.flags, c.soundMode, c.p1, c.p2));
        // The sound mode is cast to int because a uint8_t would be printed as a character.
        EXPECT_EQ(got, c.expected) << std::hex << "flags 0x" << c.flags << std::dec << " sound " << int(c.soundMode)
                                   << " controllers " << c.p1 << ' ' << c.p2;
    }
}

// Storing starts from existing settings, since part of them must survive. For example, 0xFA00 with
// render 1, MMX on and FX 2 keeps 0x0A00, drops the old render bits and adds 0x2000, 0x4 and 0x10,
// giving 0x2A14. Controllers are written as 1 to 6 and never as 0, so the defaults come out as 1
// and 6.
TEST(DialogChoices, ToSettings) {
    struct Case {
        const char* what;
        uint16_t flagsBefore;
        uint8_t soundBefore;
        DialogChoices choices;
        uint16_t flags;
        uint8_t soundMode;
        int32_t p1, p2;
    } cases[] = {
        {"defaults", 0x1022, 1, {0, 0, 0, 0, 0, 0, 1, 1}, 0x1022, 1, 1, 6},
        {"each render mode", 0x1022, 1, {3, 1, 1, 1, 1, 0, 0, 1}, 0x8044, 2, 2, 5},
        {"blit, no FX, no sound", 0x8044, 2, {1, 0, 2, 2, 0, 1, 1, 0}, 0x2012, 0, 5, 2},
        {"mixed mode", 0x1022, 1, {2, 0, 0, 0, 0, 0, 1, 1}, 0x4022, 1, 1, 6},
        {"swapped controllers", 0x1022, 1, {0, 0, 0, 0, 1, 1, 0, 0}, 0x1022, 1, 6, 1},
        // Bits 8-11 pass through; bits 0-3 and 4-7 are replaced whole.
        {"bits 8-11 kept", 0x1FFF, 1, {0, 0, 0, 0, 0, 0, 1, 1}, 0x1F22, 1, 1, 6},
        {"old render bits cleared", 0xFA00, 1, {1, 1, 2, 0, 0, 0, 1, 1}, 0x2A14, 1, 1, 6},
        // The fall-backs for no selection.
        {"no render choice sets no render bit", 0x8022, 1, {-1, 0, 0, 0, 0, 0, 1, 1}, 0x0022, 1, 1, 6},
        {"no FX choice sets no FX bit", 0x1042, 1, {0, 0, -1, 0, 0, 0, 1, 1}, 0x1002, 1, 1, 6},
        {"no sound choice keeps the sound mode", 0x1022, 7, {0, 0, 0, -1, 0, 0, 1, 1}, 0x1022, 7, 1, 6},
        {"half a controller pair falls back to 1", 0x1022, 1, {0, 0, 0, 0, -1, 1, 1, -1}, 0x1022, 1, 1, 1},
        {"no controller at all falls back to 1", 0x1022, 1, {0, 0, 0, 0, -1, -1, -1, -1}, 0x1022, 1, 1, 1},
        // Any non-zero MMX choice means "Use MMX".
        {"MMX choice -1", 0x1022, 1, {0, -1, 0, 0, 0, 0, 1, 1}, 0x1024, 1, 1, 6},
    };
    for (const Case& c : cases) {
        // No case expects controller 3 or 4, so a number that storeChoices failed to write would
        // be noticed.
        Settings s = settingsWith(c.flagsBefore, c.soundBefore, 3, 4);
        s.musicOn = 0;
        storeChoices(c.choices, s);
        EXPECT_EQ(s.flags, c.flags) << c.what;
        EXPECT_EQ(s.soundMode, c.soundMode) << c.what;
        EXPECT_EQ(s.player1Controller, c.p1) << c.what;
        EXPECT_EQ(s.player2Controller, c.p2) << c.what;
        EXPECT_EQ(s.musicOn, 0) << c.what << ": music is not the dialog's";
    }
}

// Every combination the controls can show survives the way to the file
// and back.
TEST(DialogChoices, EveryFullSelectionRoundTrips) {
    // Covers 4 * 2 * 3 * 3 * 16 = 1152 combinations. Selections of -1 are left out because they do
    // not all come back: a missing controller choice is stored as 1, which reads as positions 0,
    // 0.
    for (int32_t render = 0; render < 4; ++render)
        for (int32_t mmx = 0; mmx < 2; ++mmx)
            for (int32_t fx = 0; fx < 3; ++fx)
                for (int32_t sound = 0; sound < 3; ++sound)
                    for (int32_t pads = 0; pads < 16; ++pads) {
                        // The four bits of pads are key1, joy1, key2 and joy2 from the lowest up.
                        // Pairs that validateChoices would refuse are included, as storeChoices
                        // does not check for conflicts.
                        const DialogChoices c{render, mmx, fx, sound, pads & 1, (pads >> 1) & 1, (pads >> 2) & 1,
                                              (pads >> 3) & 1};
                        Settings s;
                        // A pattern in bits 8-11, which belong to no choice, to show that storing
                        // passes them through.
                        s.flags = 0x0500;
                        storeChoices(c, s);
                        ASSERT_EQ(choicesFromSettings(s), c);
                        ASSERT_EQ(s.flags & 0x0F00, 0x0500);
                    }
}

// Validation both judges the choices and corrects them: render position 1 sets the FX to position
// 2, even when the verdict is a refusal. Joysticks are compared before keyboards, so a clash in
// both reports the joystick. Positions are compared as plain numbers, which makes two lists at -1
// count as the same choice.
TEST(DialogChoices, Validation) {
    struct Case {
        const char* what;
        DialogChoices choices;
        Verdict verdict;
        int32_t fxAfter;
    } cases[] = {
        {"defaults", {0, 0, 0, 0, 0, 0, 1, 1}, Verdict::Accepted, 0},
        {"blit forces no FX", {1, 0, 1, 0, 0, 0, 1, 1}, Verdict::Accepted, 2},
        {"blit forces no FX even when refused", {1, 0, 0, 0, 0, 0, 0, 0}, Verdict::SameJoystick, 2},
        {"other modes keep the FX", {3, 1, 1, 0, 0, 0, 1, 1}, Verdict::Accepted, 1},
        {"same joystick", {0, 0, 0, 0, 0, 0, 1, 0}, Verdict::SameJoystick, 0},
        {"same joystick wins over same keyboard", {0, 0, 0, 0, 0, 0, 0, 0}, Verdict::SameJoystick, 0},
        {"same keyboard", {0, 0, 0, 0, 1, 0, 1, 1}, Verdict::SameKeyboard, 0},
        {"swapped controllers", {0, 0, 0, 0, 1, 1, 0, 0}, Verdict::Accepted, 0},
        {"two empty joystick lists are equal", {0, 0, 0, 0, 0, -1, 1, -1}, Verdict::SameJoystick, 0},
        {"two empty keyboard lists are equal", {0, 0, 0, 0, -1, 0, -1, 1}, Verdict::SameKeyboard, 0},
        {"one empty list differs from a choice", {0, 0, 0, 0, -1, -1, 0, 0}, Verdict::Accepted, 0},
    };
    for (const Case& c : cases) {
        // validateChoices may change its argument, so it gets a copy and the table stays as
        // written.
        DialogChoices choices = c.choices;
        EXPECT_EQ(validateChoices(choices), c.verdict) << c.what;
        EXPECT_EQ(choices.fxChoice, c.fxAfter) << c.what;
    }
    EXPECT_STREQ(verdictMessage(Verdict::SameJoystick), "Player 1 and 2 set the same Joystick!!");
    EXPECT_STREQ(verdictMessage(Verdict::SameKeyboard), "Player 1 and 2 set the same Keyboard!!");
    // An accepted verdict has no message, so a caller must test for null before printing it.
    EXPECT_EQ(verdictMessage(Verdict::Accepted), nullptr);
}
