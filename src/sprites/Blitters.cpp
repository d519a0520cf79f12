/*
 * Draws run-coded sprite frames into 16-bit pixel buffers, at their own size or stretched. Each
 * public function chooses a pixel operation, a pixel layout and an entry bound, and passes them to
 * walkRuns or walkStretch, which clip the frame and call the operation on what remains visible. At
 * own size the operation gets a whole piece of a run, so copying, halving and screening have
 * faster forms for longer pieces; when stretching it gets one pixel at a time. The layout is a
 * template argument, which keeps the choice out of the pixel loops. No state is kept between
 * calls.
 */
#include "sprites/Blitters.h"

#include <algorithm>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include "display/AlphaBlend.h"
#include "display/AlphaRows.h"
#include "display/VectorRow.h"
#include "platform/display.h"
#include "sprites/BlitWalkers.h"
#include "sprites/PixelOps.h"

namespace {

using platform::ScreenHeight;
using platform::ScreenWidth;

// The buffer must hold the full screen, and pitch counts pixels, not bytes.
BlitTarget screen(uint16_t* pixels, int32_t pitch) { return {pixels, pitch, ScreenWidth, ScreenHeight}; }

// The entry bounds differ slightly between members; each keeps its own.
constexpr EntryBound bound639{639, 479};
// A frame at top 479 passes this bound but is turned away by bound639.
constexpr EntryBound bound639x480{639, 480};
// The one screen bound that lets a frame at left 639 through.
constexpr EntryBound bound640{640, 480};

// Averages two rows by adding their halves, each rounded down per channel: 31 and 31 give 15 + 15
// = 30. With n = 7 it does pixel 0 alone, pixels 1 to 4 as one 64-bit word and pixels 5 and 6 as a
// pair.
template <class L>
inline void halfPairs(uint16_t* dst, const uint16_t* src, int32_t n) {
    int32_t i = 0;
    if (n & 1) {
        dst[0] = halfPixel<L>(dst[0], src[0]);
        i = 1;
    }
    // Each channel's lowest bit is cleared before the shift, so no carry
    // crosses a channel or a pixel: two pixels per 32-bit word, and two such
    // words at once where the piece is long enough.
    constexpr uint32_t m = L::halfMask32 >> 1;
    // The mask is shifted along with the pixels, so using it after the shift drops the same bits
    // as clearing each channel's lowest bit beforehand.
    constexpr uint64_t m64 = (uint64_t(m) << 32) | m;
    for (; i + 4 <= n; i += 4) {
        uint64_t d, s;
        std::memcpy(&d, dst + i, 8);
        std::memcpy(&s, src + i, 8);
        const uint64_t r = ((d >> 1) & m64) + ((s >> 1) & m64);
        std::memcpy(dst + i, &r, 8);
    }
    // The count left after the odd pixel is even, so after the groups of four either nothing or
    // exactly one pair remains.
    if (i < n) {
        uint32_t d, s;
        std::memcpy(&d, dst + i, 4);
        std::memcpy(&s, src + i, 4);
        const uint32_t r = ((d >> 1) & m) + ((s >> 1) & m);
        std::memcpy(dst + i, &r, 4);
    }
}

#if defined(VARNAK_VECTOR_ROWS)
template <class L>
inline __m128i half8(__m128i d, __m128i s) {
    // The lowest bit of each channel is cleared, so a lane shift and add
    // equal the word-wide ones.
    const __m128i mask = _mm_set1_epi16(short(L::halfMask));
    return _mm_add_epi16(_mm_srli_epi16(_mm_and_si128(d, mask), 1), _mm_srli_epi16(_mm_and_si128(s, mask), 1));
}

// The screen mix per channel: hi + floor((n - hi) * lo / n), the division
// by 31 or 63 done as an exact multiply for every product that can occur.
template <int N>
inline __m128i screenChannel(__m128i a, __m128i b) {
    // Sorting the two values keeps the product small: lo is at most hi, so it cannot exceed 15 *
    // 16 = 240 for N = 31 or 31 * 32 = 992 for N = 63. For 20 and 10 with N = 31 it is 11 * 10 =
    // 110, the quotient is 3 and the result 23.
    const __m128i hi = _mm_max_epi16(a, b), lo = _mm_min_epi16(a, b);
    const __m128i product = _mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(N), hi), lo);
    // mulhi keeps the product divided by 65536, and 2115 / 65536 is just above 1/31. For 63 the
    // further shift by 1 makes it 2081 / 131072, just above 1/63. The small excess never lifts a
    // quotient to the next whole number within the ranges above.
    const __m128i quotient = N == 31 ? _mm_mulhi_epu16(product, _mm_set1_epi16(2115))
                                     : _mm_srli_epi16(_mm_mulhi_epu16(product, _mm_set1_epi16(2081)), 1);
    return _mm_add_epi16(hi, quotient);
}

template <class L>
inline __m128i screen8(__m128i d, __m128i s) {
    const __m128i five = _mm_set1_epi16(0x1F), greenMax = _mm_set1_epi16(short(L::greenMax));
    const __m128i r = screenChannel<31>(_mm_and_si128(_mm_srli_epi16(d, L::redShift), five),
                                        _mm_and_si128(_mm_srli_epi16(s, L::redShift), five));
    // Green is the channel whose width depends on the layout, so its divisor does too; red and
    // blue have five bits in both.
    const __m128i g = L::is555 ? screenChannel<31>(_mm_and_si128(_mm_srli_epi16(d, 5), greenMax),
                                                   _mm_and_si128(_mm_srli_epi16(s, 5), greenMax))
                               : screenChannel<63>(_mm_and_si128(_mm_srli_epi16(d, 5), greenMax),
                                                   _mm_and_si128(_mm_srli_epi16(s, 5), greenMax));
    const __m128i b = screenChannel<31>(_mm_and_si128(d, five), _mm_and_si128(s, five));
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, L::redShift), _mm_slli_epi16(g, 5)), b);
}
#endif

template <class L>
inline void halfVector(uint16_t* dst, const uint16_t* src, int32_t n) {
#if defined(VARNAK_VECTOR_ROWS)
    // Pieces of fewer than eight pixels go to halfPairs, as does every piece when vector rows are
    // not compiled in.
    if (n >= 8) return vectorRow(dst, src, n, half8<L>);
#endif
    halfPairs<L>(dst, src, n);
}

template <class L>
inline void screenRun(uint16_t* dst, const uint16_t* src, int32_t n) {
#if defined(VARNAK_VECTOR_ROWS)
    if (n >= 8) return vectorRow(dst, src, n, screen8<L>);
    if (n >= 2) return vectorRowShort(dst, src, n, screen8<L>);
#endif
    // With vector rows compiled in, only a single pixel gets this far; without them the loop does
    // the whole run.
    for (int32_t k = 0; k < n; ++k) dst[k] = screenPixel<L>(dst[k], src[k]);
}

// Runs are short (a bullet's rows are a few pixels, a ship's a few dozen):
// fixed-size moves, the last one overlapping, beat a call to memcpy.
inline void copy16Bytes(uint16_t* dst, const uint16_t* src) {
    uint64_t a[2];
    std::memcpy(a, src, 16);
    std::memcpy(dst, a, 16);
}

// n must be at least 1, since the last branch copies a pixel without testing n. Moves may overlap
// here because copying a pixel twice changes nothing; a blend that reads dst would mix the shared
// pixels twice.
inline void copyRun(uint16_t* dst, const uint16_t* src, int32_t n) {
    if (n >= 8) {
        int32_t k = 0;
        for (; k + 8 <= n; k += 8) copy16Bytes(dst + k, src + k);
        // For n = 11 the loop copies pixels 0 to 7 and this move pixels 3 to 10, so it never
        // writes past the end of the run.
        if (k < n) copy16Bytes(dst + n - 8, src + n - 8);
    } else if (n >= 4) {
        // One move from the start and one ending at the last pixel cover every length from 4 to 7:
        // for n = 6 they are pixels 0 to 3 and 2 to 5.
        uint64_t a, b;
        std::memcpy(&a, src, 8);
        std::memcpy(&b, src + n - 4, 8);
        std::memcpy(dst, &a, 8);
        std::memcpy(dst + n - 4, &b, 8);
    } else if (n >= 2) {
        uint32_t a, b;
        std::memcpy(&a, src, 4);
        std::memcpy(&b, src + n - 2, 4);
        std::memcpy(dst, &a, 4);
        std::memcpy(dst + n - 2, &b, 4);
    } else {
        dst[0] = src[0];
    }
}

#if defined(VARNAK_WIDE_ROWS)
// The copy with 32-byte moves, for processors with AVX2.
__attribute__((target("avx2"))) inline void copyRunWide(uint16_t* dst, const uint16_t* src, int32_t n) {
    // The same overlapping tail as in copyRun, in steps of 16: n = 20 copies pixels 0 to 15, then
    // 4 to 19. Shorter runs fall back to copyRun.
    if (n >= 16) {
        int32_t k = 0;
        for (; k + 16 <= n; k += 16)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + k),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + k)));
        if (k < n)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + n - 16),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + n - 16)));
    } else {
        copyRun(dst, src, n);
    }
}

// A separate function because the AVX2 target applies to a whole function: walkRuns is inlined
// into it, and copyRunWide can then be inlined as well. It may be called only on a processor with
// AVX2.
__attribute__((target("avx2"))) void blitCopyWide(int32_t left, int32_t top, const SpriteFrame& f, uint16_t* pixels,
                                                  int32_t pitch) {
    walkRuns(left, top, f, screen(pixels, pitch), bound639, copyRunWide);
}
#endif

template <class L>
void runHalf(int32_t left, int32_t top, const SpriteFrame& f, uint16_t* pixels, int32_t pitch) {
    walkRuns(left, top, f, screen(pixels, pitch), bound639, halfPairs<L>);
}

// Gives the same pixels as runHalf but with the bound that also admits top 479, so the two are not
// interchangeable at the bottom edge.
template <class L>
void runHalfVector(int32_t left, int32_t top, const SpriteFrame& f, uint16_t* pixels, int32_t pitch) {
    walkRuns(left, top, f, screen(pixels, pitch), bound639x480, halfVector<L>);
}

template <class L>
void runScreen(int32_t left, int32_t top, const SpriteFrame& f, uint16_t* pixels, int32_t pitch) {
    walkRuns(left, top, f, screen(pixels, pitch), bound639x480, screenRun<L>);
}

template <class L>
void runTint(int32_t left, int32_t top, const SpriteFrame& f, uint16_t* pixels, int32_t pitch, uint16_t c,
             EntryBound bound) {
    // The result depends on the source pixel and c alone; what was in the target is overwritten
    // without being read.
    walkRuns(left, top, f, screen(pixels, pitch), bound, [c](uint16_t* d, const uint16_t* s, int32_t n) {
        for (int32_t k = 0; k < n; ++k) d[k] = tintPixel<L>(s[k], c);
    });
}

template <class L>
void runAlpha(int32_t left, int32_t top, const SpriteFrame& f, uint16_t* pixels, int32_t pitch, int32_t level) {
    // Only levels 1 to 31 need blending: nothing is drawn at 0 or below, and from 32 on the sprite
    // has full weight, so a plain copy does.
    if (level <= 0) return;
    if (level >= 32) return walkRuns(left, top, f, screen(pixels, pitch), bound639, copyRun);
    walkRuns(left, top, f, screen(pixels, pitch), bound639, [level](uint16_t* d, const uint16_t* s, int32_t n) {
        rowblend::blendPiece<L::is555>(d, s, n, level);
    });
}

// Shared by all the stretched forms; tw and th are the drawn size, and nothing is drawn if either
// is 0 or less. Every source pixel adds tw to a remainder and is drawn once for each full frame
// width in it: a row of 4 pixels drawn 6 wide repeats them 1, 2, 1 and 2 times, and drawn 2 wide
// it keeps the second and the fourth.
template <class Op>
void stretch(int32_t left, int32_t top, const SpriteFrame& f, uint16_t* pixels, int32_t pitch, int32_t tw, int32_t th,
             const EntryBound* bound, Op op) {
    walkStretch(left, top, f, tw, th, screen(pixels, pitch), bound, op);
}

}  // namespace

void blitCopy(int32_t left, int32_t top, const SpriteFrame& f, uint16_t* pixels, int32_t pitch) {
#if defined(VARNAK_WIDE_ROWS)
    // Any answer other than Sse2 leads to AVX2 instructions, so it must mean that the processor
    // has them. Both paths use the same bound and draw the same pixels.
    if (rowWidth() != RowWidth::Sse2) return blitCopyWide(left, top, f, pixels, pitch);
#endif
    walkRuns(left, top, f, screen(pixels, pitch), bound639, copyRun);
}

// For targets of any size. The bound is the target's own size, so a frame starting in the last
// column or row is still drawn, which bound639 prevents on the screen.
void blitCopyInto(int32_t left, int32_t top, const SpriteFrame& f, uint16_t* pixels, int32_t pitch, int32_t width,
                  int32_t height) {
    walkRuns(left, top, f, BlitTarget{pixels, pitch, width, height}, EntryBound{width, height}, copyRun);
}

void blitHalf565(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch) { runHalf<Layout565>(l, t, f, p, pitch); }
void blitHalf555(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch) { runHalf<Layout555>(l, t, f, p, pitch); }
void blitHalfMmx565(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch) {
    runHalfVector<Layout565>(l, t, f, p, pitch);
}
void blitHalfMmx555(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch) {
    runHalfVector<Layout555>(l, t, f, p, pitch);
}
void blitScreen565(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch) { runScreen<Layout565>(l, t, f, p, pitch); }
void blitScreen555(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch) { runScreen<Layout555>(l, t, f, p, pitch); }

void blitFill(int32_t left, int32_t top, const SpriteFrame& f, uint16_t* pixels, int32_t pitch, uint16_t c) {
    // Only the shape of the frame counts: each opaque pixel becomes c and the source colours are
    // ignored.
    walkRuns(left, top, f, screen(pixels, pitch), bound639,
             [c](uint16_t* d, const uint16_t*, int32_t n) { std::fill_n(d, n, c); });
}

void blitTint565(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, uint16_t c) {
    // The bounds of the two layouts differ: a frame at left 639 is let in here but not by
    // blitTint555. Merging the two would change what appears at the right edge.
    runTint<Layout565>(l, t, f, p, pitch, c, bound640);
}
void blitTint555(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, uint16_t c) {
    runTint<Layout555>(l, t, f, p, pitch, c, bound639);
}
void blitAlpha565(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, int32_t level) {
    runAlpha<Layout565>(l, t, f, p, pitch, level);
}
void blitAlpha555(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, int32_t level) {
    runAlpha<Layout555>(l, t, f, p, pitch, level);
}

void stretchCopy(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, int32_t tw, int32_t th) {
    stretch(l, t, f, p, pitch, tw, th, &bound639, [](uint16_t& d, uint16_t s) { d = s; });
}
void stretchHalf565(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, int32_t tw, int32_t th) {
    stretch(l, t, f, p, pitch, tw, th, &bound639, [](uint16_t& d, uint16_t s) { d = halfPixel<Layout565>(d, s); });
}
void stretchHalf555(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, int32_t tw, int32_t th) {
    stretch(l, t, f, p, pitch, tw, th, &bound639, [](uint16_t& d, uint16_t s) { d = halfPixel<Layout555>(d, s); });
}
void stretchScreen565(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, int32_t tw, int32_t th) {
    // With no bound, a frame at left 639 or top 479 is still drawn where it meets the screen. One
    // wholly outside is not rejected early, but the test on each pixel keeps it from writing.
    stretch(l, t, f, p, pitch, tw, th, nullptr, [](uint16_t& d, uint16_t s) { d = screenPixel<Layout565>(d, s); });
}
void stretchScreen555(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, int32_t tw, int32_t th) {
    stretch(l, t, f, p, pitch, tw, th, nullptr, [](uint16_t& d, uint16_t s) { d = screenPixel<Layout555>(d, s); });
}
void stretchFill(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, int32_t tw, int32_t th,
                 uint16_t c) {
    stretch(l, t, f, p, pitch, tw, th, &bound639, [c](uint16_t& d, uint16_t) { d = c; });
}
void stretchTint565(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, int32_t tw, int32_t th,
                    uint16_t c) {
    // Uses bound639, unlike blitTint565, so a stretched tint at left 639 is not drawn.
    stretch(l, t, f, p, pitch, tw, th, &bound639, [c](uint16_t& d, uint16_t s) { d = tintPixel<Layout565>(s, c); });
}
void stretchTint555(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, int32_t tw, int32_t th,
                    uint16_t c) {
    stretch(l, t, f, p, pitch, tw, th, &bound639, [c](uint16_t& d, uint16_t s) { d = tintPixel<Layout555>(s, c); });
}
void stretchAlpha565(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, int32_t tw, int32_t th,
                     int32_t level) {
    // Only the lower end is handled here. There is no switch to a plain copy as in runAlpha, so
    // levels of 32 and above reach alphaPixel as given.
    if (level <= 0) return;
    stretch(l, t, f, p, pitch, tw, th, &bound639,
            [level](uint16_t& d, uint16_t s) { d = alphaPixel<Layout565>(d, s, level); });
}
void stretchAlpha555(int32_t l, int32_t t, const SpriteFrame& f, uint16_t* p, int32_t pitch, int32_t tw, int32_t th,
                     int32_t level) {
    if (level <= 0) return;
    stretch(l, t, f, p, pitch, tw, th, &bound639,
            [level](uint16_t& d, uint16_t s) { d = alphaPixel<Layout555>(d, s, level); });
}

void halfBlendRowPlain(uint16_t* dst, const uint16_t* src, int32_t count, bool is555) {
    // Needed because halfPairs tests only whether the count is odd before its first pixel: a count
    // of -3 would still change dst[0].
    if (count <= 0) return;
    if (is555) halfPairs<Layout555>(dst, src, count);
    else halfPairs<Layout565>(dst, src, count);
}

void halfBlendRowSimd(uint16_t* dst, const uint16_t* src, int32_t count, bool is555) {
    // The same guard as in halfBlendRowPlain, since halfVector passes every count below 8,
    // negative ones included, to halfPairs.
    if (count <= 0) return;
    if (is555) halfVector<Layout555>(dst, src, count);
    else halfVector<Layout565>(dst, src, count);
}
