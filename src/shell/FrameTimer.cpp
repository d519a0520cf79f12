/*
 * Paces the game by comparing the clock with three stored times: the last logic step, the last
 * drawn frame and the start of the FPS window. logicDue and drawDue record as well as answer: a 1
 * moves the stored time to now, so the caller must act on it. nextDue works from the same times
 * and changes none.
 */
#include "shell/FrameTimer.h"

#include <cstdio>

#include "platform/clock.h"

using platform::timeGetTime;

namespace {

FrameTimer gameTimer() { return FrameTimer(FrameTimer::Unstarted{}, 60, 60, 0, 0, 1); }

}  // namespace

FrameTimer frameTimer = gameTimer();

void resetFrameTimer() { frameTimer = gameTimer(); }

FrameTimer::FrameTimer(Unstarted, uint32_t logicRate_, uint32_t drawRate_, int32_t x, int32_t y, int32_t show)
    : fpsWindowStart(0), fps(0), framesInWindow(0), lastDrawTime(0), lastLogicTime(0), drawRate(drawRate_),
      logicRate(logicRate_), overlayX(x), overlayY(y), showFps(show) {
    // Whole milliseconds: 1000 / 60 gives 16, and as the tests ask for more than that, a frame is
    // due after 17. The rate must not be 0.
    drawInterval = 1000 / drawRate;
    logicInterval = 1000 / logicRate;
}

FrameTimer::FrameTimer(uint32_t logicRate_, uint32_t drawRate_, int32_t x, int32_t y, int32_t show)
    : FrameTimer(Unstarted{}, logicRate_, drawRate_, x, y, show) {
    start();
}

void FrameTimer::start() { fpsWindowStart = lastDrawTime = lastLogicTime = timeGetTime(); }

int FrameTimer::logicDue() {
    // Unsigned subtraction survives the clock's wrap: 5 - 0xFFFFFFFB is 10.
    if (timeGetTime() - lastLogicTime > logicInterval) {
        lastLogicTime = timeGetTime();
        return 1;
    }
    return 0;
}

int FrameTimer::drawDue() {
    const uint32_t windowNow = timeGetTime();
    if (windowNow - fpsWindowStart > 1000) {
        // Scaled to the window's real length: 59 frames in 1003 ms give 59000 / 1003 = 58.
        fps = framesInWindow * 1000 / (windowNow - fpsWindowStart);
        fpsWindowStart = timeGetTime();
        framesInWindow = 0;
    }
    if (timeGetTime() - lastDrawTime > drawInterval) {
        ++framesInWindow;
        lastDrawTime = timeGetTime();
        return 1;
    }
    return 0;
}

uint32_t FrameTimer::nextDue() const {
    // Each is due once the clock is past its interval: one millisecond after
    // it. All three lie within a few seconds of each other, so differences
    // from one of them order them across the clock's wrap.
    const uint32_t logic = lastLogicTime + logicInterval + 1;
    uint32_t due = logic;
    // With logic at 3 and t at 0xFFFFFFFE the signed difference is -5, so t counts as earlier
    // although its number is larger.
    for (uint32_t t : {lastDrawTime + drawInterval + 1, fpsWindowStart + 1001})
        if (int32_t(t - logic) < int32_t(due - logic)) due = t;
    return due;
}

void FrameTimer::setDrawRate(uint32_t rate) {
    drawRate = rate;
    drawInterval = 1000 / rate;
}

void FrameTimer::drawOverlay(platform::Surface* surface) {
    if (!showFps || !surface) return;
    auto dc = surface->getDC();
    if (!dc) return;
    char text[32];
    std::snprintf(text, sizeof text, "FPS : %u", fps);
    dc->setBackgroundColour(0x000000);
    dc->setTextColour(0xFFFFFF);
    dc->textOut(overlayX, overlayY, text);
}

void busyWait(uint32_t milliseconds) {
    const uint32_t start = timeGetTime();
    // The sleep takes the bulk of the wait; the loop below spins through whatever remains.
    platform::sleepUntil(start + milliseconds);
    while (timeGetTime() - start < milliseconds) {
    }
}
