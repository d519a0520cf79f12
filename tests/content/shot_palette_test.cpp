// Enemy shots against the player's: no enemy shot shares a colour with a
// player shot, so a bullet reads as a danger at a glance, and the trails the
// player's missiles leave are at most half as thick as a bullet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Sprites.h"

using namespace content;

namespace {

struct Hue {
    double degrees, saturation;
};

// The mean colour of a frame's opaque pixels, as hue and saturation.
Hue meanHue(const Frame16& f) {
    double r = 0, g = 0, b = 0;
    long n = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (!f.isOpaque(x, y)) continue;
            const uint16_t v = f.pixel(x, y);
            r += (v >> 11 & 31) / 31.0, g += (v >> 5 & 63) / 63.0, b += (v & 31) / 31.0, ++n;
        }
    if (n == 0) return {0, 0};
    r /= double(n), g /= double(n), b /= double(n);
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), c = hi - lo;
    if (c <= 0) return {0, 0};
    double h = hi == r ? std::fmod((g - b) / c + 6, 6) : hi == g ? (b - r) / c + 2 : (r - g) / c + 4;
    return {h * 60, c / hi};
}

double hueDistance(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

const SequenceArt& sequence(const std::vector<SequenceArt>& all, int index) {
    const auto it = std::find_if(all.begin(), all.end(), [&](const SequenceArt& s) { return s.index == index; });
    EXPECT_NE(it, all.end()) << index;
    return *it;
}

// The opaque rows of a frame: how thick what it draws is.
int opaqueRows(const Frame16& f) {
    int rows = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (f.isOpaque(x, y)) {
                ++rows;
                break;
            }
    return rows;
}

}  // namespace

TEST(ShotPalette, NoEnemyShotSharesAColourWithAPlayerShot) {
    const std::vector<SequenceArt> all = allSequences();
    struct Shot {
        const char* what;
        int index;
        std::vector<int> frames;
    };
    const Shot enemy[] = {{"round bullet", 13, {0, 1, 2, 3}}, {"needle", 13, {16, 17, 18, 19}}, {"shell", 13, {9, 10}}};
    const Shot player[] = {{"rapid shot", 2, {0, 1}},    {"charged burst", 3, {0}}, {"homing laser", 14, {0, 8, 16}},
                           {"laser", 17, {0, 1}},        {"spread", 18, {0, 1}}};
    for (const Shot& e : enemy)
        for (int ef : e.frames) {
            const Hue he = meanHue(sequence(all, e.index).frames[size_t(ef)].image);
            ASSERT_GT(he.saturation, 0.4) << e.what << " frame " << ef << " reads as a colour";
            for (const Shot& p : player)
                for (int pf : p.frames) {
                    const Hue hp = meanHue(sequence(all, p.index).frames[size_t(pf)].image);
                    if (hp.saturation < 0.2) continue;  // white-hot: no hue to share
                    EXPECT_GE(hueDistance(he.degrees, hp.degrees), 30)
                        << e.what << " (hue " << he.degrees << ") against the " << p.what << " (hue " << hp.degrees << ")";
                }
        }
}

TEST(ShotPalette, MissileTrailsAndLaserBeamsAreAtMostHalfAsThickAsABullet) {
    const std::vector<SequenceArt> all = allSequences();
    const int bullet = opaqueRows(sequence(all, 13).frames[0].image);
    // Trail streaks lying along the flight (axis 0), young and old, and the
    // homing laser's bolt and the laser beam lying flat.
    for (int f : {0, 16, 32}) EXPECT_LE(2 * opaqueRows(sequence(all, 6).frames[size_t(f)].image), bullet) << "exhaust " << f;
    EXPECT_LE(2 * opaqueRows(sequence(all, 14).frames[0].image), bullet) << "homing laser";
    EXPECT_LE(2 * opaqueRows(sequence(all, 17).frames[0].image), bullet) << "laser beam";
}
