// The millisecond clock: 32 bits, wrapping. Every caller takes differences
// as unsigned 32-bit subtractions.
#pragma once

#include <cstdint>

namespace platform {

uint32_t timeGetTime();

// Gives the processor away until the clock reads `time`: the wake comes
// early in that millisecond, so a caller who looks at timeGetTime then
// sees what it would have seen spinning all along. Returns at once when
// `time` is now or past. The headless clock moves only when told, so
// there it always returns at once and reads nothing.
void sleepUntil(uint32_t time);

}  // namespace platform
