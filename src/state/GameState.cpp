#include "state/GameState.h"

#include <cmath>

GameState game;

float directionVx[64][10];
float directionVy[64][10];

void buildDirectionTables() {
    // Degrees to radians with pi taken as 3.141592; the cosine is rounded to
    // a float before the multiplication, the sine product is not.
    const long double degreeFactor = 0.01745328888888889L;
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
    game = GameState{};
}

void requestScene(Scene::Id scene) { game.requestedScene = scene; }
