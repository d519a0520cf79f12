// One iteration's worth of game: at most one logic step and one frame.
#pragma once

#include <cstdint>

void frameTick();

// Logic steps the timer has granted so far (also while paused): the clock of
// scripted runs and traces.
extern uint64_t logicStepCount;
// Stands in for the F5 debug key's game-over banner (tests); null, the
// game's own: the banner of a lost game (raiseGameOverBanner).
extern void (*raiseDebugBanner)();

// A replay being recorded or played, as the frame tick sees it. Recording,
// it is told what a logic step depends on besides the game state: the
// input, the pause, F5's banner and the frames drawn between steps.
// Playing, it answers those instead of the devices and the frame timer.
class StepReplay {
public:
    virtual ~StepReplay() = default;
    virtual bool playing() const = 0;
    // Playing: false while the viewer holds the replay (Escape) or at its
    // end; the timer's step then passes untaken.
    virtual bool stepReady() { return true; }
    // Once per frame tick while playing: the viewer's keys.
    virtual void viewerKeys() {}
    // Before the step's scene call. Recording: paused and the held input
    // are the step's; playing: the replay sets them.
    virtual void beginStep(bool& paused) = 0;
    // After the step's scene call: the game state as the step left it.
    virtual void endStep() = 0;
    // Recording: a frame was drawn, or F5 raised its banner, since the step.
    virtual void frameDrawn() {}
    virtual void debugBannerRaised() {}
    // Playing: what followed the step, in order: draws, with F5's banner
    // before the draw numbered bannerBefore (draws: after the last one; -1:
    // no banner).
    virtual int drawsAfterStep() const { return 0; }
    virtual int bannerBefore() const { return -1; }
};
// Null when no replay is recorded or played.
extern StepReplay* stepReplay;

// logicStepCount 0, no debug-banner hook, no replay, and the stage script
// closed.
void resetFrameTick();
