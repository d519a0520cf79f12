// Waits for the display's next refresh where nothing else does: refreshes
// come at a fixed rate from the first present on, and a present waits for
// the first one after it (a sleep to the nanosecond, then a spin for the
// last millisecond, by which a sleep may overrun).
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace platform::sdl {

class RefreshPacer {
public:
    void waitForRefresh(int rate) {
        const uint64_t frequency = SDL_GetPerformanceFrequency();
        const uint64_t period = frequency / uint64_t(rate > 0 ? rate : 60);
        uint64_t now = SDL_GetPerformanceCounter();
        if (next_ == 0 || period != period_) {
            next_ = now + period;
            period_ = period;
        } else if (now >= next_) {
            // Late: the next refresh after now, never a burst of them.
            next_ += ((now - next_) / period + 1) * period;
        }
        const uint64_t spin = frequency / 1000;
        if (next_ - now > spin)
            std::this_thread::sleep_for(std::chrono::nanoseconds((next_ - now - spin) * 1'000'000'000 / frequency));
        while (SDL_GetPerformanceCounter() < next_) {
        }
    }

private:
    uint64_t next_ = 0;
    uint64_t period_ = 0;
};

}  // namespace platform::sdl
