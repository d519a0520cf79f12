// Decides on every loop iteration whether a logic step and whether a drawn
// frame are due, and measures the drawn frames per second. It never sleeps
// and never catches up on missed steps.
#pragma once

#include <cstdint>

#include "platform/surface.h"

class FrameTimer {
public:
    FrameTimer(uint32_t logicRate, uint32_t drawRate, int32_t overlayX, int32_t overlayY, int32_t showFps);
    virtual ~FrameTimer() = default;

    int logicDue();
    int drawDue();
    void setDrawRate(uint32_t rate);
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

extern FrameTimer frameTimer;

void busyWait(uint32_t milliseconds);
