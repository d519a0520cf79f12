// The window's clock: the system's monotonic clock in nanoseconds, and
// sleeps to an absolute time on that same clock. A sleep to a time (rather
// than for a while) does not add the lateness of each wake to the next, and
// needs no spin to land on a millisecond: the wake comes at or after the
// time asked, tens of microseconds late when the machine is not overloaded.
#pragma once

#include <cerrno>
#include <cstdint>
#include <ctime>

namespace platform::sdl {

inline int64_t monotonicNanoseconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Returns once the clock reads `when` or later (at once when it already
// does), a signal or not.
inline void sleepUntilNanoseconds(int64_t when) {
    timespec t;
    t.tv_sec = time_t(when / 1'000'000'000);
    t.tv_nsec = long(when % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

}  // namespace platform::sdl
