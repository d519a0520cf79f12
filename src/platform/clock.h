// The millisecond clock: 32 bits, wrapping. Every caller takes differences
// as unsigned 32-bit subtractions.
#pragma once

#include <cstdint>

namespace platform {

uint32_t timeGetTime();

}  // namespace platform
