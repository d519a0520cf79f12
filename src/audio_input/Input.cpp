#include "audio_input/Input.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/message.h"
#include "platform/window.h"
#include "state/GameState.h"

uint8_t keyState[256];
platform::JoyState joyState[2];
uint8_t keyMap[2][14];

namespace {

std::unique_ptr<platform::Keyboard> keyboardDevice;
std::unique_ptr<platform::Joystick> joystickDevices[2];

// The input layer exists once openInput has run, whatever it found.
int inputOpened = 0;

const InputSample* heldSample = nullptr;
bool rawKeyWanted = false;

// Joysticks come and go while the game runs: the platform's change count
// as last acted on, and the devices attached then (in a slot or not), so
// that only a device plugged in since takes a free slot.
uint64_t joystickChangesSeen = 0;
std::vector<uint32_t> joysticksSeen;

using namespace platform;

constexpr uint8_t defaultKeyMap[2][14] = {
    // up, down, left, right, buttons 1..4, buttons 5..10 none
    {DikUp, DikDown, DikLeft, DikRight, DikV, DikB, DikN, DikM, 0, 0, 0, 0, 0, 0},
    {DikW, DikS, DikA, DikD, DikZ, DikX, DikC, DikF, 0, 0, 0, 0, 0, 0},
};
// The map openInput fills in: the game's own, or the player's choice.
uint8_t chosenKeyMap[2][14];
bool chosenKeyMapSet = false;

const uint8_t (&keyMapToUse())[2][14] { return chosenKeyMapSet ? chosenKeyMap : defaultKeyMap; }

// Player numbers other than 1 and 2 (low 8 bits) read nothing rather than
// outside the two players' state.
int playerIndex(int player) {
    const int p = player & 0xFF;
    return p == 1 || p == 2 ? p - 1 : -1;
}

std::vector<uint32_t> attachedJoysticks() {
    std::vector<uint32_t> ids;
    const int attached = platform::joystickCount();
    for (int i = 0; i < attached; ++i) ids.push_back(platform::joystickId(i));
    return ids;
}

// Opens the attached joystick at index for a slot; null when it fails.
std::unique_ptr<platform::Joystick> openForPlayer(int index) {
    auto j = platform::openJoystick(index);
    if (!j || !j->setRange(-1000, 1000) || !j->setDeadZone(500) || !j->acquire()) return nullptr;
    return j;
}

void fillSlot(int slot, std::unique_ptr<platform::Joystick> j) {
    joystickDevices[slot] = std::move(j);
    game.joystick[slot] = joystickDevices[slot].get();
    joyState[slot] = platform::JoyState{};
    ++game.joystickCount;
}

// An unplugged joystick frees its player's slot, and what it held is let go
// at once: nothing of it stays in the state the next query reads.
void freeSlot(int slot) {
    joystickDevices[slot].reset();
    game.joystick[slot] = nullptr;
    joyState[slot] = platform::JoyState{};
    --game.joystickCount;
}

void followJoystickChanges() {
    // Closed input has no devices to follow (nor, perhaps, a platform).
    if (!game.directInput) return;
    const uint64_t changes = platform::joystickChanges();
    if (changes == joystickChangesSeen) return;
    joystickChangesSeen = changes;
    for (int slot = 0; slot < 2; ++slot)
        if (joystickDevices[slot] && !joystickDevices[slot]->attached()) freeSlot(slot);
    const std::vector<uint32_t> now = attachedJoysticks();
    for (size_t i = 0; i < now.size(); ++i) {
        bool seen = false;
        for (uint32_t id : joysticksSeen) seen = seen || id == now[i];
        if (seen) continue;
        // A new device: player 1's slot first, then player 2's.
        const int slot = !joystickDevices[0] ? 0 : !joystickDevices[1] ? 1 : -1;
        if (slot < 0) continue;
        if (auto j = openForPlayer(int(i))) fillSlot(slot, std::move(j));
        else platform::printMessage("a joystick was plugged in but cannot be opened; it is not used");
    }
    joysticksSeen = now;
}

void refresh(int index) {
    if (keyboardDevice) keyboardDevice->getState(keyState);
    else std::memset(keyState, 0, sizeof keyState);
    followJoystickChanges();
    if (platform::Joystick* j = game.joystick[index]) {
        j->poll();
        j->getState(joyState[index]);
    }
}

bool keyDown(int index, int entry) {
    const uint8_t code = keyMap[index][entry];
    return code != 0 && keyState[code] != 0;
}

bool joyButton(int index, int n) { return game.joystick[index] && joyState[index].rgbButtons[n - 1] != 0; }

}  // namespace

int openInput() {
    inputOpened = 1;
    game.directInput = &inputOpened;
    std::memset(keyMap, 0, sizeof keyMap);
    keyboardDevice = platform::openKeyboard();
    if (keyboardDevice && keyboardDevice->acquire()) {
        game.keyboard = keyboardDevice.get();
        std::memcpy(keyMap, keyMapToUse(), sizeof keyMap);
    } else {
        keyboardDevice.reset();
    }
    // The devices attached now count as seen; later ones are plugged in.
    joystickChangesSeen = platform::joystickChanges();
    joysticksSeen = attachedJoysticks();
    for (int i = 0; i < int(joysticksSeen.size()) && game.joystickCount < 2; ++i) {
        auto j = openForPlayer(i);
        if (!j) break;
        fillSlot(game.joystickCount, std::move(j));
    }
    return 0;
}

void closeInput() {
    if (keyboardDevice) keyboardDevice->unacquire();
    keyboardDevice.reset();
    game.keyboard = nullptr;
    for (int i = 0; i < 2; ++i) {
        if (joystickDevices[i]) joystickDevices[i]->unacquire();
        joystickDevices[i].reset();
        game.joystick[i] = nullptr;
    }
    // A later openInput counts from zero again, so the first joystick it
    // finds is player 1's.
    game.joystickCount = 0;
    game.directInput = nullptr;
    joysticksSeen.clear();
}

void resetInput() {
    closeInput();
    inputOpened = 0;
    heldSample = nullptr;
    rawKeyWanted = false;
    chosenKeyMapSet = false;
    joystickChangesSeen = 0;
    std::memset(keyState, 0, sizeof keyState);
    for (auto& j : joyState) j = platform::JoyState{};
    std::memset(keyMap, 0, sizeof keyMap);
}

void reacquireInput() {
    if (keyboardDevice) keyboardDevice->acquire();
    for (auto& j : joystickDevices)
        if (j) j->acquire();
}

int inputButton(int control, int player) {
    const int p = playerIndex(player);
    if (p < 0) return 0;
    if (heldSample) return control >= 0 && control <= 14 ? (heldSample->buttons[p] >> control) & 1 : 0;
    refresh(p);
    const platform::JoyState& js = joyState[p];
    const bool joy = game.joystick[p] != nullptr;
    switch (control) {
    case 0: return keyDown(p, 0) || (joy && js.lY < 0);
    case 1: return keyDown(p, 1) || (joy && js.lY > 0);
    case 2: return keyDown(p, 2) || (joy && js.lX < 0);
    case 3: return keyDown(p, 3) || (joy && js.lX > 0);
    case 12: return keyDown(p, 12) || keyState[DikReturn] || keyState[DikSpace] || joyButton(p, 9);
    case 13: return keyDown(p, 13) || joyButton(p, 10);
    case 14: return keyState[DikEscape] || joyButton(p, 9) || joyButton(p, 10);
    default:
        if (control >= 4 && control <= 11) return keyDown(p, control) || joyButton(p, control - 3);
        return 0;
    }
}

uint16_t inputBits(int player, uint16_t mask) {
    if (mask == 0) return 0;
    const int p = playerIndex(player);
    if (p < 0) return 0;
    if (heldSample) return heldSample->bits[p] & mask;
    refresh(p);
    const platform::JoyState& js = joyState[p];
    const bool joy = game.joystick[p] != nullptr;
    uint16_t bits = 0;
    if (keyDown(p, 0) || (joy && js.lY < 0)) bits |= 0x0001;
    if (keyDown(p, 1) || (joy && js.lY > 0)) bits |= 0x0002;
    if (keyDown(p, 2) || (joy && js.lX < 0)) bits |= 0x0004;
    if (keyDown(p, 3) || (joy && js.lX > 0)) bits |= 0x0008;
    for (int n = 1; n <= 10; ++n)
        if (keyDown(p, 3 + n) || joyButton(p, n)) bits |= uint16_t(0x0008 << n);
    return bits & mask;
}

InputSample sampleInput() {
    InputSample s;
    for (int player = 1; player <= 2; ++player) {
        const int p = player - 1;
        s.bits[p] = inputBits(player, 0xFFFF);
        for (int control = 0; control <= 14; ++control)
            if (inputButton(control, player)) s.buttons[p] |= uint16_t(1u << control);
    }
    s.escape = platform::asyncKeyDown(platform::VirtualKey::Escape);
    if (rawKeyWanted) s.key = inputRawKey();
    return s;
}

void holdInput(const InputSample* sample) { heldSample = sample; }

bool inputEscapeKey() { return heldSample ? heldSample->escape : platform::asyncKeyDown(platform::VirtualKey::Escape); }

void useKeyMap(const uint8_t keys[2][8]) {
    std::memcpy(chosenKeyMap, defaultKeyMap, sizeof chosenKeyMap);
    for (int p = 0; p < 2; ++p) std::memcpy(chosenKeyMap[p], keys[p], 8);
    chosenKeyMapSet = true;
    // A game without a keyboard keeps its empty map.
    if (keyboardDevice) std::memcpy(keyMap, chosenKeyMap, sizeof keyMap);
}

void wantRawKey(bool want) { rawKeyWanted = want; }

uint8_t inputRawKey() {
    if (heldSample) return heldSample->key;
    refresh(0);
    for (int code = 1; code < 256; ++code)
        if (keyState[code]) return uint8_t(code);
    return 0;
}

bool anyKeyOrButtonDown() {
    refresh(0);
    refresh(1);
    for (int code = 0; code < 256; ++code)
        if (keyState[code] && code != DikF12) return true;
    for (int j = 0; j < 2; ++j) {
        if (!game.joystick[j]) continue;
        for (uint8_t b : joyState[j].rgbButtons)
            if (b) return true;
    }
    return false;
}
