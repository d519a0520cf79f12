/*
 * Blends or dims rows of 16-bit pixels by weighing the colour channels in place, in
 * thirty-seconds. The two dispatching functions look at row length and level, then take the widest
 * vector form that the processor and the length allow. Short rows and levels outside the vector
 * range go to the pair forms, which work on two pixels per 32-bit word. Every path rounds each
 * weighed channel down before adding, so the path taken does not change the pixels. Rows are
 * independent of each other; the one thing kept between calls is the processor's vector width.
 */
#include "display/AlphaBlend.h"

#include <cstring>

#include "display/AlphaRows.h"
#include "display/VectorRow.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

using namespace rowblend;

#if defined(VARNAK_VECTOR_ROWS)
// The same eight-lane arithmetic sixteen lanes wide, where the processor has
// AVX2; chosen once at run time, so the build needs no special flags.
#if defined(__GNUC__) && defined(__x86_64__)
#define VARNAK_AVX2_ROWS 1
// k11 is the level shifted left by 11, so the high half of each 16-bit product is the field times
// level / 32, and the mask then drops the fraction. For example, 565 red 31 at level 16: 0xF800
// becomes 0x7C00, and the mask leaves 0x7800, which is red 15. Green is weighed apart because the
// fraction of red falls on green's bits.
template <bool Is555>
__attribute__((target("avx2"))) inline __m256i weigh16(__m256i x, __m256i k11) {
    const __m256i redBlue = _mm256_set1_epi16(Is555 ? 0x7C1F : short(0xF81F));
    const __m256i green = _mm256_set1_epi16(Is555 ? 0x03E0 : 0x07E0);
    const __m256i rb = _mm256_and_si256(_mm256_mulhi_epu16(_mm256_and_si256(x, redBlue), k11), redBlue);
    const __m256i g = _mm256_and_si256(_mm256_mulhi_epu16(_mm256_and_si256(x, green), k11), green);
    return _mm256_or_si256(rb, g);
}

__attribute__((target("avx2"))) inline __m256i load16(const uint16_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
__attribute__((target("avx2"))) inline void store16(uint16_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// count >= 16; the last sixteen are computed first, as in vectorRow.
template <bool Is555>
__attribute__((target("avx2"))) void blendWide(uint16_t* dst, const uint16_t* src, int32_t count, int32_t level) {
    // Both weights must stay within 1..31: 32 << 11 is 0x10000, which is zero in a 16-bit lane and
    // would turn a full weight into none. The caller keeps level 0 and level 32 away from here.
    const __m256i l = _mm256_set1_epi16(short(level << 11)), inv = _mm256_set1_epi16(short((32 - level) << 11));
    auto op = [&](__m256i d, __m256i s) __attribute__((target("avx2"))) {
        // The plain add cannot carry between channels, since the weights total 32 and both parts
        // are rounded down. White over white at level 16 gives 15 + 15 = 30 in a five-bit channel,
        // never more than 31.
        return _mm256_add_epi16(weigh16<Is555>(s, l), weigh16<Is555>(d, inv));
    };
    // With count 20 the loop writes pixels 0..15 and the tail covers 4..19. Computing the tail
    // after the loop would blend pixels 4..15 a second time.
    const __m256i tail = op(load16(dst + count - 16), load16(src + count - 16));
    for (int32_t i = 0; i + 16 <= count; i += 16) store16(dst + i, op(load16(dst + i), load16(src + i)));
    store16(dst + count - 16, tail);
}

// Needs count >= 16 and level 0..31. The tail is taken from src before the loop because dst may be
// the same row; otherwise the overlapping pixels would be dimmed twice.
template <bool Is555>
__attribute__((target("avx2"))) void scaleWide(uint16_t* dst, const uint16_t* src, int32_t count, int32_t level) {
    const __m256i l = _mm256_set1_epi16(short(level << 11));
    const __m256i tail = weigh16<Is555>(load16(src + count - 16), l);
    for (int32_t i = 0; i + 16 <= count; i += 16) store16(dst + i, weigh16<Is555>(load16(src + i), l));
    store16(dst + count - 16, tail);
}

// Thirty-two lanes where the processor has AVX-512BW: twice the pixels per
// multiply, and the piece's end by a masked load and store.
template <bool Is555>
__attribute__((target("avx512bw"))) inline __m512i weigh32(__m512i x, __m512i k11) {
    const __m512i redBlue = _mm512_set1_epi16(Is555 ? 0x7C1F : short(0xF81F));
    const __m512i green = _mm512_set1_epi16(Is555 ? 0x03E0 : 0x07E0);
    const __m512i rb = _mm512_and_si512(_mm512_mulhi_epu16(_mm512_and_si512(x, redBlue), k11), redBlue);
    const __m512i g = _mm512_and_si512(_mm512_mulhi_epu16(_mm512_and_si512(x, green), k11), green);
    return _mm512_or_si512(rb, g);
}

// Each block of 32 is read before it is written, so dst may be src.
template <bool Is555>
__attribute__((target("avx512bw"))) void blendWidest(uint16_t* dst, const uint16_t* src, int32_t count,
                                                     int32_t level) {
    const __m512i l = _mm512_set1_epi16(short(level << 11)), inv = _mm512_set1_epi16(short((32 - level) << 11));
    auto op = [&](__m512i d, __m512i s) __attribute__((target("avx512bw"))) {
        return _mm512_add_epi16(weigh32<Is555>(s, l), weigh32<Is555>(d, inv));
    };
    int32_t i = 0;
    for (; i + 32 <= count; i += 32) _mm512_storeu_si512(dst + i, op(_mm512_loadu_si512(dst + i), _mm512_loadu_si512(src + i)));
    if (i < count) {
        // Here 1 to 31 pixels remain, so the shift stays within 32 bits. With count 37, i is 32
        // and the mask is 0x1F: five lanes are loaded and stored, and memory beyond the row is not
        // touched.
        const __mmask32 m = (uint32_t(1) << (count - i)) - 1;
        _mm512_mask_storeu_epi16(dst + i, m, op(_mm512_maskz_loadu_epi16(m, dst + i), _mm512_maskz_loadu_epi16(m, src + i)));
    }
}

template <bool Is555>
__attribute__((target("avx512bw"))) void scaleWidest(uint16_t* dst, const uint16_t* src, int32_t count,
                                                     int32_t level) {
    const __m512i l = _mm512_set1_epi16(short(level << 11));
    int32_t i = 0;
    for (; i + 32 <= count; i += 32) _mm512_storeu_si512(dst + i, weigh32<Is555>(_mm512_loadu_si512(src + i), l));
    // A count that is a multiple of 32 leaves nothing over and skips the masked step.
    if (i < count) {
        const __mmask32 m = (uint32_t(1) << (count - i)) - 1;
        _mm512_mask_storeu_epi16(dst + i, m, weigh32<Is555>(_mm512_maskz_loadu_epi16(m, src + i), l));
    }
}

#endif

// Reuses vectorRow, whose operation also receives the destination pixels; scaling ignores them.
// Needs count >= 8.
template <bool Is555>
void scaleVector(uint16_t* dst, const uint16_t* src, int32_t count, int32_t level) {
    const __m128i l = _mm_set1_epi16(short(level << 11));
    vectorRow(dst, src, count, [&](__m128i, __m128i s) { return weigh8<Is555>(s, l); });
}
#endif

}  // namespace

void blendRowAlphaPairs(uint16_t* dst, const uint16_t* src, int32_t count, int32_t level, bool is555) {
    if (count <= 0 || level <= 0) return;
    // Above 32 the inverse weight would wrap round as an unsigned number, so such levels become a
    // plain copy. Level 32 itself can go through the arithmetic: src times 32 / 32 is exact and
    // dst gets weight 0.
    if (level > 32) {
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
    const uint32_t l = level < 0 ? 0 : uint32_t(level);
    // Copying first lets the scaling run in place on dst, so the pair operation needs just its
    // first argument.
    if (dst != src) std::memmove(dst, src, size_t(count) * 2);
    forPairs(
        dst, dst, count, [&](uint32_t d, uint32_t) { return weighPair(d, l, m); },
        [&](uint16_t d, uint16_t) { return weighPixel(d, l, m); });
}

void blendRowAlpha(uint16_t* dst, const uint16_t* src, int32_t count, int32_t level, bool is555) {
#if defined(VARNAK_VECTOR_ROWS)
    // Level 32 is a copy, done by the pair form.
    if (count >= 8 && level > 0 && level < 32) {
#if defined(VARNAK_AVX2_ROWS)
        const RowWidth width = rowWidth();
        if (count >= 32 && width == RowWidth::Avx512) {
            if (is555) blendWidest<true>(dst, src, count, level);
            else blendWidest<false>(dst, src, count, level);
            return;
        }
        // Rows of 16 to 31 pixels come here on AVX-512 processors too, as those also have AVX2.
        if (count >= 16 && width != RowWidth::Sse2) {
            if (is555) blendWide<true>(dst, src, count, level);
            else blendWide<false>(dst, src, count, level);
            return;
        }
#endif
        if (is555) blendPiece<true>(dst, src, count, level);
        else blendPiece<false>(dst, src, count, level);
        return;
    }
#endif
    blendRowAlphaPairs(dst, src, count, level, is555);
}

void scaleRowBrightness(uint16_t* dst, const uint16_t* src, int32_t count, int32_t level, bool is555) {
#if defined(VARNAK_VECTOR_ROWS)
    if (count >= 8 && level < 32) {
        // A negative level is clamped before it is shifted into a weight; weight 0 makes every
        // channel zero, which is black.
        const int32_t l = level < 0 ? 0 : level;
#if defined(VARNAK_AVX2_ROWS)
        const RowWidth width = rowWidth();
        if (count >= 32 && width == RowWidth::Avx512) {
            if (is555) scaleWidest<true>(dst, src, count, l);
            else scaleWidest<false>(dst, src, count, l);
            return;
        }
        if (count >= 16 && width != RowWidth::Sse2) {
            if (is555) scaleWide<true>(dst, src, count, l);
            else scaleWide<false>(dst, src, count, l);
            return;
        }
#endif
        if (is555) scaleVector<true>(dst, src, count, l);
        else scaleVector<false>(dst, src, count, l);
        return;
    }
#endif
    // Reached for rows under 8 pixels, for empty rows and for levels of 32 and up, whose weight
    // does not fit a 16-bit lane.
    scaleRowBrightnessPairs(dst, src, count, level, is555);
}
