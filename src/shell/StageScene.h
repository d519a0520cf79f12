// The stage itself: each logic step the clock, the script, the scrolling
// background, the motes and the object step; each drawn frame the
// background layers, the objects, the status panel and the foreground strip.
// Its second drawn frame starts the stage proper: the fade in from the
// loading screen, the stage-start banner and the ships.
#pragma once

#include <cstdint>

#include "platform/surface.h"

void stageScene(int draw);

// The logic step's half: moves the three background layers and makes the
// two motes of this step.
void stepBackground();
// Draws the far, middle and near layers into target.
void drawBackground(platform::Surface* target);
// Moves the foreground strip.
void stepForeground();
// Draws the foreground strip into target.
void drawForeground(platform::Surface* target);
// The status panel with each player's score, lives, bombs and dash gauge.
void drawStatus(platform::Surface* target);
// value in decimal (0 for anything below 1), zeros in front up to digits,
// each digit 14 pixels right of the last; a longer value shows its first
// digits only.
void drawNumber(platform::Surface* target, int32_t x, int32_t y, int32_t value, int32_t digits);

// A panorama of bandCount x 640 pixels folded into bands of bandHeight rows,
// stacked in picture from row firstRow: draws the 640 pixels from offset
// (0 <= offset < bandCount x 640) at screen row y, with the picture's colour
// key when keyed.
void drawBandStrip(platform::Surface* target, platform::Surface* picture, int32_t firstRow, int32_t bandHeight,
                   int32_t bandCount, int32_t offset, int32_t y, bool keyed);

// The dash gauge shows its ready colour from this value on, for both ships:
// the value from which a dash is allowed.
constexpr int32_t GaugeReady = 60;
