// Waits for the display's next refresh where nothing else does: refreshes
// come at a fixed rate from the first present on, and a present waits for
// the first one after it: a sleep to that time on the monotonic clock,
// asked a little early because a wake comes a little late, and no spin
// (spinning the last millisecond cost a third of the game's processor
// time in a window).
#pragma once

#include <cstdint>

#include "platform/sdl/MonotonicClock.h"

namespace platform::sdl {

class RefreshPacer {
public:
    // About what a wake from a sleep overruns on an idle machine (Linux's
    // default timer slack is 50 us): the present then lands on the refresh
    // on average, a few tens of microseconds either side of it.
    static constexpr int64_t WakeMargin = 100'000;

    void waitForRefresh(int rate) {
        const int64_t period = 1'000'000'000 / (rate > 0 ? rate : 60);
        const int64_t now = monotonicNanoseconds();
        if (next_ == 0 || period != period_) {
            next_ = now + period;
            period_ = period;
        } else if (now >= next_) {
            // Late: the next refresh after now, never a burst of them.
            next_ += ((now - next_) / period + 1) * period;
        }
        sleepUntilNanoseconds(next_ - WakeMargin);
    }

private:
    int64_t next_ = 0;
    int64_t period_ = 0;
};

}  // namespace platform::sdl
