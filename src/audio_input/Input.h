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

// Every control of both players as the game can ask for them at one moment:
// what a replay records for each logic step.
struct InputSample {
    uint16_t bits[2] = {0, 0};     // inputBits(player, 0xFFFF)
    uint16_t buttons[2] = {0, 0};  // bit c: inputButton(c, player), c = 0..14
    bool escape = false;           // the Escape key, as the ending reads it
    uint8_t key = 0;               // while wantRawKey: the lowest scan code down
    bool operator==(const InputSample&) const = default;
};
// Reads the devices once for each player.
InputSample sampleInput();
// While sample is not null, inputButton, inputBits and inputEscapeKey answer
// from it and read no device: a logic step then sees one moment's input,
// the one a replay holds.
void holdInput(const InputSample* sample);
// Any key (but F12, the screenshot key) or any button of either joystick,
// read from the devices whatever sample is held: what ends the demo.
bool anyKeyOrButtonDown();
// The Escape key: down now, or in the held sample.
bool inputEscapeKey();

// The keys of both players' first eight controls (up, down, left, right,
// buttons 1 to 4), from now on and for every later openInput; the other
// entries stay as they are. resetInput goes back to the game's own map.
void useKeyMap(const uint8_t keys[2][8]);
// While wanted (a control is waiting for its new key), every sample also
// holds the lowest scan code that is down, so a replay holds the key that
// was given.
void wantRawKey(bool want);
// That scan code now, or in the held sample; 0 when no key is down.
uint8_t inputRawKey();
