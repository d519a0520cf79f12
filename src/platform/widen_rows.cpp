/*
 * Turns rows of 16-bit pixels into 32-bit ones. widenRow takes blocks of eight pixels through SSE2
 * where that is compiled in, then hands what remains to widenPixel one at a time, both stages
 * sharing the index i. The two ways must give identical values, or the last pixels of a row would
 * differ in colour from the rest.
 */
#include "platform/widen_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

uint32_t widenPixel(uint16_t pixel, PixelLayout layout, const Channels8& c) {
    uint8_t r, g, b;
    unpackColour(pixel, layout, r, g, b);
    return uint32_t(r) << c.red | uint32_t(g) << c.green | uint32_t(b) << c.blue | c.alpha;
}

void widenRow(uint32_t* out, const uint16_t* in, int32_t n, int32_t scale, PixelLayout layout, const Channels8& c) {
    int32_t i = 0;
#if defined(__SSE2__)
    const bool five = layout == PixelLayout::Rgb565;
    const __m128i low5 = _mm_set1_epi16(0x1F), low6 = _mm_set1_epi16(0x3F), zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(int32_t(c.alpha));
    const __m128i redShift = _mm_cvtsi32_si128(c.red), greenShift = _mm_cvtsi32_si128(c.green),
                  blueShift = _mm_cvtsi32_si128(c.blue);
    // A 5-bit channel v widens to v << 3 | v >> 2, a 6-bit one to v << 2 | v >> 4.
    auto widen5 = [](__m128i v) { return _mm_or_si128(_mm_slli_epi16(v, 3), _mm_srli_epi16(v, 2)); };
    // Only whole blocks are taken, so nothing past n is read: with n = 19 the blocks start at 0
    // and 8, and three pixels remain.
    for (; i + 8 <= n && (scale == 1 || scale == 2); i += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        __m128i r, g;
        if (five) {
            // Red fills the top five bits of 565, so the shift needs no mask; in 555 bit 15 lies
            // above red and must be cleared.
            r = widen5(_mm_srli_epi16(p, 11));
            const __m128i g6 = _mm_and_si128(_mm_srli_epi16(p, 5), low6);
            g = _mm_or_si128(_mm_slli_epi16(g6, 2), _mm_srli_epi16(g6, 4));
        } else {
            r = widen5(_mm_and_si128(_mm_srli_epi16(p, 10), low5));
            g = widen5(_mm_and_si128(_mm_srli_epi16(p, 5), low5));
        }
        const __m128i b = widen5(_mm_and_si128(p, low5));
        auto join = [&](__m128i r32, __m128i g32, __m128i b32) {
            return _mm_or_si128(_mm_or_si128(_mm_sll_epi32(r32, redShift), _mm_sll_epi32(g32, greenShift)),
                                _mm_or_si128(_mm_sll_epi32(b32, blueShift), alpha));
        };
        // Interleaving with zero makes each 16-bit lane a 32-bit one: lo gets pixels 0 to 3, hi 4
        // to 7.
        const __m128i lo = join(_mm_unpacklo_epi16(r, zero), _mm_unpacklo_epi16(g, zero), _mm_unpacklo_epi16(b, zero));
        const __m128i hi = join(_mm_unpackhi_epi16(r, zero), _mm_unpackhi_epi16(g, zero), _mm_unpackhi_epi16(b, zero));
        if (scale == 1) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), lo);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), hi);
        } else {
            __m128i* o = reinterpret_cast<__m128i*>(out + 2 * i);
            // Pairing a vector with itself doubles its pixels: p0 p1 p2 p3 becomes p0 p0 p1 p1
            // here and p2 p2 p3 p3 in the next store.
            _mm_storeu_si128(o, _mm_unpacklo_epi32(lo, lo));
            _mm_storeu_si128(o + 1, _mm_unpackhi_epi32(lo, lo));
            _mm_storeu_si128(o + 2, _mm_unpacklo_epi32(hi, hi));
            _mm_storeu_si128(o + 3, _mm_unpackhi_epi32(hi, hi));
        }
    }
#endif
    // Also does the whole row when SSE2 is absent or scale is neither 1 nor 2.
    for (; i < n; ++i) {
        const uint32_t v = widenPixel(in[i], layout, c);
        for (int32_t k = 0; k < scale; ++k) out[size_t(i) * size_t(scale) + size_t(k)] = v;
    }
}

}  // namespace platform
