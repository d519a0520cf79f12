#include "shell/PlayOverlay.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "audio_input/Input.h"
#include "objects/GameObject.h"
#include "objects/ObjectKinds.h"
#include "objects/PlayerProfile.h"
#include "shell/ScreenText.h"
#include "shell/ScriptedRun.h"
#include "state/GameState.h"

namespace {

// The count-down's mode while its digit shows (behaviours/Banner.h).
constexpr int32_t CountingDown = 4;
// The fire button: control 4, entry 4 of the key map, joystick button 1.
constexpr int FireEntry = 4;

}  // namespace

std::string keyName(uint8_t code) {
    static const char* const names[] = {"up",    "down", "left",  "right", "enter", "space", "tab",
                                        "lshift", "rshift", "lctrl", "lalt"};
    for (const char* n : names)
        if (scanCodeForName(n) == code) {
            std::string upper = n;
            for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
            return upper;
        }
    for (char c = 'a'; c <= 'z'; ++c)
        if (scanCodeForName(std::string(1, c)) == code) return std::string(1, char(std::toupper(c)));
    for (char c = '0'; c <= '9'; ++c)
        if (scanCodeForName(std::string(1, c)) == code) return std::string(1, c);
    char text[16];
    std::snprintf(text, sizeof text, "KEY %02X", code);
    return text;
}

void drawFinalScores(platform::Surface* target, int32_t y) {
    const int32_t players = std::clamp(game.playerCount, 0, 2);
    for (int32_t i = 0; i < players; ++i) {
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
        std::string fire = key ? keyName(key) : "";
        if (game.joystick[player - 1]) fire += fire.empty() ? "BUTTON 1" : " OR BUTTON 1";
        if (fire.empty()) continue;
        drawScreenTextCentred(target, int32_t(o->x) + 50, int32_t(o->y) + 34, "PRESS " + fire, ScreenColour::Yellow, 1);
        drawScreenTextCentred(target, int32_t(o->x) + 50, int32_t(o->y) + 52, "TO CONTINUE", ScreenColour::Yellow, 1);
    }
    if (gameOver) drawFinalScores(target, 210);
}
