#include "display/ScreenTables.h"

#include <algorithm>

uint16_t screenTable5[32][32];
uint16_t screenTable6[64][64];

namespace {

// The screen mix 1 - (1 - a)(1 - b) on channels of n steps.
template <int N>
void fill(uint16_t (&table)[N + 1][N + 1]) {
    for (int a = 0; a <= N; ++a)
        for (int b = 0; b <= N; ++b) {
            const int hi = std::max(a, b), lo = std::min(a, b);
            table[a][b] = uint16_t(hi + (N - hi) * lo / N);
        }
}

}  // namespace

void buildScreenTables() {
    fill<31>(screenTable5);
    fill<63>(screenTable6);
}
