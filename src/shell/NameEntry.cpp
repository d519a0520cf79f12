/*
 * Lets the players of a finished game enter initials and stores their scores. On frame 0
 * findEntrants ranks the final scores on a copy of the table; each logic step then feeds the
 * controls to both entrants through entrantStep, until they are done or the time runs out. The
 * initials stay up for ShowEnteredSteps, then finish inserts the scores into the real table, saves
 * it and asks for the title. Drawing only reads the entrants and the timer, which the logic steps
 * change.
 */
#include "shell/NameEntry.h"

#include <algorithm>
#include <string>

#include "audio_input/Input.h"
#include "display/Transitions.h"
#include "objects/PlayerProfile.h"
#include "shell/SceneFlow.h"
#include "shell/ScoreBoard.h"
#include "shell/ScreenText.h"
#include "state/GameState.h"

namespace {

// Controls as inputBits gives them; Enter and Space (player 1's confirm
// besides its buttons) as one more bit of its own.
constexpr uint16_t BitUp = 0x0001, BitDown = 0x0002, BitLeft = 0x0004, BitRight = 0x0008;
constexpr uint16_t BitFire = 0x0010, BitDash = 0x0020, BitStart = 0x1000, BitEnter = 0x8000;
constexpr int32_t FirstRepeat = 15, NextRepeat = 6;

// One player's entry. slot is the letter being chosen, 0 to 2; an entrant with active false is
// neither stepped, drawn nor stored.
struct Entrant {
    bool active = false;
    int32_t player = 1;
    int32_t score = 0;
    int32_t ship = 0;
    int32_t rank = -1;
    std::string initials = "AAA";
    int32_t slot = 0;  // 3 once the entry is done
    uint16_t lastBits = 0;
    // Controls held since before the entry (fire, a direction from the
    // game) count for nothing until they are let go.
    uint16_t heldFromBefore = 0;
    // Steps until a held direction turns the letter again.
    int32_t repeat = 0;
};

Entrant entrants[2];
int32_t stepsLeft = 0;
// Once every entry is done the initials stay on the screen this long.
constexpr int32_t ShowEnteredSteps = 45;
int32_t shownEntered = 0;

size_t tableOfGame() { return game.playerCount == 2 ? 1 : 0; }

uint16_t controlsOf(const Entrant& e) {
    uint16_t bits = inputBits(e.player, 0xFFFF);
    if (e.player == 1 && inputButton(12, 1)) bits |= BitEnter;
    return bits;
}

// Who made the table, and where: the better score takes its place first.
void findEntrants() {
    const int32_t players = std::clamp(game.playerCount, 0, 2);
    for (Entrant& e : entrants) e = Entrant{};
    // A copy on purpose: the scores get their ranks here while the real table stays as it is until
    // finish.
    HighScoreTable table = scoreBoard.scores.tables[tableOfGame()];
    int order[2] = {0, 1};
    // Equal scores keep player 1 first. The order matters because the first insertion can change
    // the rank the second one gets.
    if (players == 2 && playerFinalScore(1).score > playerFinalScore(0).score) std::swap(order[0], order[1]);
    for (int k = 0; k < players; ++k) {
        const int i = order[k];
        const FinalScore f = playerFinalScore(i);
        if (!f.played) continue;
        Entrant& e = entrants[i];
        e.player = i + 1;
        e.score = f.score;
        e.ship = f.character;
        e.rank = insertHighScore(table, {f.score, f.character, "", ""});
        e.active = e.rank >= 0;
    }
    for (Entrant& e : entrants) e.lastBits = e.heldFromBefore = e.active ? controlsOf(e) : 0;
}

void turnLetter(Entrant& e, int delta) {
    const int n = int(InitialCharacters.size());
    const size_t at = InitialCharacters.find(e.initials[size_t(e.slot)]);
    const int now = at == std::string_view::npos ? 0 : int(at);
    // n is added before the modulo because % keeps the sign in C++: turning back from index 0
    // gives (0 - 1 + n) % n, the last character. A letter that is not in the set was counted as
    // index 0 above.
    e.initials[size_t(e.slot)] = InitialCharacters[size_t((now + delta + n) % n)];
    playMenuTone();
}

void entrantStep(Entrant& e) {
    if (!e.active || e.slot >= 3) return;
    const uint16_t now = controlsOf(e);
    // A control drops out of this mask on the first step it is up and does not come back during
    // the entry, so from then on it counts normally.
    e.heldFromBefore &= now;
    const uint16_t bits = now & ~e.heldFromBefore;
    // Only the controls that went down in this step. lastBits is overwritten on the next line, so
    // it has to be read first.
    const uint16_t pressed = bits & ~e.lastBits;
    e.lastBits = bits;
    // Up wins when both directions are held.
    const int delta = (bits & BitUp) ? 1 : (bits & BitDown) ? -1 : 0;
    if (pressed & (BitUp | BitDown)) {
        turnLetter(e, delta);
        // The press itself turns the letter at once; held, it turns again 15 steps later and then
        // every 6 steps.
        e.repeat = FirstRepeat;
    } else if (delta != 0 && --e.repeat <= 0) {
        turnLetter(e, delta);
        e.repeat = NextRepeat;
    }
    // The letter is turned before it is taken, so both in one step take the new letter. Once slot
    // is 3 entrantStep returns early, so a finished entry cannot be reopened.
    if (pressed & (BitFire | BitStart | BitEnter | BitRight)) {
        ++e.slot;
        playMenuTone();
    } else if ((pressed & (BitDash | BitLeft)) && e.slot > 0) {
        --e.slot;
        playMenuTone();
    }
}

void finish() {
    HighScoreTable& table = scoreBoard.scores.tables[tableOfGame()];
    const std::string date = todaysDate();
    int order[2] = {0, 1};
    // The same better-first order as in findEntrants, ties to player 1, so the second insertion
    // meets the table it was ranked against.
    if (entrants[1].score > entrants[0].score) std::swap(order[0], order[1]);
    for (int i : order) {
        const Entrant& e = entrants[i];
        if (e.active) insertHighScore(table, {e.score, e.ship, date, e.initials});
    }
    saveScoreBoard();
    requestScene(Scene::Title);
}

const char* placeName(int32_t rank) {
    static const char* names[] = {"1ST", "2ND", "3RD", "4TH", "5TH", "6TH", "7TH", "8TH", "9TH", "10TH"};
    // The range check keeps a rank of -1, or one past the names, from indexing outside the array.
    return rank >= 0 && rank < 10 ? names[rank] : "";
}

void drawEntrant(const Entrant& e, int32_t centre) {
    platform::Surface* s = game.backBuffer;
    drawScreenTextCentred(s, centre, 150, "PLAYER " + std::to_string(e.player), ScreenColour::Cyan, 2);
    char score[16];
    std::snprintf(score, sizeof score, "%010d", e.score);
    drawScreenTextCentred(s, centre, 190, score, ScreenColour::White, 2);
    drawScreenTextCentred(s, centre, 226, std::string(placeName(e.rank)) + " PLACE", ScreenColour::Yellow, 1);
    // The three letters, the one being chosen lit and underlined.
    for (int32_t i = 0; i < 3; ++i) {
        // Three cells of 48 pixels, 144 in all, centred: around 320 they start at 248, 296 and
        // 344.
        const int32_t x = centre - 72 + i * 48;
        const bool current = i == e.slot;
        const uint16_t colour = e.slot >= 3 ? ScreenColour::Yellow : current ? ScreenColour::White : ScreenColour::Grey;
        drawScreenText(s, x + 4, 260, std::string(1, e.initials[size_t(i)]), colour, 4);
        if (current) drawScreenText(s, x + 4, 300, "-", ScreenColour::Orange, 4);
    }
    if (e.slot >= 3) drawScreenTextCentred(s, centre, 340, "ENTERED", ScreenColour::Yellow, 2);
}

void drawEntry() {
    platform::Surface* s = game.backBuffer;
    // The darkened title, made once at the entry.
    if (game.fadeSurfaceB) copyPicture(s, game.fadeSurfaceB);
    else s->colorFill(nullptr, 0);
    drawScreenTextCentred(s, 320, 40, "NEW HIGH SCORE", ScreenColour::Yellow, 4);
    drawScreenTextCentred(s, 320, 104, game.playerCount == 2 ? "TWO-PLAYER TABLE" : "ONE-PLAYER TABLE", ScreenColour::White,
                    1);
    // Two entries get half the screen each, around 160 and 480; a single one stands in the middle.
    const bool both = entrants[0].active && entrants[1].active;
    for (const Entrant& e : entrants)
        if (e.active) drawEntrant(e, both ? (e.player == 1 ? 160 : 480) : 320);
    drawScreenTextCentred(s, 320, 392, "UP/DOWN: LETTER   FIRE, START OR ENTER: NEXT   DASH: BACK", ScreenColour::White, 1);
    // Rounded up to whole seconds: 1800 steps show 30, 61 steps show 2, and 1 step still shows 1.
    drawScreenTextCentred(s, 320, 420, "TIME " + std::to_string((stepsLeft + 59) / 60), ScreenColour::Orange, 2);
}

}  // namespace

void nameEntryScene(int draw) {
    if (draw) {
        drawEntry();
        return;
    }
    if (game.sceneFrame == 0) {
        findEntrants();
        if (game.fadeSurfaceB) {
            if (game.titleImage) scaleBrightness(game.titleImage, game.fadeSurfaceB, 3);
            else game.fadeSurfaceB->colorFill(nullptr, 0);
        }
        stepsLeft = NameEntrySteps;
        shownEntered = 0;
        if (!entrants[0].active && !entrants[1].active) {
            // No score made the table: on to the title, which fades out the
            // picture the game ended on.
            enterScene(Scene::Title, false);
            return;
        }
    }
    for (Entrant& e : entrants) entrantStep(e);
    const bool done = std::all_of(std::begin(entrants), std::end(entrants),
                                  [](const Entrant& e) { return !e.active || e.slot >= 3; });
    // The short circuit leaves the timer alone once done is true.
    if (!done && --stepsLeft > 0) return;
    // Time is up: the initials stand as they are.
    for (Entrant& e : entrants) e.slot = 3;
    if (++shownEntered >= ShowEnteredSteps) finish();
}
