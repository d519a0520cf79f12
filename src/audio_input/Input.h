// Keyboard and joystick input for two players: numbered controls and
// control masks, read afresh from the devices on every query.
#pragma once

#include <cstdint>

#include "platform/input.h"
#include "platform/scancodes.h"

extern uint8_t keyState[256];
extern platform::JoyState joyState[2];
extern uint8_t keyMap[2][14];

// Opens the keyboard and up to two joysticks; always answers 0.
int openInput();
void closeInput();
// closeInput, and the key and joystick state and key maps back to zeros:
// the input layer as at process start.
void resetInput();
// Re-acquires the devices when the game becomes active again.
void reacquireInput();
// 1 when control (0..14) of player (1 or 2) is down.
int inputButton(int control, int player);
// The controls of player that are down, limited to mask.
uint16_t inputBits(int player, uint16_t mask);
