#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/widen_rows.h"

using platform::Channels8;
using platform::PixelLayout;

// The window's rows widened eight pixels at a time are those of the pixel
// by pixel formula: every 16-bit value in both layouts, then seeded random
// rows of every length class (shorter than eight, whole groups, a tail) at
// scales 1, 2 and 3, into the channel orders of the common 32-bit visuals.
TEST(WidenRows, EveryPixelAsUnpackColourWidensIt) {
    const Channels8 orders[] = {{16, 8, 0, 0}, {16, 8, 0, 0xFF000000u}, {0, 8, 16, 0}, {24, 16, 8, 0xFFu}};
    std::vector<uint16_t> all(65536);
    for (uint32_t p = 0; p < 65536; ++p) all[p] = uint16_t(p);
    for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555})
        for (const Channels8& c : orders) {
            std::vector<uint32_t> out(65536);
            platform::widenRow(out.data(), all.data(), 65536, 1, layout, c);
            for (uint32_t p = 0; p < 65536; ++p) {
                uint8_t r, g, b;
                platform::unpackColour(uint16_t(p), layout, r, g, b);
                const uint32_t expected = uint32_t(r) << c.red | uint32_t(g) << c.green | uint32_t(b) << c.blue | c.alpha;
                ASSERT_EQ(out[p], expected) << "pixel " << p;
            }
        }
    std::mt19937 rng(64);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = int(rng() % 70), scale = 1 + int(rng() % 3);
        const PixelLayout layout = rng() % 2 ? PixelLayout::Rgb565 : PixelLayout::Rgb555;
        const Channels8& c = orders[rng() % 4];
        std::vector<uint16_t> in(static_cast<size_t>(n));
        for (uint16_t& p : in) p = uint16_t(rng());
        // One spare pixel past the end shows nothing is written beyond.
        std::vector<uint32_t> out(size_t(n * scale) + 1, 0xDEADBEEF);
        platform::widenRow(out.data(), in.data(), n, scale, layout, c);
        for (int i = 0; i < n * scale; ++i)
            ASSERT_EQ(out[size_t(i)], platform::widenPixel(in[size_t(i / scale)], layout, c)) << "trial " << trial;
        ASSERT_EQ(out.back(), 0xDEADBEEF) << "trial " << trial;
    }
}
