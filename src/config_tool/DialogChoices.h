// The eight choices of the Hardware Configuration dialog and how they map to
// and from the settings record. No GTK here, so all of it runs without a
// display.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "settings/Settings.h"

constexpr int32_t NoChoice = -1;

struct DialogChoices {
    int32_t renderChoice = NoChoice;
    int32_t mmxChoice = NoChoice;
    int32_t fxChoice = NoChoice;
    int32_t soundChoice = NoChoice;
    int32_t keyChoice1 = NoChoice;
    int32_t joyChoice1 = NoChoice;
    int32_t keyChoice2 = NoChoice;
    int32_t joyChoice2 = NoChoice;

    bool operator==(const DialogChoices&) const = default;
};

// The texts of the choices, in index order.
inline constexpr std::array<const char*, 4> RenderTexts = {"Normal Sprite", "Use DDraw Blt", "Mixed Mode",
                                                          "Use Direct3D"};
inline constexpr std::array<const char*, 2> MmxTexts = {"Not Use MMX", "Use MMX"};
inline constexpr std::array<const char*, 3> FxTexts = {"Not Use MMX", "Use MMX", "No FX"};
inline constexpr std::array<const char*, 3> SoundTexts = {"Single Sound Output", "Multiple Sound Output",
                                                         "No Sound Effect"};
inline constexpr std::array<const char*, 2> KeyboardTexts = {"KEYPAD1", "KEYPAD2"};
inline constexpr std::array<const char*, 2> JoystickTexts = {"JOYSTICK1", "JOYSTICK2"};

constexpr int32_t RenderBltChoice = 1;
constexpr int32_t NoFxChoice = 2;

// One control of the dialog: its group label, the short name the command
// line uses for it, its texts and the variable it shows.
struct ChoiceGroup {
    const char* label;
    const char* name;
    std::span<const char* const> texts;
    int32_t DialogChoices::*choice;
};

extern const std::array<ChoiceGroup, 8> ChoiceGroups;

// Settings to dialog, on open and on "DEFAULT". Values the tool never
// writes give NoChoice.
DialogChoices choicesFromSettings(const Settings& settings);

// Dialog to settings, on "OK". Flag bits 8-11 and musicOn pass through;
// controller pairs without a full selection fall back to 1.
void storeChoices(const DialogChoices& choices, Settings& settings);

enum class Verdict { Accepted, SameJoystick, SameKeyboard };

// The checks of "OK". "Use DDraw Blt" forces "No FX" first, whatever the
// verdict; a shared joystick is reported before a shared keyboard.
Verdict validateChoices(DialogChoices& choices);

// The message box text for a refusal; nullptr for Accepted.
const char* verdictMessage(Verdict verdict);
