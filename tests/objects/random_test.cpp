/*
 * Pins the generator's sequence from seed 1, its range of 0 to 32767, and the call counter that
 * varnak::resetRand takes back to zero along with the seed.
 */
#include "objects/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, FirstNumbersOfTheSequenceFromSeedOne) {
    varnak::resetRand();
    // Worked by hand from seed 1: 1 * 214013 + 2531011 = 2745024, whose bits
    // 16-30 are 41; the next seed is 2745024 * 214013 + 2531011 mod 2^32.
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int32_t value : expected) EXPECT_EQ(varnak::rand(), value);
    EXPECT_EQ(varnak::randCallCount(), 8u);
}

TEST(Random, ValuesStayIn15BitsAndResetStartsOver) {
    varnak::resetRand();
    int32_t first[1000];
    for (int32_t& v : first) {
        v = varnak::rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
    EXPECT_EQ(varnak::randCallCount(), 1000u);
    varnak::resetRand();
    // The counter has to be read before the replay below, because every varnak::rand call raises
    // it.
    EXPECT_EQ(varnak::randCallCount(), 0u);
    for (int32_t v : first) ASSERT_EQ(varnak::rand(), v);
}

}  // namespace
