// Row pieces eight pixels at a time with SSE2, for the blends whose vector
// form gives exactly the plain results. For the row functions here and the
// sprite blitters only.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define VARNAK_VECTOR_ROWS 1

inline __m128i loadPixels(const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void storePixels(uint16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// dst[i] = op8(dst, src) over n >= 8 pixels. The last eight are computed
// from the untouched pixels first and stored last, so a piece of any length
// needs no scalar tail and dst may be src.
template <class Op8>
inline void vectorRow(uint16_t* dst, const uint16_t* src, int32_t n, Op8 op8) {
    const __m128i tail = op8(loadPixels(dst + n - 8), loadPixels(src + n - 8));
    for (int32_t i = 0; i + 8 <= n; i += 8) storePixels(dst + i, op8(loadPixels(dst + i), loadPixels(src + i)));
    storePixels(dst + n - 8, tail);
}

// The same for a short piece of 2 <= n < 8 pixels: its first and last
// halves (four or two pixels each, overlapping where n is not a multiple)
// share one vector, both read before either is stored.
template <class Op8>
inline void vectorRowShort(uint16_t* dst, const uint16_t* src, int32_t n, Op8 op8) {
    if (n >= 4) {
        auto load = [n](const uint16_t* p) {
            return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + n - 4)));
        };
        const __m128i r = op8(load(dst), load(src));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), r);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + n - 4), _mm_unpackhi_epi64(r, r));
    } else {
        auto load = [n](const uint16_t* p) {
            uint32_t a, b;
            std::memcpy(&a, p, 4);
            std::memcpy(&b, p + n - 2, 4);
            return _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(a)), _mm_cvtsi32_si128(int(b)));
        };
        const __m128i r = op8(load(dst), load(src));
        const uint32_t a = uint32_t(_mm_cvtsi128_si32(r)), b = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(r, 4)));
        std::memcpy(dst, &a, 4);
        std::memcpy(dst + n - 2, &b, 4);
    }
}

// Each channel of eight pixels times k / 32, rounded down, for k in 0..31.
// Multiplied by k << 11, a channel field keeps its place in the high half
// with its fraction in the bits below. Red and blue go together: blue's
// rounded-down result fits below red's fraction, which starts above bit 4.
template <bool Is555>
inline __m128i weigh8(__m128i x, __m128i k11) {
    const __m128i redBlue = _mm_set1_epi16(Is555 ? 0x7C1F : short(0xF81F));
    const __m128i green = _mm_set1_epi16(Is555 ? 0x03E0 : 0x07E0);
    const __m128i rb = _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(x, redBlue), k11), redBlue);
    const __m128i g = _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(x, green), k11), green);
    return _mm_or_si128(rb, g);
}

#if defined(__GNUC__) && defined(__x86_64__)
// The widest vector form the processor has, asked once; the wider forms are
// compiled per function, so the build needs no special flags.
#define VARNAK_WIDE_ROWS 1
enum class RowWidth { Sse2, Avx2, Avx512 };
inline RowWidth rowWidth() {
    static const RowWidth width = __builtin_cpu_supports("avx512bw") ? RowWidth::Avx512
                                  : __builtin_cpu_supports("avx2")   ? RowWidth::Avx2
                                                                     : RowWidth::Sse2;
    return width;
}
#endif
#endif
