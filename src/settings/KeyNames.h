// Names of the keyboard's scan codes, as the preferences file, Rigset and
// the options menu write them ("Up", "V", "LShift", "Keypad5").
#pragma once

#include <cstdint>
#include <string>

// The name of a scan code; "" for a code without a key.
std::string keyName(uint8_t scanCode);
// The scan code of a name (any case); 0 when no key has it.
uint8_t keyNamed(const std::string& name);
// Keys a control may be given: every named key but Escape (it cancels and
// pauses) and the function keys (the game's own F1 to F12).
bool bindableKey(uint8_t scanCode);
