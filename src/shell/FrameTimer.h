// Decides on every loop iteration whether a logic step and whether a drawn
// frame are due, and measures the drawn frames per second. It never sleeps
// and never catches up on missed steps; nextDue() tells the loop how long it
// may give the processor away.
#pragma once

#include <cstdint>

#include "platform/surface.h"

class FrameTimer {
public:
    // Starts at once: the three time fields read the clock.
    FrameTimer(uint32_t logicRate, uint32_t drawRate, int32_t overlayX, int32_t overlayY, int32_t showFps);
    // Rates and overlay only; start() reads the clock later. The game's
    // timer exists before the platform, so before any clock.
    struct Unstarted {};
    FrameTimer(Unstarted, uint32_t logicRate, uint32_t drawRate, int32_t overlayX, int32_t overlayY, int32_t showFps);
    virtual ~FrameTimer() = default;

    // Sets the three time fields to the current clock.
    void start();

    int logicDue();
    int drawDue();
    void setDrawRate(uint32_t rate);
    // The clock time at which the first of these falls due: the next logic
    // step, the next drawn frame, the end of the FPS window. Reads no clock.
    uint32_t nextDue() const;
    void drawOverlay(platform::Surface* surface);

    uint32_t fpsWindowStart;
    uint32_t fps;
    uint32_t framesInWindow;
    uint32_t lastDrawTime;
    uint32_t drawInterval;
    uint32_t logicInterval;
    uint32_t lastLogicTime;
    uint32_t drawRate;
    uint32_t logicRate;
    int32_t overlayX, overlayY;
    int32_t showFps;
};

// The game's one timer: 60 steps and 60 frames per second, the FPS text at
// the top-left corner. The game starts it when it starts up.
extern FrameTimer frameTimer;
// Puts frameTimer back to its process-start state (not started).
void resetFrameTimer();

void busyWait(uint32_t milliseconds);
