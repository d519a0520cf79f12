/*
 * Translates the settings record into the list positions of the dialog and back, and checks the
 * positions before they are stored. The record numbers sound and effects differently from the
 * lists, so both directions spell out the mapping and must be changed together. Storing replaces
 * only the bit groups that have a control.
 */
#include "config_tool/DialogChoices.h"

// The command line lists the groups in this order. Each texts array must stay in step with the
// numbers used for its field in the conversions below.
const std::array<ChoiceGroup, 8> ChoiceGroups = {{
    {"Sprite Rendering Mode", "render", RenderTexts, &DialogChoices::renderChoice},
    {"Use MMX Technology", "mmx", MmxTexts, &DialogChoices::mmxChoice},
    {"FX Level", "fx", FxTexts, &DialogChoices::fxChoice},
    {"Player1 Keyboard", "player1-keyboard", KeyboardTexts, &DialogChoices::keyChoice1},
    {"Player1 Joystick", "player1-joystick", JoystickTexts, &DialogChoices::joyChoice1},
    {"Player2 Keyboard", "player2-keyboard", KeyboardTexts, &DialogChoices::keyChoice2},
    {"Player2 Joystick", "player2-joystick", JoystickTexts, &DialogChoices::joyChoice2},
    {"Sound Effect", "sound", SoundTexts, &DialogChoices::soundChoice},
}};

namespace {

struct ControllerPair {
    int32_t key, joy;
};

// The stored value is (keyboard + 1) + 4 * joystick: 1, 2, 5 or 6. The
// default 0 stands for each player's own layout, 1 and 6.
ControllerPair controllerChoices(int32_t value, int32_t defaultValue) {
    if (value == 0) value = defaultValue;
    switch (value) {
        case 1: return {0, 0};
        case 2: return {1, 0};
        case 5: return {0, 1};
        case 6: return {1, 1};
        default: return {NoChoice, NoChoice};
    }
}

// Keyboard 1 with joystick 0 gives (1 + 1) + 4 * 0 = 2, and both at 1 give 6. If either is
// unselected, the result is 1.
int32_t controllerValue(int32_t key, int32_t joy) {
    const bool valid = (key == 0 || key == 1) && (joy == 0 || joy == 1);
    return valid ? (key + 1) + 4 * joy : 1;
}

}  // namespace

// Fields start as NoChoice and keep it when no known bit or value matches.
DialogChoices choicesFromSettings(const Settings& settings) {
    DialogChoices c;
    const uint16_t flags = settings.flags;

    // Tested in this order, so the highest render bit wins and the last
    // effects bit wins.
    if (flags & RenderSoftware) c.renderChoice = 0;
    if (flags & RenderBlt) c.renderChoice = 1;
    if (flags & RenderMixed) c.renderChoice = 2;
    if (flags & RenderDirect3D) c.renderChoice = 3;

    c.mmxChoice = (flags & MmxOn) ? 1 : 0;

    if (flags & FxOff) c.fxChoice = 2;
    if (flags & FxPlain) c.fxChoice = 0;
    if (flags & FxMmx) c.fxChoice = 1;

    // The lists put silence last, the record puts it at 0: mode 0 becomes position 2, 1 becomes 0
    // and 2 becomes 1.
    switch (settings.soundMode) {
        case 0: c.soundChoice = 2; break;
        case 1: c.soundChoice = 0; break;
        case 2: c.soundChoice = 1; break;
        default: break;
    }

    const ControllerPair p1 = controllerChoices(settings.player1Controller, 1);
    const ControllerPair p2 = controllerChoices(settings.player2Controller, 6);
    c.keyChoice1 = p1.key;
    c.joyChoice1 = p1.joy;
    c.keyChoice2 = p2.key;
    c.joyChoice2 = p2.joy;
    return c;
}

void storeChoices(const DialogChoices& c, Settings& settings) {
    // Drops the render bits 12-15; the masks below clear bits 0-3 and 4-7 in turn, so bits 8-11
    // survive.
    uint16_t flags = settings.flags & 0x0FFF;
    if (c.renderChoice >= 0 && c.renderChoice < int32_t(RenderTexts.size()))
        flags |= uint16_t(RenderSoftware << c.renderChoice);

    flags &= ~0x000F;
    flags |= c.mmxChoice != 0 ? MmxOn : MmxOff;

    flags &= ~0x00F0;
    switch (c.fxChoice) {
        case 0: flags |= FxPlain; break;
        case 1: flags |= FxMmx; break;
        case 2: flags |= FxOff; break;
        default: break;
    }
    settings.flags = flags;

    switch (c.soundChoice) {
        case 0: settings.soundMode = 1; break;
        case 1: settings.soundMode = 2; break;
        case 2: settings.soundMode = 0; break;
        // Without a selection the record keeps its previous sound mode.
        default: break;
    }

    settings.player1Controller = controllerValue(c.keyChoice1, c.joyChoice1);
    settings.player2Controller = controllerValue(c.keyChoice2, c.joyChoice2);
}

Verdict validateChoices(DialogChoices& c) {
    // The blit mode is only ever run without effects.
    if (c.renderChoice == RenderBltChoice) c.fxChoice = NoFxChoice;
    // Two empty lists count as the same choice.
    if (c.joyChoice1 == c.joyChoice2) return Verdict::SameJoystick;
    // One empty list beside a selected one counts as different and passes; controllerValue() then
    // stores 1 for the player with the empty list.
    if (c.keyChoice1 == c.keyChoice2) return Verdict::SameKeyboard;
    return Verdict::Accepted;
}

// Call it only for a refusal: the nullptr for Accepted must not be streamed or shown.
const char* verdictMessage(Verdict verdict) {
    switch (verdict) {
        case Verdict::SameJoystick: return "Player 1 and 2 set the same Joystick!!";
        case Verdict::SameKeyboard: return "Player 1 and 2 set the same Keyboard!!";
        case Verdict::Accepted: break;
    }
    return nullptr;
}
