// Keyboard and joystick input for two players: numbered controls and
// control masks, read afresh from the devices on every query.
#pragma once

#include <cstdint>

#include "platform/input.h"

// Scan codes of the keys the game names.
enum : uint8_t {
    KeyEscape = 0x01,
    KeyEnter = 0x1C,
    KeySpace = 0x39,
};

extern uint8_t keyState[256];
extern platform::JoyState joyState[2];
extern uint8_t keyMap[2][14];

// Opens the keyboard and up to two joysticks; always answers 0.
int openInput();
void closeInput();
// Re-acquires the devices when the game becomes active again.
void reacquireInput();
// 1 when control (0..14) of player (1 or 2) is down.
int inputButton(int control, int player);
// The controls of player that are down, limited to mask.
uint16_t inputBits(int player, uint16_t mask);
