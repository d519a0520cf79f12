#include "shell/PauseOverlay.h"

#include "audio_input/Input.h"
#include "display/MenuText.h"
#include "state/GameState.h"
#include "shell/SceneFlow.h"

namespace {

struct PauseMenu {
    bool open = false;
    int cursor = PauseResume;
    // A key already down when the menu opened (the fire button, a
    // direction) acts only once it has been let go.
    bool moveHeld = true;
    bool confirmHeld = true;
};

PauseMenu menu;
TextLayer words;

constexpr uint32_t PanelColour = 0x0E0A22;
constexpr int32_t PanelTop = 138, PanelBottom = 322;
constexpr int32_t EntryTop = 214, EntrySpacing = 38, EntryScale = 3;

const char* const entryWords[2] = {"RESUME", "QUIT TO TITLE"};

void quitToTitle() {
    // The title fades out the picture on the screen, as after a lost game.
    copyPicture(game.workSurface, game.primary);
    game.paused = 0;
    // Entered as from a drawing: the paused step does not count sceneFrame
    // up, so the title's first step sees 0.
    enterScene(Scene::Title, true);
}

}  // namespace

bool pauseOverlayShown = true;

void pauseMenuStep() {
    if (!menu.open) menu = PauseMenu{true};
    const bool up = inputButton(0, 1) || inputButton(0, 2);
    const bool down = inputButton(1, 1) || inputButton(1, 2);
    // Start and Back already resume (the pause key); Enter, Space and
    // button 1 of either player choose.
    const bool confirm = inputButton(12, 1) || inputButton(4, 1) || inputButton(4, 2);
    if ((up || down) && !menu.moveHeld) {
        playMenuTone();
        menu.cursor = 1 - menu.cursor;
    }
    menu.moveHeld = up || down;
    if (confirm && !menu.confirmHeld) {
        playMenuTone();
        if (menu.cursor == PauseResume) game.paused = 0;
        else quitToTitle();
        menu = PauseMenu{};
        return;
    }
    menu.confirmHeld = confirm;
}

void closePauseMenu() { menu = PauseMenu{}; }

void resetPauseMenu() {
    menu = PauseMenu{};
    // The cursor picture of a later start-up may differ.
    words.release();
}

int pauseMenuCursor() { return menu.cursor; }

void drawPauseOverlay(platform::Surface* target) {
    if (!target) return;
    // The frozen frame stays in sight above and below, and dimmed behind
    // the words.
    shadeRect(target, {0, PanelTop, target->width(), PanelBottom}, PanelColour, 190);
    shadeRect(target, {0, PanelTop, target->width(), PanelTop + 2}, 0xFFB43C, 200);
    shadeRect(target, {0, PanelBottom - 2, target->width(), PanelBottom}, 0xFFB43C, 200);
    const int32_t width = target->width(), centre = width / 2;
    // The words change only with the cursor: drawn once, copied each frame.
    if (words.stale(uint64_t(menu.cursor), target, width, PanelBottom - PanelTop)) {
        platform::Surface* layer = words.surface();
        drawMenuText(layer, centre, 18, "PAUSED", 6, TextGold, TextAlign::Centre);
        for (int i = 0; i < 2; ++i) {
            const int32_t y = EntryTop - PanelTop + EntrySpacing * i;
            const bool chosen = i == menu.cursor;
            drawMenuText(layer, centre, y, entryWords[i], EntryScale, chosen ? TextGold : TextPale, TextAlign::Centre);
            if (chosen && game.cursorImage) {
                // The title's own cursor, left of the entry.
                const int32_t x = centre - textWidth(entryWords[i], EntryScale) / 2 - game.cursorImage->width() - 14;
                const int32_t cy = y + textHeight(EntryScale) / 2 - game.cursorImage->height() / 2;
                if (x >= 0 && cy >= 0 && x + game.cursorImage->width() <= width)
                    layer->bltFast(x, cy, game.cursorImage, nullptr,
                                   platform::BltFastSrcColorKey | platform::BltFastWait);
            }
        }
        drawMenuText(layer, centre, PanelBottom - PanelTop - 26, "ESC/START: RESUME    ENTER: CHOOSE", 2, TextPale,
                     TextAlign::Centre);
    }
    words.drawOnto(target, 0, PanelTop);
}
