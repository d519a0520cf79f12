/*
 * Drives player ships through the real update, collision and draw passes and checks what each pass
 * leaves behind. A test makes a profile and a ship on playerList, often forces the ship into a
 * known state, holds keys, runs a pass, then reads the ship, its profile and counting sound
 * buffers. Drawing is checked by painting one screen through the ship and another through explicit
 * drawSprite calls, then comparing pixels. The lists, profiles, sprite and sound tables and the
 * game record are globals, so the fixture fills them before each test and empties them afterwards.
 * Loops over cases clear the ship list themselves, so a later pass does not move an earlier case's
 * ship.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "FakeSound.h"
#include "ObjectFixtures.h"
#include "audio_input/Input.h"
#include "audio_input/Sound.h"
#include "display/ScreenTables.h"
#include "objects/PlayerProfile.h"
#include "objects/PlayerShip.h"
#include "platform/scancodes.h"
#include "platform/sound.h"
#include "platform/virtual_joystick.h"
#include "settings/Settings.h"
#include "shell/HeadlessGame.h"
#include "shell/Reset.h"
#include "sprites/DrawSprite.h"
#include "state/GameState.h"

namespace {

using namespace platform;

// Player 1's keys for each control bit.
struct Key {
    uint16_t bit;
    uint8_t code;
};
// hold() takes a reference to an array of exactly seven keys, so a new control bit means extending
// both tables and that parameter together.
constexpr Key playerOneKeys[] = {{ShipUp, DikUp},  {ShipDown, DikDown}, {ShipLeft, DikLeft}, {ShipRight, DikRight},
                                 {ShipFire, DikV}, {ShipDash, DikB},    {ShipBomb, DikN}};
constexpr Key playerTwoKeys[] = {{ShipUp, DikW},   {ShipDown, DikS}, {ShipLeft, DikA}, {ShipRight, DikD},
                                 {ShipFire, DikZ}, {ShipDash, DikX}, {ShipBomb, DikC}};

// Distinct colours: ship frame i, its derived frame, aura frame i.
uint16_t shipColour(int i) { return uint16_t(0x0841 * (i + 1)); }
// Red is full and the index sits in the low bits, so a derived frame cannot be mistaken for the
// plain frame of the same index.
uint16_t derivedColour(int i) { return uint16_t(0xF800 | i); }
// The largest index used is 19, giving 20 in the low five bits, so the index does not spill into
// the full green field.
uint16_t auraColour(int i) { return uint16_t(0x07E0 | (i + 1)); }

// Builds a test sequence whose frames each have one recognisable colour. Without a derived
// function the derived pointers stay null, as for the aura.
SpriteSequence sequence(int count, uint16_t (*colour)(int), uint16_t (*derived)(int) = nullptr) {
    SpriteSequence s = std::make_unique<SpriteFrame[]>(size_t(count));
    // The sequence length is stored in its first frame; the other frames' counts are not set here.
    s[0].count = uint16_t(count);
    for (int i = 0; i < count; ++i) {
        paint(s[i], colour(i));
        if (derived) {
            s[i].derived = std::make_unique<SpriteFrame>();
            paint(*s[i].derived, derived(i));
        }
    }
    return s;
}

// None of the colours made above equals this value, so a pixel that still holds it was not painted
// by an opaque sprite.
constexpr uint16_t Background = 0x1234;

// A 640 by 480 picture stored row by row, which is why the draw calls below pass 640 as the row
// length.
struct Screen {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(640 * 480, Background);
    uint16_t at(int x, int y) const { return pixels[size_t(y) * 640 + size_t(x)]; }
};

// Pixels that differ, and the first of them, for a readable failure.
::testing::AssertionResult samePicture(const Screen& got, const Screen& want) {
    // The increment sits behind the inequality test, so differ counts the mismatches alone and
    // first is taken when the count is still 0.
    int differ = 0, first = -1;
    for (size_t i = 0; i < got.pixels.size(); ++i)
        if (got.pixels[i] != want.pixels[i] && differ++ == 0) first = int(i);
    if (differ == 0) return ::testing::AssertionSuccess();
    // The index is turned back into coordinates: 128300 gives x 300 (remainder by 640) and y 200
    // (quotient).
    return ::testing::AssertionFailure() << differ << " pixels differ, first at (" << first % 640 << ", " << first / 640
                                         << "): " << std::hex << got.pixels[size_t(first)] << " instead of "
                                         << want.pixels[size_t(first)];
}

// Gives each test a headless game with input, screen tables, counting sound and painted sprite
// sequences. The helpers build on each other: controlled() starts from launch(), and step()
// presses keys through hold() before the pass.
class Ships : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        HeadlessSetup setup;
        setup.display = HeadlessSetup::Display::None;
        setup.openInput = true;
        // SetUp runs after construction, so this virtual call reaches the override of a derived
        // fixture; from a constructor it would not.
        setup.sdlDevices = sdlDevices();
        headless_ = std::make_unique<HeadlessGame>(setup);
        // A failure here leaves SetUp early and skips the test body, but TearDown still runs, so
        // it has to cope with a setup that is half done.
        ASSERT_TRUE(headless_->ok()) << headless_->error();
        buildDirectionTables();
        buildScreenTables();
        settings_.flags = RenderSoftware | FxPlain;
        useCountingSound(settings_, device_, buffers_);
        // Sequences 0 and 1 are painted alike, so a picture cannot tell them apart; the launch
        // test compares frame pointers instead. Twelve frames match the spin cycle, which wraps
        // from 11 to 0.
        storeSequence(0, sequence(12, shipColour, derivedColour));
        storeSequence(1, sequence(12, shipColour, derivedColour));
        // Twenty frames because the ship's aura uses frames 14 to 19. They have no derived frames.
        storeSequence(3, sequence(20, auraColour));
    }
    // Objects go first, while the tables and profiles they refer to still exist. The sound and
    // settings globals are then cleared before the fixture's own device, buffers and settings are
    // destroyed, and the base fixture is torn down last.
    void TearDown() override {
        clearObjectLists();
        for (auto& slot : soundTable) slot = nullptr;
        game.directSound = nullptr;
        game.soundAvailable = 0;
        game.settings = nullptr;
        clearSpriteTables();
        deletePlayerProfiles();
        headless_.reset();
        ObjectTest::TearDown();
    }

    // The profile of player 1 (or 2) with the character, and its ship.
    PlayerShip* launch(int32_t character, int32_t player = 1) {
        // Players are numbered from 1 but profile slots from 0, so player 2's ship is built from
        // playerProfile[1].
        createPlayerProfile(player, character);
        return static_cast<PlayerShip*>(launchPlayerShip(playerProfile[player - 1].get(), playerList));
    }
    // A ship under control at (300, 200), past its entry grace; its next
    // update has an odd age.
    PlayerShip* controlled(int32_t character, int32_t player = 1) {
        // Skips the 108-frame entry flight by overwriting its results. Tests that start here
        // depend on these exact values, for instance when they work out ages or positions.
        PlayerShip* ship = launch(character, player);
        ship->mode = ShipControlled;
        ship->x = 300, ship->y = 200;
        ship->grace = 0;
        // Frame 3 is the level one: banking returns to it and the dash spin starts from it.
        ship->frame = 3;
        ship->age = 0;
        return ship;
    }
    static void hold(uint16_t bits, const Key (&keys)[7] = playerOneKeys) {
        // Releasing first makes the bits the complete set of held keys, for both players. Holding
        // keys for one player therefore lets go of the other's.
        HeadlessGame::releaseKeys();
        for (const Key& k : keys)
            if (bits & k.bit) HeadlessGame::hold(k.code);
    }
    // One update pass over the ships with these controls held; the ship's
    // event as the pass leaves it.
    static uint16_t step(PlayerShip* ship, uint16_t bits = 0) {
        hold(bits);
        // The pass updates all ships on the list, not just the one given. That one must survive
        // the pass, since its state is read afterwards.
        updateList(playerList);
        return ship->state;
    }
    // The count runs from the start of the test, so loops that check one sound per case set it
    // back to 0 themselves.
    int plays(int effect) const { return buffers_[effect].plays; }
    // The SDL backend (for its joysticks) instead of the headless one.
    virtual bool sdlDevices() const { return false; }

    std::unique_ptr<HeadlessGame> headless_;
    Settings settings_;
    FakeDevice device_;
    // Indexed by sound effect number; the tests read number 10 for pickups and 18 for the rest
    // tone.
    FakeBuffer buffers_[SoundEffectCount];
};

TEST_F(Ships, LaunchPicksTheClassByCharacterAndStartsOffScreen) {
    struct Case {
        int32_t character;
        uint16_t kind;
        float y;
        int sequence;
    };
    // Character 0 gets kind 1 and sequence 0. Characters 1 and 5 both get kind 2 and sequence 1,
    // so a number above 1 is not rejected.
    for (const Case c : {Case{0, 1, 250, 0}, Case{1, 2, 100, 1}, Case{5, 2, 100, 1}}) {
        SCOPED_TRACE(c.character);
        PlayerShip* ship = launch(c.character, 2);
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->kind, c.kind);
        EXPECT_EQ(ship->x, -100);
        EXPECT_EQ(ship->y, c.y);
        EXPECT_EQ(ship->mode, ShipEntering);
        EXPECT_EQ(ship->life, 1);
        EXPECT_EQ(ship->grace, 1);
        EXPECT_EQ(ship->owner, 2);
        EXPECT_EQ(ship->frames, sequenceTable[c.sequence].get());
        EXPECT_EQ(ship->auraFrames, sequenceTable[3].get());
        EXPECT_EQ(playerList->prev, ship) << "appended to the list it was given";
        clearList(playerList);
    }
    // A null profile yields no ship, and the count below shows that nothing was linked into the
    // list either.
    EXPECT_EQ(launchPlayerShip(nullptr, playerList), nullptr);
    EXPECT_EQ(count(playerList), 0);
}

TEST_F(Ships, ConstructorTakesWeaponsFromTheProfileAndMendsBadValues) {
    struct Case {
        int32_t weapon, optionCode, power, optionPower, playerNumber;
        int32_t shipWeapon, shipOption, shipPower, shipOptionPower, owner;
    };
    // The last two are bad data: the first weapons, powers held in range.
    const Case cases[] = {
        {2, 4, 3, 1, 1, 2, 0, 3, 1, 1}, {1, 5, 0, 4, 2, 1, 2, 0, 4, 2},      {0, 6, 4, 0, 1, 0, 3, 4, 0, 1},
        {0, 7, 1, 2, 1, 0, 1, 1, 2, 1}, {3, 8, 9, -2, 0x102, 0, 0, 4, 0, 2}, {-1, 3, -5, 7, 1, 0, 0, 0, 4, 1},
    };
    for (const Case& c : cases) {
        // Weapon times 100 plus option code differs for each row (204, 105, 6, 7, 308, -97), so a
        // failure names its case.
        SCOPED_TRACE(c.weapon * 100 + c.optionCode);
        PlayerProfile p;
        p.weapon = c.weapon, p.optionCode = c.optionCode, p.power = c.power, p.optionPower = c.optionPower;
        p.playerNumber = c.playerNumber;
        auto* ship = static_cast<PlayerShip*>(launchPlayerShip(&p, playerList));
        // Weapons outside 0 to 2 fall back to 0 instead of being held at the nearest limit: both 3
        // and -1 give 0.
        EXPECT_EQ(ship->weapon, c.shipWeapon);
        // Option codes 4, 5, 6 and 7 become ship options 0, 2, 3 and 1. The codes just outside, 3
        // and 8, give 0.
        EXPECT_EQ(ship->option, c.shipOption);
        // Powers, unlike weapons, are held at the nearest end of 0 to 4: 9 becomes 4 and -5
        // becomes 0.
        EXPECT_EQ(ship->power, c.shipPower);
        EXPECT_EQ(ship->optionPower, c.shipOptionPower);
        // Player number 0x102 gives owner 2, which is its low byte.
        EXPECT_EQ(ship->owner, c.owner);
        // The ship was built from a local profile, so it is deleted before that profile goes out
        // of scope.
        clearList(playerList);
    }
}

TEST_F(Ships, EntryFlightSwoopsInAndTakesControlAtAge108) {
    struct Case {
        int32_t character;
        float controlY;
    };
    for (const Case c : {Case{0, 132.5f}, Case{1, 238.5f}}) {
        SCOPED_TRACE(c.character);
        PlayerShip* ship = launch(c.character);
        float furthest = -1000;
        std::vector<int> bursts;
        // Stops one frame short of the handover, so age 108 can be checked on its own below.
        for (int age = 1; age <= 107; ++age) {
            // Keys are not read during the entry.
            step(ship, ShipRight | ShipFire | ShipDash | ShipBomb);
            if (age == 29) {
                EXPECT_EQ(ship->x, -100) << "waits off-screen";
            }
            // Collecting the ages, rather than testing age 42 alone, also catches a second burst
            // or one on the wrong frame.
            if (ship->state == EventEntryBurst) bursts.push_back(age);
            // The spin cycle: one frame on even ages, 11 wraps to 0.
            ASSERT_EQ(ship->frame, age / 2 % 12) << "age " << age;
            furthest = std::max(furthest, ship->x);
            ASSERT_EQ(ship->mode, ShipEntering) << "age " << age;
            // The launch value of 1 has already been replaced by 89 after the first update, and it
            // does not count down during the entry.
            ASSERT_EQ(ship->grace, 89) << "held out of reach all the way in";
        }
        EXPECT_EQ(bursts, std::vector<int>{42});
        // Half a circle: out to x 326.7, then back.
        EXPECT_NEAR(furthest, 326.72f, 0.01f);
        // Kept from age 107 so the handover step can be shown to leave the ship exactly where the
        // entry flight ended.
        const float x = ship->x, y = ship->y;
        step(ship);
        EXPECT_EQ(ship->age, 108);
        EXPECT_EQ(ship->mode, ShipControlled);
        EXPECT_EQ(ship->x, x) << "no move on the frame control is taken";
        EXPECT_EQ(ship->y, y);
        // About 112: the table's float velocities summed over ages 30 to 107.
        EXPECT_NEAR(ship->x, 111.9644f, 0.0001f);
        // Starting from 250 and 100, character 0 climbs by 117.5 and character 1 sinks by 138.5.
        // Both end values are exact in a float, so no tolerance is needed, unlike for x.
        EXPECT_EQ(ship->y, c.controlY);
        EXPECT_EQ(ship->tilt, 0);
        // The gauge ends full although dash was held all the way in.
        EXPECT_EQ(ship->profile->gauge, 100);
        // The first controlled step moves by one step's speed, no jump.
        step(ship, ShipRight);
        EXPECT_EQ(ship->x, x + ship->shipClass().straight);
        clearList(playerList);
    }
}

TEST_F(Ships, UpBeatsDownAndLeftBeatsRight) {
    struct Case {
        uint16_t bits;
        int sx, sy;  // -1, 0, 1 along each axis
        bool diagonal;
        int32_t tilt;
    };
    const Case cases[] = {
        {0, 0, 0, false, 0},
        {ShipUp | ShipDown, 0, -1, false, 1},
        {ShipLeft | ShipRight, -1, 0, false, 0},
        {ShipUp | ShipLeft | ShipRight, -1, -1, true, 1},
        {ShipUp | ShipDown | ShipLeft | ShipRight, -1, -1, true, 1},
        {ShipDown | ShipRight, 1, 1, true, -1},
        {ShipDown | ShipLeft | ShipRight, -1, 1, true, -1},
        {ShipUp | ShipRight, 1, -1, true, 1},
        {ShipRight, 1, 0, false, 0},
    };
    for (int32_t character : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "character " << character << " bits " << c.bits);
            PlayerShip* ship = controlled(character);
            // Each class has a separate diagonal speed, applied to both axes, so a diagonal step
            // is not two straight ones added together.
            const float speed = c.diagonal ? ship->shipClass().diagonal : ship->shipClass().straight;
            step(ship, c.bits);
            EXPECT_EQ(ship->vx, float(c.sx) * speed);
            EXPECT_EQ(ship->vy, float(c.sy) * speed);
            EXPECT_EQ(ship->x, 300 + float(c.sx) * speed);
            EXPECT_EQ(ship->y, 200 + float(c.sy) * speed);
            // Tilt follows the vertical direction alone, 1 for up and -1 for down; moving sideways
            // leaves the ship level.
            EXPECT_EQ(ship->tilt, c.tilt);
            clearList(playerList);
            // The profile goes after the ship that points to it, and the next case starts from a
            // new one.
            deletePlayerProfiles();
        }
    }
}

TEST_F(Ships, EachShipReadsItsOwnPlayersControls) {
    game.playerCount = 2;
    PlayerShip* one = controlled(0, 1);
    PlayerShip* two = controlled(1, 2);
    two->y = 100;
    // This also releases player 1's keys, so a ship one that moved would be reading the wrong
    // player's controls.
    hold(ShipUp, playerTwoKeys);
    updateList(playerList);
    EXPECT_EQ(one->y, 200);
    // 5.5 is the straight speed of character 1's class; character 0's is 4.5, as the dash test
    // uses.
    EXPECT_EQ(two->y, 100 - 5.5f);
}

// Game pads plugged in and unplugged while ships fly, through SDL's own
// joystick code (its virtual devices).
class PluggedShips : public Ships {
protected:
    bool sdlDevices() const override { return true; }
    // The base fixture shuts the game down first, so the virtual pads are detached after the game
    // has finished with them.
    void TearDown() override {
        Ships::TearDown();
        for (int pad : pads_) platform::detachVirtualJoystick(pad);
    }
    int plugIn() {
        const int pad = platform::attachVirtualGamePad();
        pads_.push_back(pad);
        return pad;
    }
    // The button stays as set until the next call, so later passes see it without a new press.
    static void holdUp(int pad, bool down) { platform::setVirtualJoystickButton(pad, 11, down); }  // d-pad up
    std::vector<int> pads_;
};

TEST_F(PluggedShips, APadPluggedInSteersTheFirstFreeShipAndUnpluggedLetsGoAtOnce) {
    game.playerCount = 2;
    PlayerShip* one = controlled(0, 1);
    PlayerShip* two = controlled(1, 2);
    const float upOne = -one->shipClass().straight, upTwo = -two->shipClass().straight;
    // The slots below are counted from an empty table; a pad already present would shift which
    // ship each new one steers.
    ASSERT_EQ(game.joystickCount, 0);

    const int first = plugIn();
    ASSERT_GE(first, 0);
    holdUp(first, true);
    // No separate polling call is made: plugging in or out has to be noticed within the update
    // pass itself.
    updateList(playerList);
    EXPECT_EQ(one->vy, upOne) << "the first pad steers ship 1";
    EXPECT_EQ(two->vy, 0);

    const int second = plugIn();
    holdUp(second, true);
    updateList(playerList);
    EXPECT_EQ(one->vy, upOne);
    EXPECT_EQ(two->vy, upTwo) << "ship 1 has a pad: the next steers ship 2";
    EXPECT_EQ(game.joystickCount, 2);

    // Unplugged with Up held: ship 1 stops in the very next step.
    const float y = one->y;
    platform::detachVirtualJoystick(first);
    updateList(playerList);
    EXPECT_EQ(one->vy, 0);
    EXPECT_EQ(one->y, y);
    EXPECT_EQ(game.joystick[0], nullptr);
    EXPECT_EQ(two->vy, upTwo) << "ship 2's pad goes on";

    // Slot 0 is free and slot 1 is taken, so the new pad must fill the gap rather than go after
    // the second one.
    const int again = plugIn();
    holdUp(again, true);
    updateList(playerList);
    EXPECT_EQ(one->vy, upOne) << "plugged in again, the pad takes the freed slot";
    EXPECT_EQ(two->vy, upTwo);
    holdUp(second, false);
    updateList(playerList);
    EXPECT_EQ(two->vy, 0);
}

TEST_F(Ships, BankingEasesBackToLevel) {
    PlayerShip* ship = controlled(0);
    std::vector<int32_t> frames;
    for (int i = 0; i < 12; ++i) {
        step(ship, ShipUp);
        // Samples ages 4, 8 and 12 with Up held, giving 4, 5, 5, and ages 16, 20 and 24 after
        // release, giving 4, 3, 3.
        if (ship->age % 4 == 0) frames.push_back(ship->frame);
    }
    for (int i = 0; i < 12; ++i) {
        step(ship);
        if (ship->age % 4 == 0) frames.push_back(ship->frame);
    }
    // Held up: to 5 and there; released: back to 3.
    EXPECT_EQ(frames, (std::vector<int32_t>{4, 5, 5, 4, 3, 3}));
}

TEST_F(Ships, PositionsAreHeldToThePlayArea) {
    PlayerShip* ship = controlled(1);
    // Both starting points lie 3 pixels inside a corner, so pushing outward for three steps checks
    // that the limit holds on repeated pushes as well as on arrival.
    ship->x = 597, ship->y = 13;
    for (int i = 0; i < 3; ++i) step(ship, ShipUp | ShipRight);
    EXPECT_EQ(ship->x, 600);
    EXPECT_EQ(ship->y, 10);
    ship->x = 3, ship->y = 317;
    for (int i = 0; i < 3; ++i) step(ship, ShipDown | ShipLeft);
    EXPECT_EQ(ship->x, 0);
    EXPECT_EQ(ship->y, 320);
}

TEST_F(Ships, DashNeedsSixtyForBothClassesAndCostsTheirOwnPrice) {
    struct Case {
        int32_t character, gauge;
        bool dashes;
        int32_t left;
    };
    // The prices are 50 for character 0 and 60 for character 1, but the threshold is 60 for both.
    // Character 0 is refused at 55 although that would cover its price, and at 60 it dashes and
    // keeps 10.
    const Case cases[] = {{0, 55, false, 55}, {1, 55, false, 55}, {0, 59, false, 59},
                          {0, 60, true, 10},  {1, 60, true, 0},   {1, 100, true, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.character << " gauge " << c.gauge);
        PlayerShip* ship = controlled(c.character);
        ship->profile->gauge = c.gauge;
        // An odd age: no refill in this step.
        EXPECT_EQ(step(ship, ShipDash), c.dashes ? uint16_t(EventDashBurst) : uint16_t(StateNone));
        EXPECT_EQ(ship->profile->gauge, c.left);
        EXPECT_EQ(ship->dashing, c.dashes ? 1 : 0);
        if (c.dashes) {
            EXPECT_EQ(ship->grace, 69);
        }
        clearList(playerList);
        deletePlayerProfiles();
    }
}

TEST_F(Ships, DashStartsAtEightTimesTheSpeedAndLasts31Frames) {
    PlayerShip* ship = controlled(0);
    ship->x = 0;
    std::vector<float> factors;
    // Runs until the dash ends by itself; the limit of 40 stops the loop if it does not.
    for (int i = 0; i < 40 && (i == 0 || ship->dashing); ++i) {
        // Dash is pressed on the first step alone, so the remaining frames come from the dash
        // already running and not from a held key.
        step(ship, ShipRight | (i == 0 ? ShipDash : 0));
        factors.push_back(ship->vx / 4.5f);
        // Put back each frame so the limit at x 600 does not come into play during the fast steps.
        ship->x = 0;
        // Spinning from the level frame 3 on even ages, 11 wrapping to 0.
        ASSERT_EQ(ship->frame, (3 + ship->age / 2) % 12) << "age " << ship->age;
    }
    std::vector<float> want;
    // Integer division makes the speed fall in stairs: k 0 to 2 give 8, k 3 gives 54 / 8 + 1 = 7,
    // and k 30 gives 1, for 31 factors in all.
    for (int k = 0; k <= 30; ++k) want.push_back(float((60 - 2 * k) / 8 + 1));
    EXPECT_EQ(factors, want);
    EXPECT_EQ(ship->dashing, 0);
    // The gauge stood still while dashing and refills on even ages after.
    EXPECT_EQ(ship->profile->gauge, 50);
    // The dash took ages 1 to 31. These two steps are ages 32 and 33, one of them even, so the
    // gauge gains a single point.
    step(ship);
    step(ship);
    EXPECT_EQ(ship->profile->gauge, 51);
}

TEST_F(Ships, HeldFireShootsEachWeaponOnceEveryIntervalAndBothAt4) {
    for (int32_t character : {0, 1}) {
        SCOPED_TRACE(character);
        PlayerShip* ship = controlled(character);
        const int32_t main = ship->profile->mainInterval, sub = ship->profile->subInterval;
        // One frame past two sub-weapon intervals, so the sub-weapon is seen on the first frame,
        // after one interval and after two.
        for (int f = 0; f < 2 * sub + 1; ++f) {
            uint16_t want = StateNone;
            if (f % main == 0) want = EventMainWeapon;
            // Checked second so that it wins when both are due. With intervals 6 and 36, frame 6
            // expects the main weapon and frame 36 expects both.
            if (f % sub == 0) want = EventBothWeapons;
            ASSERT_EQ(step(ship, ShipFire), want) << "frame " << f;
        }
        clearList(playerList);
        deletePlayerProfiles();
    }
}

TEST_F(Ships, ReleasedFireRecoversTwiceAsFast) {
    // One shot of each weapon, then fire released for some frames and
    // pressed again: the main weapon (6 frames held) is back after 3, the
    // sub-weapon (36 held) after 18.
    struct Case {
        int released;
        uint16_t event;
    };
    // The cases sit on either side of each limit: 2 and 3 frames for the main weapon, 17 and 18
    // for the sub-weapon.
    for (const Case c :
         {Case{2, StateNone}, Case{3, EventMainWeapon}, Case{17, EventMainWeapon}, Case{18, EventBothWeapons}}) {
        SCOPED_TRACE(c.released);
        PlayerShip* ship = controlled(0);
        ASSERT_EQ(step(ship, ShipFire), EventBothWeapons);
        for (int i = 0; i < c.released; ++i) step(ship);
        EXPECT_EQ(step(ship, ShipFire), c.event);
        clearList(playerList);
        deletePlayerProfiles();
    }
}

TEST_F(Ships, RestingChargesTheBurstWithOneToneOnTheWay) {
    PlayerShip* ship = controlled(0);
    ship->x = 412.7f;
    for (int f = 1; f <= 130; ++f) {
        step(ship);
        ASSERT_EQ(ship->restCounter, f);
        ASSERT_EQ(plays(18), f >= 100 ? 1 : 0) << "frame " << f;
    }
    // The fraction is dropped before panning, so x 412.7 pans as 412.
    EXPECT_EQ(buffers_[18].lastPan, panForX(412));

    // The next press fires the burst: event 19 on every third frame for 61
    // frames, no ordinary shot meanwhile.
    std::vector<int32_t> burstAges;
    for (int f = 0; f < 61; ++f) {
        const uint16_t s = step(ship, ShipFire);
        ASSERT_TRUE(s == StateNone || s == EventChargedShot) << "frame " << f << " state " << s;
        if (s == EventChargedShot) burstAges.push_back(ship->age);
        ASSERT_EQ(ship->bursting, f < 60 ? 1 : 0) << "frame " << f;
    }
    ASSERT_FALSE(burstAges.empty());
    // The press comes at age 131, so the first shot waits for 132, the next multiple of 3. The
    // last is at 189, before the burst ends at 191.
    for (size_t i = 0; i < burstAges.size(); ++i) EXPECT_EQ(burstAges[i], 132 + 3 * int32_t(i));
    EXPECT_EQ(burstAges.size(), 20u) << "ages 131 to 191 hold 20 multiples of 3";
    EXPECT_EQ(ship->bursting, 0) << "over after 61 frames";
    EXPECT_EQ(ship->restCounter, 0);
    EXPECT_EQ(step(ship, ShipFire), EventBothWeapons) << "ordinary fire resumes";
    EXPECT_EQ(plays(18), 1);
}

TEST_F(Ships, TheRestToneSoundsOnceForAShipThatStopsCounting) {
    PlayerShip* ship = controlled(1);
    for (int f = 0; f < 100; ++f) step(ship);
    ASSERT_EQ(plays(18), 1);
    // Sent off the stage with the counter at 100: it stays there.
    ship->mode = ShipLeaving;
    for (int f = 0; f < 20; ++f) step(ship);
    // The counter rests on the very value that sounds the tone, so a check for 100 alone would
    // play it again on each of these 20 frames.
    EXPECT_EQ(ship->restCounter, 100);
    EXPECT_EQ(plays(18), 1);
    EXPECT_EQ(ship->x, 300 - 20 * 5);
}

TEST_F(Ships, BombBeatsDashBeatsBurstShot) {
    struct Case {
        bool charged;
        uint16_t bits;
        uint16_t event;
    };
    // The rows add one control at a time to the same charged or uncharged ship, so each event is
    // seen first by itself and then replaced by the stronger one.
    const Case cases[] = {
        {true, ShipFire, EventChargedShot},
        {true, ShipFire | ShipDash, EventDashBurst},
        {true, ShipFire | ShipDash | ShipBomb, EventBomb},
        {false, ShipFire | ShipDash, EventDashBurst},
        {false, ShipFire | ShipBomb, EventBomb},
        {false, ShipFire, EventBothWeapons},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.charged << " " << c.bits);
        PlayerShip* ship = controlled(0);
        ship->age = 2;  // the next age is a multiple of 3
        // 120 is the full charge, set directly instead of resting for 120 frames.
        if (c.charged) ship->restCounter = 120;
        EXPECT_EQ(step(ship, c.bits), c.event);
        // Every action still happened; only the event was overwritten.
        EXPECT_EQ(ship->dashing, (c.bits & ShipDash) ? 1 : 0);
        EXPECT_EQ(ship->profile->bombs, (c.bits & ShipBomb) ? 2 : 3);
        // Fire is held in each row, so the charge alone decides whether a burst starts, even when
        // a dash or bomb takes over the event.
        EXPECT_EQ(ship->bursting, c.charged ? 1 : 0);
        clearList(playerList);
        deletePlayerProfiles();
    }
}

TEST_F(Ships, BombsWaitTheirCooldownAndGraceFollows) {
    PlayerShip* ship = controlled(0);
    std::vector<int> bombFrames;
    int graceFrame = -1;
    for (int f = 0; f < 70; ++f) {
        if (step(ship, ShipBomb) == EventBomb) bombFrames.push_back(f);
        // Keeps the first frame on which the grace reads 30; later bombs may bring it back to that
        // value.
        if (graceFrame < 0 && ship->grace == 30) graceFrame = f;
    }
    // Three bombs, 30 frames apart; safe from the 19th frame counting the
    // bomb's own.
    EXPECT_EQ(bombFrames, (std::vector<int>{0, 30, 60}));
    EXPECT_EQ(graceFrame, 18);
    EXPECT_EQ(ship->profile->bombs, 0);
    // The last bomb fell on frame 60, and 40 more frames run past its 30-frame cooldown, so it is
    // the empty stock that stops the ship here.
    for (int f = 0; f < 40; ++f) ASSERT_NE(step(ship, ShipBomb), EventBomb) << "none left";
}

// Item pickups through the collision pass with its default handler.
class Pickups : public Ships {
protected:
    GameObject* item(uint16_t kind, float x = 300, float y = 200) {
        // The frame array lives on the heap, so pointers held by earlier items stay valid when the
        // vector grows.
        items_.push_back(sequence(1, shipColour));
        auto* o = new GameObject;
        o->kind = kind, o->x = x, o->y = y, o->frames = items_.back().get();
        o->linkBefore(itemList);
        return o;
    }
    // Owns the items' frames. It is destroyed after TearDown has deleted the items that point into
    // them.
    std::vector<SpriteSequence> items_;
};

TEST_F(Pickups, EachItemChangesTheShipAndItsProfile) {
    struct Ship {
        int32_t weapon, power, option, optionPower;
    };
    struct Profile {
        int32_t weapon, mainInterval, optionCode, gauge, gaugeMax, bombs, lives;
    };
    struct Case {
        int32_t character;
        uint16_t kind;
        Ship before, after;
        Profile profile;  // after; before: the creation values with gauge 20
    };
    // A weapon item (53 to 55) for the weapon already carried adds 1 power, up to 4; for another
    // it switches and takes 1 off, not below 0. So weapon 2 at power 2 with item 53 becomes weapon
    // 0 at power 1. The option items 56 to 58 treat option and option power the same way. Items 63
    // and 68 change nothing on the ship.
    const Case cases[] = {
        {0, 53, {0, 3, 0, 0}, {0, 4, 0, 0}, {0, 6, 4, 20, 100, 3, 2}},
        {1, 53, {0, 4, 0, 0}, {0, 4, 0, 0}, {0, 4, 4, 20, 100, 3, 2}},
        {0, 53, {2, 2, 0, 0}, {0, 1, 0, 0}, {0, 6, 4, 20, 100, 3, 2}},
        {0, 54, {0, 2, 0, 0}, {1, 1, 0, 0}, {1, 24, 4, 20, 100, 3, 2}},
        {1, 54, {1, 1, 0, 0}, {1, 2, 0, 0}, {1, 16, 4, 20, 100, 3, 2}},
        {0, 55, {1, 0, 0, 0}, {2, 0, 0, 0}, {2, 18, 4, 20, 100, 3, 2}},
        {1, 55, {0, 0, 0, 0}, {2, 0, 0, 0}, {2, 12, 4, 20, 100, 3, 2}},
        {0, 56, {0, 0, 2, 1}, {0, 0, 0, 0}, {0, 6, 4, 20, 100, 3, 2}},
        {0, 57, {0, 0, 2, 3}, {0, 0, 2, 4}, {0, 6, 5, 20, 100, 3, 2}},
        {1, 58, {0, 0, 0, 4}, {0, 0, 3, 3}, {0, 4, 6, 20, 100, 3, 2}},
        {0, 58, {0, 0, 3, 4}, {0, 0, 3, 4}, {0, 6, 6, 20, 100, 3, 2}},
        {0, 59, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 6, 4, 125, 125, 3, 2}},
        {0, 60, {0, 4, 0, 2}, {0, 4, 0, 3}, {0, 6, 4, 20, 100, 3, 2}},
        {1, 61, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 4, 4, 20, 100, 4, 2}},
        {0, 62, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 6, 4, 20, 100, 3, 3}},
        {0, 63, {1, 2, 3, 1}, {1, 2, 3, 1}, {0, 6, 4, 20, 100, 3, 2}},
        {1, 68, {1, 2, 3, 1}, {1, 2, 3, 1}, {0, 4, 4, 20, 100, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.character << " item " << c.kind);
        PlayerShip* ship = controlled(c.character);
        ship->x = 333.9f;
        ship->grace = 7;  // an invulnerable ship collects too
        PlayerProfile& p = *ship->profile;
        p.gauge = 20;
        ship->weapon = c.before.weapon, ship->power = c.before.power;
        ship->option = c.before.option, ship->optionPower = c.before.optionPower;
        GameObject* it = item(c.kind, 334, 200);
        // The buffers outlive the case, so the count restarts here for the check that one pickup
        // plays one sound.
        buffers_[10].plays = 0;

        collideLists(playerList, itemList);

        EXPECT_EQ(it->life, 0);
        // The earlier grace of 7 is replaced by 20, not added to.
        EXPECT_EQ(ship->grace, 20);
        EXPECT_EQ(ship->weapon, c.after.weapon);
        EXPECT_EQ(ship->power, c.after.power);
        EXPECT_EQ(ship->option, c.after.option);
        EXPECT_EQ(ship->optionPower, c.after.optionPower);
        // Both powers are copied into the profile even by items that do not change them: with 63
        // the profile ends with power 2, while its weapon stays 0 although the ship carries 1.
        EXPECT_EQ(p.power, c.after.power);
        EXPECT_EQ(p.optionPower, c.after.optionPower);
        EXPECT_EQ(p.weapon, c.profile.weapon);
        // The main weapon's interval depends on weapon and class: 6, 24 and 18 frames for
        // character 0, and 4, 16 and 12 for character 1.
        EXPECT_EQ(p.mainInterval, c.profile.mainInterval);
        EXPECT_EQ(p.optionCode, c.profile.optionCode);
        EXPECT_EQ(p.gauge, c.profile.gauge);
        EXPECT_EQ(p.gaugeMax, c.profile.gaugeMax);
        EXPECT_EQ(p.bombs, c.profile.bombs);
        EXPECT_EQ(p.lives, c.profile.lives);
        EXPECT_EQ(buffers_[10].plays, 1);
        EXPECT_EQ(buffers_[10].lastPan, panForX(333));
        clearList(playerList);
        clearList(itemList);
        deletePlayerProfiles();
    }
}

TEST_F(Pickups, GaugeItemStopsAt200) {
    PlayerShip* ship = controlled(1);
    std::vector<int32_t> maxima;
    for (int i = 0; i < 6; ++i) {
        // Set low before each item so that the refill shows even once the maximum has stopped
        // rising.
        ship->profile->gauge = 3;
        // Collected items stay on the list with life 0. The maximum rises by 25 a pass, so the old
        // ones are not collected again.
        item(59);
        collideLists(playerList, itemList);
        maxima.push_back(ship->profile->gaugeMax);
        EXPECT_EQ(ship->profile->gauge, ship->profile->gaugeMax);
    }
    EXPECT_EQ(maxima, (std::vector<int32_t>{125, 150, 175, 200, 200, 200}));
}

TEST_F(Pickups, TheProfileIsThatOfThePlayerInTheGameWhoseCharacterFliesTheShip) {
    // Two players: player 2 flies the second ship.
    game.playerCount = 2;
    createPlayerProfile(1, 0);
    PlayerShip* two = controlled(1, 2);
    item(62);
    collideLists(playerList, itemList);
    EXPECT_EQ(playerProfile[1]->lives, 3);
    EXPECT_EQ(playerProfile[0]->lives, 2);
    clearList(itemList);

    // One player: a profile left in player 2's slot is not looked at, so no
    // profile flies this ship and the item is only collected.
    game.playerCount = 1;
    // Differs from the profile's power of 0, so a wrongly made copy into that profile would show
    // below.
    two->power = 1;
    GameObject* it = item(60);
    buffers_[10].plays = 0;
    collideLists(playerList, itemList);
    EXPECT_EQ(it->life, 0);
    EXPECT_EQ(two->grace, 20);
    EXPECT_EQ(two->power, 1);
    EXPECT_EQ(playerProfile[1]->power, 0);
    EXPECT_EQ(buffers_[10].plays, 0);
    clearList(itemList);

    // No profiles at all.
    deletePlayerProfiles();
    it = item(61);
    collideLists(playerList, itemList);
    EXPECT_EQ(it->life, 0);
    EXPECT_EQ(buffers_[10].plays, 0);
}

TEST_F(Pickups, AnObjectThatIsNoShipCollectsNothingMore) {
    createPlayerProfile(1, 0);
    // The probe has a ship's kind but is not a PlayerShip, so the kind alone must not be enough to
    // change a profile.
    auto* probe = new Probe(playerList, "probe", nullptr, KindPlayerShip1);
    probe->frames = sequenceTable[0].get();
    probe->x = 300, probe->y = 200;
    GameObject* it = item(60);
    collideLists(playerList, itemList);
    EXPECT_EQ(it->life, 0);
    EXPECT_EQ(playerProfile[0]->power, 0);
    EXPECT_EQ(plays(10), 0);
}

// The ship's draw against the same picture drawn by explicit calls.
class ShipDraw : public Ships {
protected:
    // One drawSprite call, with the arguments that vary between the expected pictures.
    struct Call {
        float x, y;
        const SpriteFrame* frame;
        uint32_t flags;
        int32_t param;
    };
    // Draws the ship into one screen and the calls into another; the
    // counter passed is the ship's incremented draw count.
    ::testing::AssertionResult drawsAs(PlayerShip* ship, const std::vector<Call>& calls) {
        Screen got, want;
        // Each use of drawsAs draws the ship once and so moves its count on by one; consecutive
        // checks in a test therefore see alternating odd and even draws.
        ship->draw(got.pixels.data(), 640);
        for (const Call& c : calls)
            drawSprite(c.x, c.y, c.frame, want.pixels.data(), 640, c.flags, ship->drawCount, c.param, 0, 0);
        // Without this guard, a ship that draws nothing would match calls that draw nothing, and
        // the test would pass without checking a sprite.
        if (want.pixels == Screen{}.pixels) return ::testing::AssertionFailure() << "the expected picture is empty";
        return samePicture(got, want);
    }
    // These helpers look in sequences 0 and 3 whatever the ship uses, so a ship from sequence 1
    // needs its frames changed first.
    const SpriteFrame* plain(int i) const { return &sequenceTable[0][i]; }
    const SpriteFrame* derived(int i) const { return sequenceTable[0][i].derived.get(); }
    const SpriteFrame* aura(int i) const { return &sequenceTable[3][i]; }
};

TEST_F(ShipDraw, ChargedShipShowsItsDerivedFrameWhenNotInvulnerable) {
    PlayerShip* ship = controlled(0);
    ship->frame = 2;
    EXPECT_TRUE(drawsAs(ship, {{300, 200, plain(2), 0xC00, 0}}));
    // One short of full charge: the ship keeps its plain frame, and the aura, 48 pixels to the
    // right, has level 119 - 88 = 31.
    ship->restCounter = 119;
    ship->age = 5;  // aura frame 14 + 5 / 2
    EXPECT_TRUE(drawsAs(ship, {{300, 200, plain(2), 0xC00, 0}, {348, 200, aura(16), 0xC20, 31}}));
    ship->restCounter = 120;
    // Age 23 is 11 in the aura's 12-step cycle, and 11 / 2 = 5 gives frame 19, the last of the
    // sequence.
    ship->age = 23;
    EXPECT_TRUE(drawsAs(ship, {{300, 200, derived(2), 0xC00, 0}, {348, 200, aura(19), 0xC00, 32}}));
}

TEST_F(ShipDraw, AuraFrom89WithItsAlphaLevel) {
    PlayerShip* ship = controlled(0);
    // The last counter value without an aura; 89 starts it at level 1.
    ship->restCounter = 88;
    EXPECT_TRUE(drawsAs(ship, {{300, 200, plain(3), 0xC00, 0}}));
    // Ages 0 and 1 share frame 14, age 2 moves to 15, age 11 reaches 19 and age 12 wraps back to
    // 14, while the level keeps rising with the counter.
    for (int32_t age : {0, 1, 2, 11, 12}) {
        ship->restCounter = 89 + age;
        ship->age = age;
        EXPECT_TRUE(
            drawsAs(ship, {{300, 200, plain(3), 0xC00, 0}, {348, 200, aura(14 + age % 12 / 2), 0xC20, 1 + age}}))
            << "age " << age;
    }
    // Screen pixels, so the level is not taken for a copy: the aura at level
    // 1 of 32 is mostly the background.
    Screen s;
    ship->restCounter = 89;
    ship->draw(s.pixels.data(), 640);
    EXPECT_NE(s.at(348, 200), auraColour(14));
}

TEST_F(ShipDraw, InvulnerableShipBlinksByOddAndEvenDrawsAcrossTheWrap) {
    PlayerShip* ship = controlled(1);
    // Character 1 flies with sequence 1, but the expected calls take their frames from sequence 0.
    ship->frames = sequenceTable[0].get();
    ship->grace = 5;
    ship->frame = 4;
    // The count is 16 bits wide. 65535 is odd and 0 is even, so the wrap does not break the
    // alternation.
    ship->drawCount = 65533;
    EXPECT_TRUE(drawsAs(ship, {{300, 200, plain(4), 0xC00, 0}}));    // 65534
    EXPECT_TRUE(drawsAs(ship, {{300, 200, derived(4), 0xC00, 0}}));  // 65535
    EXPECT_TRUE(drawsAs(ship, {{300, 200, plain(4), 0xC00, 0}}));    // 0
    EXPECT_TRUE(drawsAs(ship, {{300, 200, derived(4), 0xC00, 0}}));  // 1
    // Fully charged but invulnerable: the blink still decides.
    ship->restCounter = 130;
    ship->age = 0;
    // This is draw 2, an even one, so the plain frame shows despite the full charge. The aura
    // level is 130 - 88 = 42, so it is not capped at 32.
    EXPECT_TRUE(drawsAs(ship, {{300, 200, plain(4), 0xC00, 0}, {348, 200, aura(14), 0xC00, 42}}));
}

TEST_F(ShipDraw, DashOnTheSpotShowsFourGhostsOnOddDraws) {
    PlayerShip* ship = controlled(0);
    ship->grace = 40, ship->dashing = 1, ship->frame = 7;
    ship->drawCount = 0;
    // Draw 1 is odd: four plain copies, each 10 pixels off on both axes, and no ship in the
    // middle.
    EXPECT_TRUE(drawsAs(ship, {{290, 190, plain(7), 0xC01, 0},
                               {310, 190, plain(7), 0xC01, 0},
                               {310, 210, plain(7), 0xC01, 0},
                               {290, 210, plain(7), 0xC01, 0}}));
    // The even draw shows the derived frame, the reverse of the ordinary blink, where even draws
    // are plain.
    EXPECT_TRUE(drawsAs(ship, {{300, 200, derived(7), 0xC00, 0}}));
}

TEST_F(ShipDraw, MovingDashLeavesFourHalfBlendedAfterImages) {
    PlayerShip* ship = controlled(0);
    ship->grace = 40, ship->dashing = 1, ship->frame = 9;
    ship->vx = 12, ship->vy = -8;
    ship->drawCount = 0;
    std::vector<Call> trail;
    // Each image lies one more step of velocity behind the ship: (288, 208), (276, 216), (264,
    // 224) and (252, 232).
    for (int k = 1; k <= 4; ++k) trail.push_back({300 - 12.0f * k, 200 + 8.0f * k, plain(9), 0xC01, 0});
    std::vector<Call> odd = trail, even = trail;
    // Added last because the ship is drawn over its after-images where they overlap.
    odd.push_back({300, 200, derived(9), 0xC00, 0});
    even.push_back({300, 200, plain(9), 0xC00, 0});
    EXPECT_TRUE(drawsAs(ship, odd));
    EXPECT_TRUE(drawsAs(ship, even));
    // Half blended: neither the frame's colour nor the background.
    Screen s;
    // The third draw, an odd one, so the ship itself shows its derived colour at (300, 200).
    ship->draw(s.pixels.data(), 640);
    EXPECT_NE(s.at(288, 208), shipColour(9));
    EXPECT_NE(s.at(288, 208), Background);
    EXPECT_EQ(s.at(300, 200), derivedColour(9));
}

TEST_F(ShipDraw, WithoutADerivedFrameTheShipDrawsNothingThereAndGoesOn) {
    PlayerShip* ship = controlled(0);
    ship->grace = 3;
    ship->frame = 1;
    // Changes the shared table, which the fixture fills again for the next test.
    sequenceTable[0][1].derived.reset();
    ship->drawCount = 0;
    Screen s;
    ship->draw(s.pixels.data(), 640);
    EXPECT_EQ(s.at(300, 200), Background);
    // The second draw is even and uses the plain frame, so the missing derived frame costs the
    // ship its odd draws alone.
    ship->draw(s.pixels.data(), 640);
    EXPECT_EQ(s.at(300, 200), shipColour(1));
}

}  // namespace

namespace {

// Needs no fixture, as it reads and sets one global. The first check comes before the handler is
// replaced, and resetGame leaves the default in place for later tests.
TEST(ShipPickupHandler, IsTheCollisionPassDefaultAndResetPutsItBack) {
    EXPECT_EQ(pickupHandler, &applyPickup);
    pickupHandler = collectItemOnly;
    resetGame();
    EXPECT_EQ(pickupHandler, &applyPickup);
}

}  // namespace
