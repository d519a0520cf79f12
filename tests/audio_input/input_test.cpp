/*
 * Checks how keys and joysticks reach the two players through inputButton, which answers for one
 * control, and inputBits, which answers a masked set. KeyboardInput scripts its devices on the
 * headless platform, while SdlJoystickInput starts the real platform and moves SDL's virtual
 * joysticks. A device change shows at the next read, which also refreshes the shared keyState and
 * joyState buffers that some tests inspect. Input must be open before the reads.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "audio_input/Input.h"
#include "platform/virtual_joystick.h"
#include "shell/Reset.h"

using namespace platform;
using platform::headless::setKey;

class KeyboardInput : public GameTest {
protected:
    // The base class builds the headless game first, since openInput works on that platform and
    // game state.
    void SetUp() override {
        GameTest::SetUp();
        openInput();
    }
};

// Each bit is 1 shifted left by its control number, so control 5 is 0x0020. Every key is also
// checked against the other player, who must see nothing of it.
TEST_F(KeyboardInput, TheTwoKeyMapsDriveTheirPlayers) {
    struct Case {
        uint8_t scanCode;
        int player, control;
        uint16_t bit;
    } cases[] = {
        {DikUp, 1, 0, 0x0001}, {DikDown, 1, 1, 0x0002}, {DikLeft, 1, 2, 0x0004}, {DikRight, 1, 3, 0x0008},
        {DikV, 1, 4, 0x0010},  {DikB, 1, 5, 0x0020},    {DikN, 1, 6, 0x0040},    {DikM, 1, 7, 0x0080},
        {DikW, 2, 0, 0x0001},  {DikS, 2, 1, 0x0002},    {DikA, 2, 2, 0x0004},    {DikD, 2, 3, 0x0008},
        {DikZ, 2, 4, 0x0010},  {DikX, 2, 5, 0x0020},    {DikC, 2, 6, 0x0040},    {DikF, 2, 7, 0x0080},
    };
    for (const Case& c : cases) {
        setKey(c.scanCode, true);
        // Swaps the players: 3 - 1 = 2 and 3 - 2 = 1.
        const int other = 3 - c.player;
        EXPECT_EQ(inputButton(c.control, c.player), 1) << int(c.scanCode);
        EXPECT_EQ(inputButton(c.control, other), 0) << int(c.scanCode);
        EXPECT_EQ(inputButton(c.control, c.player + 256), 1) << "only the low 8 bits of the player count";
        EXPECT_EQ(inputBits(c.player, 0xFFFF), c.bit) << int(c.scanCode);
        EXPECT_EQ(inputBits(other, 0xFFFF), 0) << int(c.scanCode);
        // The cast brings the inverted value back to 16 bits: for 0x0010 the mask is 0xFFEF,
        // everything but the key's own bit.
        EXPECT_EQ(inputBits(c.player, uint16_t(~c.bit)), 0) << "limited to the mask";
        setKey(c.scanCode, false);
    }
}

TEST_F(KeyboardInput, EnterSpaceAndEscapeAreControlsButNotBits) {
    for (uint8_t key : {DikReturn, DikSpace}) {
        setKey(key, true);
        EXPECT_EQ(inputButton(12, 1), 1);
        EXPECT_EQ(inputButton(12, 2), 1);
        EXPECT_EQ(inputButton(13, 1), 0);
        EXPECT_EQ(inputBits(1, 0xFFFF), 0) << "bit 0x1000 is button 9, not Space";
        setKey(key, false);
    }
    setKey(DikEscape, true);
    EXPECT_EQ(inputButton(14, 1), 1);
    EXPECT_EQ(inputButton(14, 2), 1);
    EXPECT_EQ(inputBits(2, 0xFFFF), 0);
    EXPECT_EQ(inputButton(15, 1), 0) << "no control 15";
    EXPECT_EQ(inputButton(0, 3), 0) << "no player 3";
}

TEST_F(KeyboardInput, MaskZeroReadsNoDevice) {
    setKey(DikUp, true);
    // Read for its side effect: it stores Up as held in keyState. The key is then released without
    // a read, so the stale entry shows whether a later call reads the keyboard again.
    inputButton(0, 2);
    setKey(DikUp, false);
    EXPECT_NE(keyState[DikUp], 0);
    EXPECT_EQ(inputBits(1, 0), 0);
    EXPECT_NE(keyState[DikUp], 0) << "the state was not read again";
    inputBits(1, 1);
    EXPECT_EQ(keyState[DikUp], 0);
}

TEST_F(KeyboardInput, ScriptedJoysticksBelongToPlayersInOrder) {
    // SetUp opened input without joysticks, so it is opened again with one present from the start.
    closeInput();
    platform::headless::setJoystickCount(1);
    openInput();
    EXPECT_EQ(game.joystickCount, 1);
    platform::JoyState s;
    s.lX = 1000;
    // rgbButtons counts from 0, and the high bit 0x80 marks a button as pressed.
    s.rgbButtons[8] = 0x80;  // button 9
    platform::headless::setJoystickState(0, s);
    EXPECT_EQ(inputButton(3, 1), 1);
    EXPECT_EQ(inputButton(12, 1), 1);
    // Control 14, Escape on the keyboard, answers to button 9 here and to button 10 in the SDL
    // test below.
    EXPECT_EQ(inputButton(14, 1), 1);
    // Right is 0x0008 and button 9 is 0x0008 << 9 = 0x1000.
    EXPECT_EQ(inputBits(1, 0xFFFF), 0x1008);
    EXPECT_EQ(inputButton(3, 2), 0) << "player 2 has keys only";
    EXPECT_EQ(inputBits(2, 0xFFFF), 0);
}

TEST_F(KeyboardInput, ClosingInputForgetsTheJoysticksSoTheyCountAgainFromPlayerOne) {
    closeInput();
    platform::headless::setJoystickCount(2);
    openInput();
    ASSERT_EQ(game.joystickCount, 2);
    closeInput();
    EXPECT_EQ(game.joystickCount, 0);
    // If the old count of 2 survived the close, the single joystick would not land in player 1's
    // slot.
    platform::headless::setJoystickCount(1);
    openInput();
    EXPECT_EQ(game.joystickCount, 1);
    EXPECT_NE(game.joystick[0], nullptr) << "the one joystick is player 1's";
    EXPECT_EQ(game.joystick[1], nullptr);
}

// Real SDL joysticks, through SDL's virtual devices.
class SdlJoystickInput : public ::testing::Test {
protected:
    // Input is left closed here, so each test can attach its devices before calling openInput.
    void SetUp() override {
        resetGame();
        platform::PlatformOptions o;
        o.fullscreen = false;
        std::string error;
        ASSERT_TRUE(platform::initPlatform(o, error)) << error;
    }
    void TearDown() override {
        resetGame();
        // Devices are detached before the platform shuts down. The list may still hold one that
        // the test itself detached.
        for (int d : devices) platform::detachVirtualJoystick(d);
        platform::shutdownPlatform();
    }
    int attach() {
        const int d = platform::attachVirtualJoystick();
        devices.push_back(d);
        return d;
    }
    std::vector<int> devices;
};

TEST_F(SdlJoystickInput, DeadZoneRangeAndAtMostTwoJoysticks) {
    // The attach order decides the players: the first belongs to player 1 and the second to player
    // 2.
    const int first = attach(), second = attach(), third = attach();
    ASSERT_GE(third, 0);
    openInput();
    EXPECT_EQ(game.joystickCount, 2) << "a third joystick is not opened";

    // Deflections of 4 and 6 per cent lie on either side of the dead zone's edge; full deflection
    // checks that both ends still register.
    struct Case {
        double deflection;
        int left, right;
    } cases[] = {{0.04, 0, 0}, {-0.04, 0, 0}, {0.06, 0, 1}, {-0.06, 1, 0}, {1.0, 0, 1}, {-1.0, 1, 0}};
    for (const Case& c : cases) {
        platform::setVirtualJoystickAxis(first, 0, int16_t(c.deflection * 32767));
        EXPECT_EQ(inputButton(2, 1), c.left) << c.deflection;
        EXPECT_EQ(inputButton(3, 1), c.right) << c.deflection;
        EXPECT_EQ(inputButton(3, 2), 0) << "the first joystick is player 1's";
    }
    platform::setVirtualJoystickAxis(first, 0, 32767);
    // The answer is ignored; the call refreshes joyState, which does not follow the axis by
    // itself.
    inputButton(3, 1);
    EXPECT_EQ(joyState[0].lX, 1000);
    // The negative end reaches one unit further than the positive one, yet must map to exactly
    // -1000.
    platform::setVirtualJoystickAxis(first, 0, -32768);
    inputButton(3, 1);
    EXPECT_EQ(joyState[0].lX, -1000);

    platform::setVirtualJoystickButton(second, 9, true);  // button 10
    EXPECT_EQ(inputButton(13, 2), 1);
    EXPECT_EQ(inputButton(14, 2), 1);
    // Button 10 is 0x0008 << 10 = 0x2000.
    EXPECT_EQ(inputBits(2, 0xFFFF), 0x2000);
    EXPECT_EQ(inputButton(13, 1), 0);
    platform::setVirtualJoystickButton(third, 0, true);
    EXPECT_EQ(inputButton(4, 1) + inputButton(4, 2), 0) << "the third joystick reads nowhere";
}

TEST_F(SdlJoystickInput, GamePadsUseTheControllerMapping) {
    const int gamepad = platform::attachVirtualGamePad();
    ASSERT_GE(gamepad, 0);
    devices.push_back(gamepad);
    openInput();
    ASSERT_EQ(game.joystickCount, 1);
    // Pairs SDL's controller button with the game's button number, counted from 1. Start, 6,
    // becomes button 9 and so 0x0008 << 9 = 0x1000.
    struct Case {
        int sdlButton;
        int gameButton;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {6, 9}, {4, 10}, {9, 5}, {10, 6}};  // A B X Y start back shoulders
    for (const Case& c : cases) {
        platform::setVirtualJoystickButton(gamepad, c.sdlButton, true);
        EXPECT_EQ(inputBits(1, 0xFFFF), uint16_t(0x0008 << c.gameButton)) << c.sdlButton;
        // Released before the next case, because inputBits is compared with a single bit.
        platform::setVirtualJoystickButton(gamepad, c.sdlButton, false);
    }
    // The d-pad arrives as buttons and the stick as an axis, yet both must drive the direction
    // controls.
    platform::setVirtualJoystickButton(gamepad, 11, true);  // d-pad up
    EXPECT_EQ(inputButton(0, 1), 1);
    platform::setVirtualJoystickButton(gamepad, 11, false);
    platform::setVirtualJoystickAxis(gamepad, 0, 32767);  // left stick right
    EXPECT_EQ(inputButton(3, 1), 1);
}

TEST_F(SdlJoystickInput, OnlyAJoystickPluggedInLaterTakesAFreedSlot) {
    const int first = attach(), second = attach(), waiting = attach();
    openInput();
    ASSERT_EQ(game.joystickCount, 2);
    platform::detachVirtualJoystick(first);
    // The button is held on the waiting joystick, so a wrong move into the freed slot would show
    // as control 4 for player 1. That same read is the first to notice the unplugging.
    platform::setVirtualJoystickButton(waiting, 0, true);
    EXPECT_EQ(inputButton(4, 1), 0) << "the third joystick, there before, does not move into player 1's slot";
    EXPECT_EQ(game.joystickCount, 1);
    EXPECT_EQ(game.joystick[0], nullptr);
    platform::setVirtualJoystickButton(second, 1, true);
    EXPECT_EQ(inputBits(2, 0xFFFF), 0x0020) << "player 2 keeps the second";

    // Attached after the slot came free, in contrast to the waiting joystick, which was there when
    // input opened.
    const int late = attach();
    platform::setVirtualJoystickAxis(late, 0, -32768);
    EXPECT_EQ(inputButton(2, 1), 1) << "one plugged in now does";
    EXPECT_EQ(game.joystickCount, 2);
    EXPECT_EQ(inputButton(2, 2), 0);
}

TEST_F(KeyboardInput, ScriptedJoysticksComeAndGoWhileTheGameRuns) {
    EXPECT_EQ(game.joystickCount, 0);
    platform::JoyState up;
    up.lY = -1000;
    // Both states are set before the count rises, so the joysticks appear with Up already held.
    // Input is not reopened: the next read has to find them.
    platform::headless::setJoystickState(0, up);
    platform::headless::setJoystickState(1, up);
    platform::headless::setJoystickCount(2);
    EXPECT_EQ(inputBits(1, 0xFFFF), 0x0001);
    EXPECT_EQ(inputBits(2, 0xFFFF), 0x0001);
    EXPECT_EQ(game.joystickCount, 2);

    platform::headless::setJoystickCount(1);  // the second one unplugged with Up held
    // This read notices the unplugging; the checks of joyState and the slot below depend on it.
    EXPECT_EQ(inputButton(0, 2), 0);
    EXPECT_EQ(joyState[1].lY, 0) << "nothing of it stays in the state buffer";
    EXPECT_EQ(game.joystick[1], nullptr);
    EXPECT_EQ(inputButton(0, 1), 1);

    // The state scripted for the second place was not changed, so the new joystick reads as
    // holding Up at once.
    platform::headless::setJoystickCount(2);  // a new one at the same place
    EXPECT_EQ(inputButton(0, 2), 1);
    EXPECT_EQ(game.joystickCount, 2);
}
