/*
 * Draws text over the running stage. drawPlayOverlay walks the overlay list once per call, writes
 * a prompt at each running continue count-down, and notes whether a game-over banner is there. The
 * scores come from drawFinalScores after the walk, so several banners still draw them once.
 */
#include "shell/PlayOverlay.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "audio_input/Input.h"
#include "objects/GameObject.h"
#include "objects/ObjectKinds.h"
#include "objects/PlayerProfile.h"
#include "settings/KeyNames.h"
#include "shell/ScreenText.h"
#include "state/GameState.h"

namespace {

// The count-down's mode while its digit shows (behaviours/Banner.h).
constexpr int32_t CountingDown = 4;
// The fire button: control 4, entry 4 of the key map, joystick button 1.
constexpr int FireEntry = 4;

}  // namespace

namespace {

// A key's name as the screen writes it: "V", "UP", "LCTRL".
std::string shownKeyName(uint8_t code) {
    // The cast to unsigned char matters: std::toupper is undefined for negative char values.
    std::string name = keyName(code);
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

void drawFinalScores(platform::Surface* target, int32_t y) {
    // The clamp keeps the index passed to playerFinalScore at 0 or 1.
    const int32_t players = std::clamp(game.playerCount, 0, 2);
    for (int32_t i = 0; i < players; ++i) {
        // A skipped player leaves a gap: player 2 stays 36 pixels below y even when alone.
        if (!playerFinalScore(i).played) continue;
        char line[40];
        std::snprintf(line, sizeof line, "PLAYER %d   %010d", i + 1, std::max(playerFinalScore(i).score, 0));
        drawScreenTextCentred(target, 320, y + 36 * i, line, ScreenColour::White, 2);
    }
}

void drawPlayOverlay(platform::Surface* target) {
    bool gameOver = false;
    for (GameObject* o = overlayList->next; o != overlayList; o = o->next) {
        if (o->kind == KindBannerGameOver) gameOver = true;
        if (o->kind != KindBannerContinue || o->mode != CountingDown) continue;
        const int player = o->owner == 2 ? 2 : 1;
        const uint8_t key = keyMap[player - 1][FireEntry];
        std::string fire = key ? shownKeyName(key) : "";
        if (game.joystick[player - 1]) fire += fire.empty() ? "BUTTON 1" : " OR BUTTON 1";
        // With neither key nor joystick there is nothing to press, so no prompt.
        if (fire.empty()) continue;
        drawScreenTextCentred(target, int32_t(o->x) + 50, int32_t(o->y) + 34, "PRESS " + fire, ScreenColour::Yellow, 1);
        drawScreenTextCentred(target, int32_t(o->x) + 50, int32_t(o->y) + 52, "TO CONTINUE", ScreenColour::Yellow, 1);
    }
    if (gameOver) drawFinalScores(target, 210);
}
