/*
 * Defines the game's shared globals, fills the velocity tables and puts the globals back to their
 * starting values.
 */
#include "shell/GameState.h"

#include <cmath>

#include "objects/PlayerProfile.h"

GameState game;

int32_t playerCount = 1;
int32_t pauseArmed = 1;
int32_t menuCursorX = 170;
int32_t shipChoice = 0;
int32_t selectDelay = 0;
std::FILE* scriptFile = nullptr;
platform::Surface* selectImages[2] = {nullptr, nullptr};
MusicPlayer* music = nullptr;
std::FILE* logFile = nullptr;
platform::Rect digitRects[10] = {};
platform::Surface* mosaicFrames[16] = {};

float directionVx[64][10];
float directionVy[64][10];

void buildDirectionTables() {
    // Degrees to radians with pi taken as 3.141592; the cosine is rounded to
    // a float before the multiplication, the sine product is not.
    const long double degreeFactor = 0.01745328888888889L;
    // One entry per 5.625 degrees, a full turn in 64. The negated sine makes k = 16 (90 degrees)
    // point to negative y: at speed 3 that is about (0, -3).
    for (int k = 0; k < 64; ++k) {
        const long double angle = (long double)(k * 5.625) * degreeFactor;
        const float c = float(std::cos(double(angle)));
        const long double s = std::sin(angle);
        for (int speed = 1; speed <= 10; ++speed) {
            directionVx[k][speed - 1] = float(speed) * c;
            directionVy[k][speed - 1] = float(-((long double)speed * s));
        }
    }
}

void resetGameState() {
    // The values repeat the initialisers above and must change with them. The file, music and
    // surface pointers are only set to null; nothing is closed or freed through them here.
    game = GameState{};
    playerCount = 1;
    pauseArmed = 1;
    menuCursorX = 170;
    shipChoice = 0;
    selectDelay = 0;
    scriptFile = nullptr;
    deletePlayerProfiles();
    selectImages[0] = selectImages[1] = nullptr;
    music = nullptr;
    logFile = nullptr;
    for (auto& r : digitRects) r = {};
    for (auto& m : mosaicFrames) m = nullptr;
}
