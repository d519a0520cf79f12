/*
 * Mixes rows of 16-bit pixels, or scales their brightness, with weights counted in 32nds and
 * applied to each channel by itself. The two entry points without Pairs in their names send whole
 * groups of eight pixels through SSE2 where it is compiled in, and leave the rest to the Pairs
 * functions, which can also do a complete row alone. Both routes round every weighted channel down
 * before adding, so a pixel comes out the same whichever route handles it. The special levels are
 * sorted out before any weighing, because the arithmetic holds only for weights 0 to 32.
 */
#include "sprites/AlphaBlend.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Masks A and B group the channels of a pixel pair so that the products of
// one group never reach the next channel.
struct PairMasks {
    uint32_t a, b;
    uint16_t red, green, blue;
};
constexpr PairMasks masks565{0xF81F07E0, 0x07E0F81F, 0xF800, 0x07E0, 0x001F};
constexpr PairMasks masks555{0x7C1F03E0, 0x03E07C1F, 0x7C00, 0x03E0, 0x001F};

// k must be 0 to 32. Group b is multiplied in place and shifted down afterwards; group a reaches
// the top bit of the word, so it is shifted down 5 first or its product would overflow. Green 63
// at k 32 gives 2016, which still fits the 11 bits free for it.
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
    // count must not be negative: an odd negative count would still touch the first pixel.
    int32_t i = 0;
    if (count & 1) {
        dst[0] = one(dst[0], src[0]);
        i = 1;
    }
    for (; i < count; i += 2) {
        uint32_t d, s;
        // memcpy because a pair may start at an address that is not a multiple of 4. Both words
        // are read before the result is written, so dst and src may be the same row.
        std::memcpy(&d, dst + i, 4);
        std::memcpy(&s, src + i, 4);
        const uint32_t r = pair(d, s);
        std::memcpy(dst + i, &r, 4);
    }
}

#if defined(__SSE2__)
// Eight pixels weighted by k/32 per channel, the same floors as weighPair.
template <bool Is555>
inline __m128i weigh8(__m128i x, __m128i k) {
    constexpr int redShift = Is555 ? 10 : 11;
    const __m128i five = _mm_set1_epi16(0x1F);
    const __m128i r = _mm_and_si128(_mm_srli_epi16(x, redShift), five);
    const __m128i g = _mm_and_si128(_mm_srli_epi16(x, 5), _mm_set1_epi16(Is555 ? 0x1F : 0x3F));
    const __m128i b = _mm_and_si128(x, five);
    // The largest product is 63 * 32 = 2016, so the low 16 bits of each lane hold it whole.
    const __m128i wr = _mm_slli_epi16(_mm_srli_epi16(_mm_mullo_epi16(r, k), 5), redShift);
    const __m128i wg = _mm_slli_epi16(_mm_srli_epi16(_mm_mullo_epi16(g, k), 5), 5);
    const __m128i wb = _mm_srli_epi16(_mm_mullo_epi16(b, k), 5);
    return _mm_or_si128(_mm_or_si128(wr, wg), wb);
}

// The whole groups of eight; answers how many pixels were done.
template <bool Is555>
int32_t blendVector(uint16_t* dst, const uint16_t* src, int32_t count, int32_t level) {
    const __m128i l = _mm_set1_epi16(short(level)), inv = _mm_set1_epi16(short(32 - level));
    // Rounds down to a multiple of 8: 21 pixels give 16 here and leave 5 for the caller.
    const int32_t whole = count & ~7;
    for (int32_t i = 0; i < whole; i += 8) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // The weights add up to 32, so the sum of the two floors never exceeds the channel's
        // maximum and nothing carries into the next one. It can fall one short: 31 over 31 at
        // level 12 gives 11 + 19 = 30.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi16(weigh8<Is555>(s, l), weigh8<Is555>(d, inv)));
    }
    return whole;
}

template <bool Is555>
int32_t scaleVector(uint16_t* dst, const uint16_t* src, int32_t count, int32_t level) {
    const __m128i l = _mm_set1_epi16(short(level));
    const int32_t whole = count & ~7;
    for (int32_t i = 0; i < whole; i += 8) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), weigh8<Is555>(s, l));
    }
    return whole;
}
#endif

}  // namespace

void blendRowAlphaPairs(uint16_t* dst, const uint16_t* src, int32_t count, int32_t level, bool is555) {
    if (count <= 0 || level <= 0) return;
    if (level > 32) {
        // Copies the pixels bit for bit, and memmove allows the rows to overlap.
        std::memmove(dst, src, size_t(count) * 2);
        return;
    }
    const PairMasks& m = is555 ? masks555 : masks565;
    const uint32_t l = uint32_t(level), inv = 32 - l;
    forPairs(
        dst, src, count, [&](uint32_t d, uint32_t s) { return weighPair(s, l, m) + weighPair(d, inv, m); },
        [&](uint16_t d, uint16_t s) { return uint16_t(weighPixel(s, l, m) + weighPixel(d, inv, m)); });
}

void scaleRowBrightnessPairs(uint16_t* dst, const uint16_t* src, int32_t count, int32_t level, bool is555) {
    if (count <= 0) return;
    if (level > 32) {
        std::memmove(dst, src, size_t(count) * 2);
        return;
    }
    const PairMasks& m = is555 ? masks555 : masks565;
    // A negative level counts as 0, which makes the row black; it does not leave dst alone as the
    // blend does.
    const uint32_t l = level < 0 ? 0 : uint32_t(level);
    // The row is copied first and then scaled in place, which is why forPairs gets dst as both of
    // its rows and the operations ignore their second argument.
    if (dst != src) std::memmove(dst, src, size_t(count) * 2);
    forPairs(
        dst, dst, count, [&](uint32_t d, uint32_t) { return weighPair(d, l, m); },
        [&](uint16_t d, uint16_t) { return weighPixel(d, l, m); });
}

void blendRowAlpha(uint16_t* dst, const uint16_t* src, int32_t count, int32_t level, bool is555) {
#if defined(__SSE2__)
    // blendVector knows no special levels, so those outside 1 to 32 go to the Pairs function,
    // which leaves dst alone or copies.
    if (count >= 8 && level > 0 && level <= 32) {
        const int32_t whole = is555 ? blendVector<true>(dst, src, count, level) : blendVector<false>(dst, src, count, level);
        blendRowAlphaPairs(dst + whole, src + whole, count - whole, level, is555);
        return;
    }
#endif
    blendRowAlphaPairs(dst, src, count, level, is555);
}

void scaleRowBrightness(uint16_t* dst, const uint16_t* src, int32_t count, int32_t level, bool is555) {
#if defined(__SSE2__)
    if (count >= 8 && level <= 32) {
        // scaleVector does not clamp, so a negative level is raised to 0 here; the Pairs function
        // does the same for the remaining pixels.
        const int32_t l = level < 0 ? 0 : level;
        const int32_t whole = is555 ? scaleVector<true>(dst, src, count, l) : scaleVector<false>(dst, src, count, l);
        scaleRowBrightnessPairs(dst + whole, src + whole, count - whole, level, is555);
        return;
    }
#endif
    scaleRowBrightnessPairs(dst, src, count, level, is555);
}
