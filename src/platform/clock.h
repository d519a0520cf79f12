// The millisecond clock: 32 bits, wrapping. Every caller takes differences
// as unsigned 32-bit subtractions.
#pragma once

#include <cstdint>

namespace platform {

uint32_t timeGetTime();

// Gives the processor away until shortly before the clock reads `time`, so
// that a caller who then spins on timeGetTime sees that millisecond begin
// as it would have spinning all along. Returns at once when `time` is less
// than 2 ms away (or past). The headless clock moves only when told, so
// there it always returns at once and reads nothing.
void sleepUntil(uint32_t time);

}  // namespace platform
