// What the stage writes over the play: under a continue count-down the
// key (and pad button) that continues, under the game-over banner each
// player's final score.
#include "shell/PlayOverlay.h"

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "behaviours/Banner.h"
#include "objects/GameObject.h"
#include "objects/PlayerProfile.h"
#include "platform/scancodes.h"
#include "shell/ScreenText.h"
#include "state/GameState.h"

namespace {

class PlayOverlay : public GameTest {
protected:
    void TearDown() override {
        clearObjectLists();
        deletePlayerProfiles();
        closeInput();
        GameTest::TearDown();
    }
    // Pixels of colour in the rectangle of the back buffer.
    static int inked(int left, int top, int right, int bottom, uint16_t colour) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += game.backBuffer->pixel(x, y) == colour;
        return n;
    }
    // The continue count-down of player, showing its digit.
    static Banner* countDown(int player) {
        createPlayerProfile(player, 0);
        auto* b = new Banner(*playerProfile[player - 1], nullptr, overlayList);
        b->mode = BannerCountDown;
        return b;
    }
    static int rightmostInk(int top, int bottom, uint16_t colour) {
        for (int x = 639; x >= 0; --x)
            for (int y = top; y < bottom; ++y)
                if (game.backBuffer->pixel(x, y) == colour) return x;
        return -1;
    }
};

TEST_F(PlayOverlay, TheCountDownNamesTheKeyAndThePadButtonThatContinue) {
    openInput();
    countDown(1);
    game.backBuffer->colorFill(nullptr, 0);
    drawPlayOverlay(game.backBuffer);
    // Under player 1's count-down (100, 30), centred on its digit's left.
    EXPECT_GT(inked(60, 60, 240, 100, ScreenColour::Yellow), 100);
    EXPECT_EQ(inked(380, 0, 640, 400, ScreenColour::Yellow), 0) << "nothing on player 2's side";
    const int keysOnly = rightmostInk(60, 80, ScreenColour::Yellow);
    // With a pad, its button too: "PRESS V OR BUTTON 1" is wider.
    closeInput();
    platform::headless::setJoystickCount(1);
    openInput();
    ASSERT_TRUE(game.joystick[0]);
    game.backBuffer->colorFill(nullptr, 0);
    drawPlayOverlay(game.backBuffer);
    EXPECT_GT(rightmostInk(60, 80, ScreenColour::Yellow), keysOnly + 40);
    // Zooming in or fading out, the count-down says nothing.
    for (GameObject* o = overlayList->next; o != overlayList; o = o->next) o->mode = BannerCountZoomIn;
    game.backBuffer->colorFill(nullptr, 0);
    drawPlayOverlay(game.backBuffer);
    EXPECT_EQ(inked(0, 0, 640, 400, ScreenColour::Yellow), 0);
}

TEST_F(PlayOverlay, TheGameOverBannerShowsEachPlayersFinalScore) {
    game.playerCount = 2;
    createPlayerProfile(1, 0);
    createPlayerProfile(2, 1);
    playerProfile[0]->score = 123400;
    playerProfile[1]->score = 5000;
    // Player 2's count-down ran out earlier: the score stays.
    givePlayerUp(1);
    EXPECT_EQ(playerFinalScore(1).score, 5000);
    EXPECT_EQ(playerFinalScore(1).character, 1);
    game.backBuffer->colorFill(nullptr, 0);
    drawPlayOverlay(game.backBuffer);
    EXPECT_EQ(inked(0, 200, 640, 290, ScreenColour::White), 0) << "no banner, no scores";
    new Banner(KindBannerGameOver, nullptr, overlayList);
    drawPlayOverlay(game.backBuffer);
    EXPECT_GT(inked(0, 210, 640, 242, ScreenColour::White), 200) << "player 1's line";
    EXPECT_GT(inked(0, 246, 640, 278, ScreenColour::White), 200) << "player 2's line";
}

}  // namespace
