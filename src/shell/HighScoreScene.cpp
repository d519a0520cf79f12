/*
 * Shows the two high-score tables side by side and decides when to move on. A logic step (draw =
 * 0) draws the tables on frame 0 into fadeSurfaceB and watches for a key or the time limit; the
 * drawing call copies that picture to the back buffer. Without fadeSurfaceB the drawing call draws
 * the tables afresh each time.
 */
#include "shell/HighScoreScene.h"

#include <cstdio>
#include <string>

#include "audio_input/Input.h"
#include "display/Transitions.h"
#include "shell/Attract.h"
#include "shell/SceneFlow.h"
#include "shell/ScoreBoard.h"
#include "shell/ScreenText.h"
#include "state/GameState.h"

namespace {

void drawTable(platform::Surface* s, int32_t left, const char* heading, const HighScoreTable& table) {
    drawScreenText(s, left, 120, heading, ScreenColour::Cyan, 2);
    drawScreenText(s, left, 156, "    NAME     SCORE SHIP  DATE", ScreenColour::Grey, 1);
    for (int32_t i = 0; i < HighScoreEntries; ++i) {
        char line[64];
        // A table may hold fewer entries than there are rows; the rest show as empty places.
        if (size_t(i) < table.size()) {
            const HighScoreEntry& e = table[size_t(i)];
            std::snprintf(line, sizeof line, "%2d. %s %10d  %d  %s", i + 1, e.initials.c_str(), e.score,
                          e.ship + 1, e.date.c_str());
        } else {
            std::snprintf(line, sizeof line, "%2d. ... %10s  -", i + 1, "-");
        }
        // Rows are 22 pixels apart from y 180, so the third is at 224.
        drawScreenText(s, left, 180 + 22 * i, line, i == 0 ? ScreenColour::Yellow : ScreenColour::White, 1);
    }
}

}  // namespace

void drawHighScoreTables(platform::Surface* target) {
    if (!target) return;
    if (game.titleImage) scaleBrightness(game.titleImage, target, 3);
    else target->colorFill(nullptr, 0);
    drawScreenTextCentred(target, 320, 40, "HIGH SCORES", ScreenColour::Yellow, 4);
    drawTable(target, 16, "ONE PLAYER", scoreBoard.scores.tables[0]);
    drawTable(target, 336, "TWO PLAYERS", scoreBoard.scores.tables[1]);
    drawScreenTextCentred(target, 320, 420, "PRESS ANY KEY", ScreenColour::White, 2);
}

void highScoreScene(int draw) {
    // The tables do not change while they show: drawn once into a fade
    // surface, each frame is one copy, as the title's menu is.
    if (draw) {
        if (game.fadeSurfaceB) copyPicture(game.backBuffer, game.fadeSurfaceB);
        else drawHighScoreTables(game.backBuffer);
        return;
    }
    if (game.sceneFrame == 0) drawHighScoreTables(game.fadeSurfaceB);
    if (game.sceneFrame >= HighScoreShowSteps || anyKeyOrButtonDown()) {
        // Told apart by the frame: on frames 0 to 479 it can only be a key, from 480 on the time
        // is up and a demo is asked for. When requestDemo answers false the title comes instead.
        const bool pressed = game.sceneFrame < HighScoreShowSteps;
        // The title fades out the tables.
        if (pressed || !requestDemo()) requestScene(Scene::Title);
    }
}
