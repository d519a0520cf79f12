// The alpha blend of row pieces, inline for the blitters and the row
// functions alike: two pixels per 32-bit word, eight per vector where the
// piece is long enough, with identical results. Not for other code.
#pragma once

#include <cstdint>
#include <cstring>

#include "display/VectorRow.h"

namespace rowblend {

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

// Runs count pixels through op(dstPair, srcPair) -> pair, the odd first
// pixel through one(dst, src) -> pixel.
template <class Pair, class One>
inline void forPairs(uint16_t* dst, const uint16_t* src, int32_t count, Pair pair, One one) {
    int32_t i = 0;
    if (count & 1) {
        dst[0] = one(dst[0], src[0]);
        i = 1;
    }
    for (; i < count; i += 2) {
        uint32_t d, s;
        std::memcpy(&d, dst + i, 4);
        std::memcpy(&s, src + i, 4);
        const uint32_t r = pair(d, s);
        std::memcpy(dst + i, &r, 4);
    }
}

// dst = the alpha blend of src over dst at level 1..31.
template <bool Is555>
inline void blendPiece(uint16_t* dst, const uint16_t* src, int32_t n, int32_t level) {
#if defined(VARNAK_VECTOR_ROWS)
    if (n >= 8) {
        const __m128i l = _mm_set1_epi16(short(level << 11)), inv = _mm_set1_epi16(short((32 - level) << 11));
        vectorRow(dst, src, n, [&](__m128i d, __m128i s) {
            return _mm_add_epi16(weigh8<Is555>(s, l), weigh8<Is555>(d, inv));
        });
        return;
    }
#endif
    const PairMasks& m = Is555 ? masks555 : masks565;
    const uint32_t k = uint32_t(level), inv = 32 - k;
    forPairs(
        dst, src, n, [&](uint32_t d, uint32_t s) { return weighPair(s, k, m) + weighPair(d, inv, m); },
        [&](uint16_t d, uint16_t s) { return uint16_t(weighPixel(s, k, m) + weighPixel(d, inv, m)); });
}

}  // namespace rowblend
