#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "objects/ObjectHelpers.h"

namespace {

// The pan of a position truncated exactly, however far off the screen.
int32_t exactPan(double x) {
    const double pan = (std::trunc(x) - 320) * 28;
    return pan <= -10000 ? -10000 : pan >= 10000 ? 10000 : int32_t(pan);
}

TEST(SoundPosition, TruncatesTowardZeroAndPansLikeTheExactPosition) {
    const float inf = std::numeric_limits<float>::infinity();
    // Either side of both pan ends, of zero, and far beyond the clamp at
    // +-1e9 up to the ends of the integer range and of the floats.
    const float cases[] = {320.0f, 320.9f, 0.5f,    -0.5f,         -0.99f,         677.9f, 678.0f, -37.9f, -38.0f, 1e9f,
                           -1e9f,  1.5e9f, -1.5e9f, 2147483648.0f, -2147483648.0f, 1e30f,  -1e30f, inf,    -inf};
    for (const float x : cases) EXPECT_EQ(panForX(soundX(x)), exactPan(x)) << "x = " << x;
    EXPECT_EQ(soundX(677.9f), 677);
    EXPECT_EQ(soundX(-0.99f), 0);
    EXPECT_EQ(soundX(-37.9f), -37);
    // A position that is no number pans as x 0.
    EXPECT_EQ(soundX(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
