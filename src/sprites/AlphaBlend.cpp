#include "sprites/AlphaBlend.h"

#include <cstring>

namespace {

// Masks A and B group the channels of a pixel pair so that the products of
// one group never reach the next channel.
struct PairMasks {
    uint32_t a, b;
    uint16_t red, green, blue;
};
constexpr PairMasks masks565{0xF81F07E0, 0x07E0F81F, 0xF800, 0x07E0, 0x001F};
constexpr PairMasks masks555{0x7C1F03E0, 0x03E07C1F, 0x7C00, 0x03E0, 0x001F};

inline uint32_t weighPair(uint32_t x, uint32_t k, const PairMasks& m) {
    return ((((x & m.b) * k) >> 5) & m.b) | ((((x >> 5) & (m.a >> 5)) * k) & m.a);
}

inline uint16_t weighPixel(uint32_t x, uint32_t k, const PairMasks& m) {
    return uint16_t(((((x & m.red) * k) >> 5) & m.red) | ((((x & m.green) * k) >> 5) & m.green) |
                    ((((x & m.blue) * k) >> 5) & m.blue));
}

}  // namespace

void blendRowAlpha(uint16_t* dst, const uint16_t* src, int32_t count, int32_t level, bool is555) {
    if (count <= 0 || level <= 0) return;
    if (level > 32) {
        std::memmove(dst, src, size_t(count) * 2);
        return;
    }
    const PairMasks& m = is555 ? masks555 : masks565;
    const uint32_t l = uint32_t(level), inv = 32 - l;
    int32_t i = 0;
    if (count & 1) {
        dst[0] = uint16_t(weighPixel(src[0], l, m) + weighPixel(dst[0], inv, m));
        i = 1;
    }
    for (; i < count; i += 2) {
        uint32_t d, s;
        std::memcpy(&d, dst + i, 4);
        std::memcpy(&s, src + i, 4);
        const uint32_t r = weighPair(s, l, m) + weighPair(d, inv, m);
        std::memcpy(dst + i, &r, 4);
    }
}
