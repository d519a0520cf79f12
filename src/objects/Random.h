// The game's one random generator. Every random choice of the game draws
// from it, in a fixed order, so a run replays exactly from the same input.
#pragma once

#include <cstdint>

namespace varnak {

// The next number, 0 to 32767, of the classic linear-congruential sequence
// that starts from seed 1.
int32_t rand();
// Back to seed 1 with no calls counted, for the game's one reset.
void resetRand();
// How many numbers have been drawn since the start (or the last reset).
uint32_t randCallCount();

}  // namespace varnak
