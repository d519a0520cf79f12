/*
 * Runs the options screen: volumes, frame counter, display mode and keys. optionsMenuStep turns
 * button states into presses and repeats through the Held members of menu and passes them to
 * mainStep or controlsStep; while a control waits for a key, waitStep takes over alone. A change
 * goes into preferences first, then to the running game and the file, except in a replay, when
 * only preferences change. drawOptionsMenu composes a page from menu and preferences and keeps it
 * until what it shows changes. openOptionsMenu has to come before each visit, since leaving sets
 * menu.left, which stops the steps.
 */
#include "shell/OptionsMenu.h"

#include <algorithm>

#include "audio_input/Input.h"
#include "audio_input/MusicPlayer.h"
#include "audio_input/Sound.h"
#include "display/MenuText.h"
#include "platform/message.h"
#include "platform/music.h"
#include "platform/scancodes.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "settings/KeyNames.h"
#include "shell/FrameTick.h"
#include "shell/FrameTimer.h"
#include "state/GameState.h"
#include "shell/SceneFlow.h"

namespace {

Preferences preferences;
std::string preferencesPath = PreferencesFileName;
// The file was there but damaged: the next save keeps it aside first.
bool preferencesDamaged = false;

// A held direction acts when pressed, then after a pause, then steadily.
constexpr int RepeatFirst = 18, RepeatNext = 5;

// Turns the up-or-down state of one control into actions. It must be asked at most once per step,
// because each call stores the new state and acts also counts the steps held.
struct Held {
    bool down = true;  // a key already down when the menu opens acts once let go
    int steps = 0;
    // True on the steps the press acts.
    bool acts(bool now) {
        const bool was = down;
        down = now;
        if (!now) {
            steps = 0;
            return false;
        }
        ++steps;
        if (!was) return true;
        // With 18 and 5, a fresh press acts at steps 1, 23, 28, 33 and so on: the first repeat
        // comes at 18 + 5, not at 18.
        return steps > RepeatFirst && (steps - RepeatFirst) % RepeatNext == 0;
    }
    // The press only, without repeats, for confirm and back: holding them must not toggle an entry
    // over and over.
    bool pressed(bool now) {
        const bool was = down;
        down = now;
        return now && !was;
    }
};

// The state of one visit, replaced whole by openOptionsMenu. cursor and keyCursor are separate, so
// coming back from the controls page finds the main page where it was.
struct Menu {
    int page = OptionsPageMain;
    int cursor = OptionMusic;
    int keyCursor = 0;
    bool waiting = false;       // a control waits for its new key
    bool waitArmed = false;     // every key was let go since
    bool left = false;          // the menu has been left for the title
    Held up, down, leftKey, rightKey, confirm, back;
};

Menu menu;
// Kept outside Menu so that opening a new menu does not clear it; it stays set until
// takeReturnFromOptions reads it.
bool returnFromOptions = false;
TextLayer page;

bool replaying() { return stepReplay && stepReplay->playing(); }

// What a choice changes goes to the game and the file, except while a
// replay plays the menu back: the viewer's preferences stay theirs.
void save() {
    if (replaying()) return;
    std::string note, error;
    // When the write fails preferencesDamaged keeps its value, so the next save still knows to
    // keep a damaged file aside.
    if (!writePreferences(preferencesPath, preferences, preferencesDamaged, note, error)) {
        platform::printMessage(error);
        return;
    }
    if (!note.empty()) platform::printMessage(note);
    preferencesDamaged = false;
}

void applyVolumes() {
    platform::setMusicVolume(volumeGain(preferences.musicVolume));
    // directSound may be null; the effects level then just stays in preferences.
    if (game.directSound) game.directSound->setVolume(volumeGain(preferences.effectsVolume));
}

void holdEverything() {
    // A fresh Held starts as down, so the key that ended the wait is not taken for a new press by
    // the menu.
    for (Held* h : {&menu.up, &menu.down, &menu.leftKey, &menu.rightKey, &menu.confirm, &menu.back}) *h = Held{};
}

void changeVolume(int& level, int by, bool music) {
    const int next = std::clamp(level + by, 0, MaxVolume);
    // At either end of the range nothing changes, so nothing is applied or written.
    if (next == level) return;
    level = next;
    // level has already moved by now: in a replay the screen follows the recorded presses, while
    // the sound and the file stay as they are.
    if (replaying()) return;
    applyVolumes();
    // Heard at once: the effects by the menu tone, the music by a piece,
    // which the title closes again.
    if (music && !platform::musicPlaying()) changeMusic("music\\ending.mid");
    save();
}

void toggleFrameCounter() {
    preferences.frameCounter = !preferences.frameCounter;
    // The same split as in changeVolume: during a replay the shown value flips and the running
    // game keeps its setting.
    if (replaying()) return;
    frameTimer.showFps = preferences.frameCounter ? 1 : 0;
    save();
}

void toggleDisplay() {
    preferences.fullScreen = !preferences.fullScreen;
    if (replaying()) return;
    platform::setFullScreen(preferences.fullScreen);
    save();
}

void leave() {
    playMenuTone();
    // From here optionsMenuStep returns at once until openOptionsMenu makes a new Menu.
    menu.left = true;
    returnFromOptions = true;
    // The title fades in from the frame on the screen.
    copyPicture(game.fadeSurfaceA, game.primary);
    copyPicture(game.workSurface, game.primary);
    enterScene(Scene::Title, false);
}

// The rows of both players are searched, so a key can move from one player to the other. Example:
// control A has key 30 and control B key 31; giving 31 to A first sets B to 30, then A to 31. A
// key that no control had just replaces the old one, and a control given its own key stays as it
// was.
void giveKey(int player, int control, uint8_t key) {
    uint8_t& slot = preferences.keys[player][control];
    // The control that had the key takes this one's old key, so no two
    // controls ever share one.
    for (auto& row : preferences.keys)
        for (uint8_t& other : row)
            if (&other != &slot && other == key) other = slot;
    // Only after the loop, which still needs the old key in slot.
    slot = key;
    if (!replaying()) useKeyMap(preferences.keys);
    save();
}

void stopWaiting() {
    menu.waiting = false;
    // Ends the raw key reading that controlsStep turned on; waitStep comes through here both when
    // it cancels and when it has bound a key.
    wantRawKey(false);
    holdEverything();
}

void waitStep() {
    const uint8_t key = inputRawKey();
    // Tested before the arming below, so Escape cancels at any moment of the wait and cannot be
    // bound to a control.
    if (inputEscapeKey() || key == platform::DikEscape) {
        playMenuTone();
        stopWaiting();
        return;
    }
    if (!menu.waitArmed) {
        // The key that confirmed the entry may still be down when the wait begins, and without
        // this it would be bound at once. The first step with no key down arms the wait, and a new
        // key counts from the step after.
        menu.waitArmed = key == 0;
        return;
    }
    // A key that cannot be bound is ignored and the wait goes on.
    if (key == 0 || !bindableKey(key)) return;
    playMenuTone();
    // keyCursor counts player by player: KeyControls + 2 gives player 1 and control 2, which is
    // the second player's third control.
    giveKey(menu.keyCursor / KeyControls, menu.keyCursor % KeyControls, key);
    stopWaiting();
}

void mainStep(bool up, bool down, bool left, bool right, bool confirm) {
    if (up || down) {
        playMenuTone();
        // Adding OptionBack is one step back modulo OptionBack + 1: up from 0 lands on OptionBack,
        // down from OptionBack on 0. The cursor moves before the switch, so a left or right in the
        // same step acts on the new entry.
        menu.cursor = (menu.cursor + (up ? OptionBack : 1)) % (OptionBack + 1);
    }
    const int by = right ? 1 : left ? -1 : 0;
    switch (menu.cursor) {
    case OptionMusic:
    case OptionEffects: {
        int& level = menu.cursor == OptionMusic ? preferences.musicVolume : preferences.effectsVolume;
        if (by == 0) break;
        // The tone comes after the change here, unlike in the other entries, so a new effects
        // level is heard in it.
        changeVolume(level, by, menu.cursor == OptionMusic);
        playMenuTone();
        break;
    }
    case OptionFrameCounter:
        // There are only two states, so left, right and confirm all do the same.
        if (by != 0 || confirm) {
            playMenuTone();
            toggleFrameCounter();
        }
        break;
    case OptionDisplay:
        if (by != 0 || confirm) {
            playMenuTone();
            toggleDisplay();
        }
        break;
    case OptionControls:
        if (confirm) {
            playMenuTone();
            menu.page = OptionsPageControls;
            menu.keyCursor = 0;
        }
        break;
    default:
        // Left and right do nothing on the back entry; only confirm leaves.
        if (confirm) leave();
        break;
    }
}

void controlsStep(bool up, bool down, bool left, bool right, bool confirm) {
    int& c = menu.keyCursor;
    const bool moved = up || down || left || right;
    if (moved) playMenuTone();
    // The cursor moves in two columns, player 1 left and player 2 right, with DEFAULTS under the
    // first and BACK under the second. Each column is a ring: up from DEFAULTS goes to player 1's
    // last control, down from it to the first.
    if (c >= ControlsDefaults) {
        if (left || right) c = c == ControlsDefaults ? ControlsBack : ControlsDefaults;
        else if (up) c = (c == ControlsDefaults ? 0 : KeyControls) + KeyControls - 1;
        else if (down) c = c == ControlsDefaults ? 0 : KeyControls;
    } else {
        const int player = c / KeyControls, row = c % KeyControls;
        // 1 - player swaps 0 and 1, so the cursor changes column and keeps its row.
        if (left || right) c = (1 - player) * KeyControls + row;
        else if (up) c = row == 0 ? (player == 0 ? ControlsDefaults : ControlsBack) : c - 1;
        else if (down) c = row == KeyControls - 1 ? (player == 0 ? ControlsDefaults : ControlsBack) : c + 1;
    }
    // c refers to the cursor that was just moved, so a confirm in the same step acts on the new
    // place.
    if (!confirm) return;
    playMenuTone();
    if (c == ControlsBack) {
        menu.page = OptionsPageMain;
    } else if (c == ControlsDefaults) {
        preferences.defaultKeys();
        if (!replaying()) useKeyMap(preferences.keys);
        save();
    } else {
        menu.waiting = true;
        menu.waitArmed = false;
        wantRawKey(true);
    }
}

// ---- drawing ----

constexpr uint32_t PanelColour = 0x0E0A22;
constexpr int32_t LabelX = 76, ValueRight = 590, MainTop = 118, MainSpacing = 44, MainScale = 3;

// Draws nothing when the image is missing or a part of it would fall outside the target. centreY
// is the middle of the image, so its height does not shift it against the text.
void drawCursor(platform::Surface* target, int32_t x, int32_t centreY) {
    if (!game.cursorImage) return;
    const int32_t y = centreY - game.cursorImage->height() / 2;
    if (x < 0 || y < 0 || x + game.cursorImage->width() > target->width() ||
        y + game.cursorImage->height() > target->height())
        return;
    target->bltFast(x, y, game.cursorImage, nullptr, platform::BltFastSrcColorKey | platform::BltFastWait);
}

void drawLevel(platform::Surface* target, int32_t y, int level, bool chosen) {
    constexpr int32_t Segment = 15, Gap = 3, Height = 20;
    // Laid out from the right: the last segment starts at 575 and ends at ValueRight, 590,
    // whatever MaxVolume is. The number ends 14 pixels left of the first segment.
    const int32_t left = ValueRight - MaxVolume * (Segment + Gap) + Gap;
    for (int i = 0; i < MaxVolume; ++i) {
        const int32_t x = left + i * (Segment + Gap);
        const platform::Rect box{x, y + 2, x + Segment, y + 2 + Height};
        const uint32_t on = chosen ? 0xFFB43C : 0xB4AADC;
        // Segments with an index below the level are lit: level 3 lights 0, 1 and 2, level 0 none.
        shadeRect(target, box, i < level ? on : 0x3C3464, 256);
    }
    drawMenuText(target, left - 14, y, std::to_string(level), MainScale, chosen ? TextGold : TextPale,
                 TextAlign::Right);
}

void drawMain(platform::Surface* target) {
    shadeRect(target, {20, 20, 620, 460}, PanelColour, 256);
    drawMenuText(target, 320, 40, "OPTIONS", 5, TextGold, TextAlign::Centre);
    // In the order of the Option constants: i picks the label, the value drawn and the row of the
    // cursor, so a new entry needs its place in all of them.
    const char* labels[] = {"MUSIC", "EFFECTS", "FRAME COUNTER", "DISPLAY", "CONTROLS", "BACK"};
    for (int i = 0; i <= OptionBack; ++i) {
        const int32_t y = MainTop + MainSpacing * i;
        const bool chosen = i == menu.cursor;
        const TextColours& colours = chosen ? TextGold : TextPale;
        drawMenuText(target, LabelX, y, labels[i], MainScale, colours);
        if (chosen) drawCursor(target, LabelX - 44, y + textHeight(MainScale) / 2);
        switch (i) {
        case OptionMusic: drawLevel(target, y, preferences.musicVolume, chosen); break;
        case OptionEffects: drawLevel(target, y, preferences.effectsVolume, chosen); break;
        case OptionFrameCounter:
            drawMenuText(target, ValueRight, y, preferences.frameCounter ? "ON" : "OFF", MainScale, colours,
                         TextAlign::Right);
            break;
        case OptionDisplay:
            drawMenuText(target, ValueRight, y, preferences.fullScreen ? "FULL SCREEN" : "WINDOW", MainScale,
                         colours, TextAlign::Right);
            break;
        default: break;
        }
    }
    drawMenuText(target, 320, 400, "UP/DOWN: CHOOSE   LEFT/RIGHT: CHANGE", 2, TextPale, TextAlign::Centre);
    drawMenuText(target, 320, 424, "ENTER OR V: SELECT   ESC: BACK", 2, TextPale, TextAlign::Centre);
}

std::string shownKey(uint8_t code) {
    std::string name = keyName(code);
    // The cast keeps a negative char from reaching toupper, whose behaviour is defined only for
    // unsigned char values and EOF.
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name.empty() ? "NONE" : name;
}

void drawControls(platform::Surface* target) {
    // The controls picture stays; its key lists give way to the keys in
    // use, and its prompt to the entries that work here.
    constexpr int32_t ListTop = 130, RowHeight = 18;
    shadeRect(target, {28, ListTop - 4, 612, ListTop + KeyControls * RowHeight + 2}, PanelColour, 256);
    for (int player = 0; player < 2; ++player) {
        // Player 1's list runs from x 52 to 290, player 2's from 352 to 590; labels start at the
        // left edge and key names end at the right one.
        const int32_t left = 52 + 300 * player, right = 290 + 300 * player;
        for (int row = 0; row < KeyControls; ++row) {
            // Numbered as in controlsStep, so it can be compared with keyCursor.
            const int index = player * KeyControls + row;
            const int32_t y = ListTop + RowHeight * row;
            const bool chosen = index == menu.keyCursor;
            if (chosen) shadeRect(target, {left - 8, y - 1, right + 8, y + RowHeight - 1}, 0xFFB43C, 70);
            const TextColours& colours = chosen ? TextGold : TextPale;
            drawMenuText(target, left, y, controlLabel(row), 2, colours);
            const bool waiting = chosen && menu.waiting;
            drawMenuText(target, right, y, waiting ? "PRESS A KEY" : shownKey(preferences.keys[player][row]), 2,
                         waiting ? TextOrange : colours, TextAlign::Right);
        }
    }
    shadeRect(target, {28, 424, 612, 458}, PanelColour, 256);
    if (menu.waiting) {
        const int player = menu.keyCursor / KeyControls + 1;
        drawMenuText(target, 320, 433,
                     "PLAYER " + std::to_string(player) + " " + controlLabel(menu.keyCursor % KeyControls) +
                         ": PRESS A KEY   ESC: CANCEL",
                     2, TextOrange, TextAlign::Centre);
        // DEFAULTS and BACK are not drawn during the wait, as the prompt takes their place.
        return;
    }
    const char* entries[2] = {"DEFAULTS", "BACK"};
    for (int i = 0; i < 2; ++i) {
        // The entries take the indexes from ControlsDefaults on in the order of the array, so i =
        // 1 has to be ControlsBack.
        const bool chosen = menu.keyCursor == ControlsDefaults + i;
        const int32_t centre = 200 + 240 * i;
        if (chosen) shadeRect(target, {centre - 90, 428, centre + 90, 454}, 0xFFB43C, 70);
        drawMenuText(target, centre, 433, entries[i], 2, chosen ? TextGold : TextPale, TextAlign::Centre);
    }
}

}  // namespace

// Hands out the live preferences: a change made through the reference is neither applied nor saved
// by itself.
Preferences& gamePreferences() { return preferences; }

// path is kept for later saves whatever the read gives. The frame counter and the keys take effect
// here; the volumes wait for applyPreferenceVolumes, and the display mode is not touched.
void loadGamePreferences(const std::string& path) {
    preferencesPath = path;
    std::string problem;
    preferencesDamaged = readPreferences(path, preferences, problem) == PreferencesRead::Damaged;
    if (!problem.empty()) platform::printMessage(problem);
    frameTimer.showFps = preferences.frameCounter ? 1 : 0;
    useKeyMap(preferences.keys);
}

void applyPreferenceVolumes() { applyVolumes(); }

void openOptionsMenu() {
    menu = Menu{};
    // A new Menu is not waiting for a key, so raw key reading has to be off to match it.
    wantRawKey(false);
    // Alt+Enter may have changed it since.
    if (!replaying()) preferences.fullScreen = platform::fullScreen();
}

void optionsMenuStep() {
    if (menu.left) return;
    if (menu.waiting) {
        // The Held members are not asked during the wait, which is why stopWaiting resets them.
        waitStep();
        return;
    }
    const bool up = menu.up.acts(inputButton(0, 1)), down = menu.down.acts(inputButton(1, 1));
    const bool left = menu.leftKey.acts(inputButton(2, 1)), right = menu.rightKey.acts(inputButton(3, 1));
    const bool confirm = menu.confirm.pressed(menuConfirmDown());
    // Back comes before the moves, so a direction or confirm in the same step is dropped. On the
    // controls page it goes up one page, on the main page it leaves the menu.
    if (menu.back.pressed(inputEscapeKey())) {
        playMenuTone();
        if (menu.page == OptionsPageControls) menu.page = OptionsPageMain;
        else leave();
        return;
    }
    if (menu.page == OptionsPageMain) mainStep(up, down, left, right, confirm);
    else controlsStep(up, down, left, right, confirm);
}

void drawOptionsMenu(platform::Surface* target) {
    if (!target || !game.optionImage) return;
    // The page changes only with a key press: composed once, copied each
    // frame, as the bare picture was.
    uint64_t key = 1469598103934665603ull;
    auto add = [&](uint64_t v) { key = (key ^ v) * 1099511628211ull; };
    // Hashes the values the drawing functions read. A value that is newly drawn has to be added
    // here, or the kept page would go on showing the old one. waitArmed is absent because it
    // changes nothing on the screen.
    for (int v : {menu.page, menu.cursor, menu.keyCursor, int(menu.waiting), preferences.musicVolume,
                  preferences.effectsVolume, int(preferences.frameCounter), int(preferences.fullScreen)})
        add(uint64_t(v));
    for (const auto& row : preferences.keys)
        for (uint8_t k : row) add(k);
    // The picture counts by its address, so another one elsewhere in memory makes the page be
    // composed again.
    add(reinterpret_cast<uintptr_t>(game.optionImage));
    if (page.stale(key, target, 640, 480)) {
        platform::Surface* composed = page.surface();
        copyPicture(composed, game.optionImage);
        if (menu.page == OptionsPageMain) drawMain(composed);
        else drawControls(composed);
    }
    copyPicture(target, page.surface());
}

int optionsPage() { return menu.page; }
// The range of the answer depends on the page, so it has to be read together with optionsPage.
int optionsCursor() { return menu.page == OptionsPageMain ? menu.cursor : menu.keyCursor; }
bool optionsWaitingForKey() { return menu.waiting; }

bool takeReturnFromOptions() {
    // Reading clears the flag, so one return from the menu is reported once.
    const bool was = returnFromOptions;
    returnFromOptions = false;
    return was;
}

void resetOptionsMenu() {
    // Only the menu's own state goes back: the frame counter, key map and volumes already handed
    // to the game keep their values.
    menu = Menu{};
    page.release();
    returnFromOptions = false;
    preferences = Preferences{};
    preferencesPath = PreferencesFileName;
    preferencesDamaged = false;
}
