// The one global record of the game and its companion globals.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/surface.h"

class Settings;
class MusicPlayer;

namespace platform {
class SoundDevice;
}

// Scene numbers, as stored in game.scene: Scene::Title, Scene::Stage, ...
namespace Scene {
enum Id : int32_t {
    Title = 0,
    Options = 1,
    SelectOne = 2,
    SelectTwo = 3,
    Loading = 4,
    Stage = 5,
    Ending = 6,
    Quit = 7,
    // After a game: the initials of a score that made the table.
    NameEntry = 8,
    // The high-score tables, shown by the attract loop.
    HighScores = 9,
};
}  // namespace Scene

struct GameState {
    platform::Joystick* joystick[2] = {nullptr, nullptr};
    // The opened keyboard; only the reset test reads it, to see input closed.
    platform::Keyboard* keyboard = nullptr;
    void* directInput = nullptr;  // non-null once input was opened
    int32_t soundAvailable = 0;
    platform::SoundDevice* directSound = nullptr;
    platform::D3DXContext* d3dxContext = nullptr;
    platform::Surface* workSurface = nullptr;
    platform::Surface* backBuffer = nullptr;
    platform::Surface* primary = nullptr;
    platform::Display* directDraw = nullptr;
    Settings* settings = nullptr;
    int32_t active = 0;
    int32_t joystickCount = 0;
    int32_t softwareSprites = 0;
    int32_t direct3DMode = 0;
    int32_t composeInWorkSurface = 0;
    int32_t paused = 0;
    platform::Surface* titleImage = nullptr;
    platform::Surface* cursorImage = nullptr;
    platform::Surface* optionImage = nullptr;
    platform::Surface* selectImage = nullptr;
    platform::Surface* numberImage = nullptr;
    platform::Surface* loadingImage = nullptr;
    platform::Surface* fadeSurfaceA = nullptr;
    platform::Surface* fadeSurfaceB = nullptr;
    int32_t scene = Scene::Title;
    platform::Surface* clearImage = nullptr;
    int32_t sceneFrame = 0;
    int32_t drawFrame = 0;
    int32_t flashFrames = 0;
    int32_t scriptNextTime = 0;
    int32_t stageTime = 0;
    int32_t scriptHold = 0;
    int32_t debugBannerShown = 0;
    int32_t titlePhase = 0;
    int32_t mosaicIndex = 0;
    int32_t menuCursor = 0;
    int32_t menuRepeatDelay = 0;
    int32_t scrollFar = 0, scrollMid = 0, scrollNear = 0;
    int32_t scrollFront = 0;
    // The scenery: the set of stage pictures shown, the set it fades in
    // over, and how many of the fade's steps have run.
    int32_t scenerySet = 0, sceneryFrom = 0;
    int32_t sceneryFadeStep = 0, sceneryFadeLength = 0;

    // The record's companions, kept with it so that one value sets each at
    // process start and at every reset.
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
    // The scene requestScene asked for, -1 for none.
    int32_t requestedScene = -1;
};

extern GameState game;

// Velocities of the 64 directions at speeds 1 to 10.
extern float directionVx[64][10];
extern float directionVy[64][10];
void buildDirectionTables();

// Puts every field and companion global back to its process-start value.
void resetGameState();

// How a logic step below the shell changes the scene: the shell switches
// once the scene's step has returned, before it counts sceneFrame up, so the
// switch lands on the step that asked, as if made inside it. The next scene
// fades out from the picture on the screen, which the switch keeps in the
// work surface. The last request of a step wins.
void requestScene(Scene::Id scene);
