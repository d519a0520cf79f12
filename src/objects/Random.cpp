#include "objects/Random.h"

namespace varnak {

namespace {

uint32_t seed = 1;
uint32_t calls = 0;

}  // namespace

int32_t rand() {
    // Unsigned arithmetic wraps modulo 2^32, as the sequence requires.
    seed = seed * 214013u + 2531011u;
    ++calls;
    return int32_t((seed >> 16) & 0x7FFF);
}

void resetRand() {
    seed = 1;
    calls = 0;
}

uint32_t randCallCount() { return calls; }

}  // namespace varnak
