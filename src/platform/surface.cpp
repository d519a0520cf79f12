/*
 * Stores 16-bit pixels and copies, fills and draws on them in software. A blit checks its
 * rectangles and the lock state, then goes row by row through a plain copy, a colour-key scan,
 * prepared opaque spans or nearest-pixel scaling. Locks and device contexts exclude each other
 * through locked_ and dcOut_, and blits are refused while either is held. The prepared spans are
 * tied to generation_ and the colour key, so they are used only while both still match.
 */
#include "platform/surface.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/bitmap.h"
#include "platform/font.h"

namespace platform {

PixelFormat pixelFormatOf(PixelLayout layout) {
    if (layout == PixelLayout::Rgb565) return {0xF800, 0x07E0, 0x001F, 16};
    return {0x7C00, 0x03E0, 0x001F, 16};
}

uint16_t pureGreen(PixelLayout layout) { return layout == PixelLayout::Rgb565 ? 0x07E0 : 0x03E0; }

// The low byte of colorRef is red. Low bits are cut off, not rounded: 0x00FF8040 (red 0x40, green
// 0x80, blue 0xFF) becomes 0x441F in Rgb565 and 0x221F in the other layout.
uint16_t packColour(uint32_t colorRef, PixelLayout layout) {
    const uint32_t r = colorRef & 0xFF, g = (colorRef >> 8) & 0xFF, b = (colorRef >> 16) & 0xFF;
    if (layout == PixelLayout::Rgb565) return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    return uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

// The top bits of each channel are repeated in its low bits, so the full range is reached: 5-bit
// 31 gives 255, 16 gives 132 and 0 stays 0. Packing the result again returns the same pixel.
void unpackColour(uint16_t p, PixelLayout layout, uint8_t& r, uint8_t& g, uint8_t& b) {
    uint32_t r5, g6, b5 = p & 0x1F;
    if (layout == PixelLayout::Rgb565) {
        r5 = p >> 11;
        g6 = (p >> 5) & 0x3F;
        g = uint8_t((g6 << 2) | (g6 >> 4));
    } else {
        r5 = (p >> 10) & 0x1F;
        const uint32_t g5 = (p >> 5) & 0x1F;
        g = uint8_t((g5 << 3) | (g5 >> 2));
    }
    r = uint8_t((r5 << 3) | (r5 >> 2));
    b = uint8_t((b5 << 3) | (b5 >> 2));
}

Surface::Surface(int32_t width, int32_t height, PixelLayout layout, SurfaceKind kind)
    : width_(width), height_(height), layout_(layout), kind_(kind) {
    // A negative or oversized request yields an empty 0 x 0 surface instead of an error. The
    // product is taken in 64 bits so that it cannot overflow before the comparison. Blits on an
    // empty surface then fail in insideSurface.
    if (width_ < 0 || height_ < 0 || int64_t(width_) * height_ > MaxSurfacePixels) width_ = height_ = 0;
    memory_ = std::make_unique<std::vector<uint16_t>>(size_t(width_) * size_t(height_), uint16_t(0));
}

Surface::~Surface() = default;

// Fails without touching out when the surface is already locked or a device context is out. The
// caller writes through the raw pointer unseen, which is why changed() is called here and again in
// unlock.
int Surface::lock(LockedRect& out) {
    if (locked_ || dcOut_) return SurfaceErrLocked;
    locked_ = true;
    changed();
    out.pixels = pixels();
    out.pitch = pitch();
    return SurfaceOk;
}

int Surface::unlock() {
    if (!locked_) return SurfaceErrInvalidParams;
    locked_ = false;
    changed();
    return SurfaceOk;
}

namespace {

// Right and bottom are exclusive, and empty rectangles are refused too. The scaling code in blt
// relies on that, since it divides by the destination's width and height.
bool insideSurface(const Rect& r, const Surface& s) {
    return r.left >= 0 && r.top >= 0 && r.right <= s.width() && r.bottom <= s.height() && r.left < r.right &&
           r.top < r.bottom;
}

bool busy(const Surface& s) { return s.isLocked(); }

}  // namespace

// Eight pixels at a time where the processor has SSE2: groups of only key
// are left alone, the others are stored whole with the kept destination
// pixels merged in.
void copyKeyedRow(uint16_t* dst, const uint16_t* src, int32_t n, uint16_t key) {
    int32_t x = 0;
#if defined(__SSE2__)
    const __m128i k = _mm_set1_epi16(int16_t(key));
    for (; x + 8 <= n; x += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i isKey = _mm_cmpeq_epi16(p, k);
        const int mask = _mm_movemask_epi8(isKey);
        // The mask has two bits per pixel, so 0xFFFF means all eight equal the key and nothing
        // needs storing.
        if (mask == 0xFFFF) continue;
        __m128i out = p;
        if (mask != 0) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
            // Lanes equal to the key take the old destination pixel, the others take the source
            // pixel.
            out = _mm_or_si128(_mm_and_si128(isKey, d), _mm_andnot_si128(isKey, p));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
    }
#endif
    // Finishes the last 0 to 7 pixels, or does the whole row when SSE2 is not available.
    for (; x < n; ++x)
        if (src[x] != key) dst[x] = src[x];
}

// n pixels from src to dst: short spans by a few overlapping moves rather
// than a call.
inline void copySpan(uint16_t* dst, const uint16_t* src, int32_t n) {
    // Copies the first k and the last k pixels, which covers the span when n lies between k and
    // 2k. For n = 13 and k = 8 these are pixels 0-7 and 5-12; the overlap gets the same values
    // twice. Both blocks are loaded before either is stored.
    auto two = [&](auto block) {
        constexpr int32_t k = int32_t(sizeof(block) / 2);
        std::memcpy(&block, src, sizeof block);
        decltype(block) tail;
        std::memcpy(&tail, src + n - k, sizeof tail);
        std::memcpy(dst, &block, sizeof block);
        std::memcpy(dst + n - k, &tail, sizeof tail);
    };
    struct Eight {
        uint64_t a, b;
    };
    // The last branch copies one pixel without a test, so n must be at least 1. Recorded spans are
    // never empty, and copyRow clips only spans that overlap its columns.
    if (n >= 16) std::memcpy(dst, src, size_t(n) * 2);
    else if (n >= 8) two(Eight{});
    else if (n >= 4) two(uint64_t{});
    else if (n >= 2) two(uint32_t{});
    else *dst = *src;
}

// The opaque spans of every row of a keyed surface: copying them leaves the
// key's pixels alone as copyKeyedRow does, without looking at them.
struct Surface::KeyedRuns {
    struct Span {
        int32_t start, end;
    };
    // The surface state these spans were built from; keyedRuns compares both values before reusing
    // them.
    uint64_t generation = 0;
    uint16_t key = 0;
    std::vector<uint32_t> rowStart;  // spans of row y: [rowStart[y], rowStart[y + 1])
    std::vector<Span> spans;

    KeyedRuns(const Surface& s, uint16_t k) : generation(s.generation_), key(k) {
        const int32_t w = s.width(), h = s.height();
        rowStart.reserve(size_t(h) + 1);
        for (int32_t y = 0; y < h; ++y) {
            rowStart.push_back(uint32_t(spans.size()));
            const uint16_t* row = s.pixels() + size_t(y) * size_t(w);
            // With K as the key, a row K K a b K c gives the spans {2, 4} and {5, 6}. Spans are
            // therefore sorted, disjoint and separated by at least one key pixel.
            for (int32_t x = 0; x < w;) {
                while (x < w && row[x] == key) ++x;
                const int32_t begin = x;
                while (x < w && row[x] != key) ++x;
                if (begin < x) spans.push_back({begin, x});
            }
        }
        // One extra entry closes the last row, so rowStart[y + 1] is valid for every row.
        rowStart.push_back(uint32_t(spans.size()));
    }

    // Columns left..right - 1 of row y (whose pixels are `row`) to dst.
    void copyRow(uint16_t* dst, const uint16_t* row, int32_t y, int32_t left, int32_t right) const {
        // A narrow copy (a digit, a small sprite) scans in a few steps.
        if (right - left < 64) {
            copyKeyedRow(dst, row + left, right - left, key);
            return;
        }
        // The spans inside the columns: walked to where a row has few,
        // found by halving where it has many (pictures of many frames side
        // by side, of which a copy takes a few).
        const Span* const rowBegin = spans.data() + rowStart[size_t(y)];
        const Span* const rowEnd = spans.data() + rowStart[size_t(y) + 1];
        const Span *first, *last;
        if (rowEnd - rowBegin <= 16) {
            first = rowBegin;
            while (first < rowEnd && first->end <= left) ++first;
            last = first;
            while (last < rowEnd && last->start < right) ++last;
        } else {
            // Finds the first span that ends after left, then the first that starts at or after
            // right. Both searches need the spans in ascending order, as the constructor leaves
            // them.
            first = std::upper_bound(rowBegin, rowEnd, left, [](int32_t x, const Span& s) { return x < s.end; });
            last = std::lower_bound(first, rowEnd, right, [](const Span& s, int32_t x) { return s.start < x; });
        }
        // Many short spans: a memcpy each would cost more than the scan.
        if ((last - first) * 32 > right - left) {
            // Over 640 columns, 20 spans are still copied one by one (20 * 32 = 640), while 21
            // fall back to the scan.
            copyKeyedRow(dst, row + left, right - left, key);
            return;
        }
        for (const Span* span = first; span < last; ++span) {
            // Only the outer spans can be cut. With left 100, a span {90, 120} copies columns 100
            // to 119 to the start of dst.
            const int32_t a = std::max(span->start, left), b = std::min(span->end, right);
            copySpan(dst + (a - left), row + a, b - a);
        }
    }
};

// The first keyed copy of a given generation only notes it and returns null, so the caller scans;
// a second copy of the unchanged surface builds the spans. A surface redrawn between copies thus
// never pays for spans it would use once. The returned pointer is good until the spans are next
// rebuilt.
const Surface::KeyedRuns* Surface::keyedRuns() {
    if (runs_ && runs_->generation == generation_ && runs_->key == colorKey_) return runs_.get();
    if (keyedCopyGeneration_ != generation_) {
        keyedCopyGeneration_ = generation_;
        return nullptr;
    }
    runs_ = std::make_unique<KeyedRuns>(*this, colorKey_);
    return runs_.get();
}

void Surface::KeyedRows::copy(uint16_t* dst, int32_t y, int32_t left, int32_t right) const {
    const uint16_t* row = surface_.pixels() + size_t(y) * size_t(surface_.width());
    if (runs_) runs_->copyRow(dst, row, y, left, right);
    else copyKeyedRow(dst, row + left, right - left, surface_.colorKey());
}

// Rectangles must lie wholly inside their surfaces; nothing is clipped. Every check that can fail
// comes before the first write, so an error leaves the destination unchanged. A colour fill
// ignores src and takes precedence over the key flag.
int Surface::blt(const Rect* dstRect, Surface* src, const Rect* srcRect, uint32_t flags, uint16_t fillColour) {
    const Rect dst = dstRect ? *dstRect : Rect{0, 0, width_, height_};
    if (!insideSurface(dst, *this)) return SurfaceErrInvalidRect;
    if (busy(*this) || dcOut_) return SurfaceErrLocked;

    uint16_t* const out = pixels();
    if (flags & BltColorFill) {
        for (int32_t y = dst.top; y < dst.bottom; ++y)
            std::fill_n(out + size_t(y) * size_t(width_) + size_t(dst.left), size_t(dst.width()), fillColour);
        return SurfaceOk;
    }
    if (!src) return SurfaceErrInvalidParams;
    const Rect s = srcRect ? *srcRect : Rect{0, 0, src->width(), src->height()};
    if (!insideSurface(s, *src)) return SurfaceErrInvalidRect;
    if (src != this && (busy(*src) || src->dcOut_)) return SurfaceErrLocked;

    // A copy of the source keeps overlapping blits within one surface exact.
    std::vector<uint16_t> scratch;
    const uint16_t* sp = std::as_const(*src).pixels();
    int32_t spw = src->width();
    if (src == this) {
        scratch.assign(out, out + size_t(width_) * size_t(height_));
        sp = scratch.data();
    }
    // The key flag has no effect on a source without a colour key; such a blit copies every pixel.
    const bool keyed = (flags & BltKeySrc) && src->hasColorKey();
    const uint16_t key = src->colorKey();
    const int32_t dw = dst.width(), dh = dst.height(), sw = s.width(), sh = s.height();
    if (dw == sw && dh == sh) {
        // Unscaled: row for row, no division.
        const KeyedRuns* runs = keyed && src != this ? src->keyedRuns() : nullptr;
        for (int32_t y = 0; y < dh; ++y) {
            // srow points at column 0 of the source because copyRow takes surface columns; the
            // other two paths add s.left themselves.
            const uint16_t* srow = sp + size_t(s.top + y) * size_t(spw);
            uint16_t* drow = out + size_t(dst.top + y) * size_t(width_) + size_t(dst.left);
            if (runs) runs->copyRow(drow, srow, s.top + y, s.left, s.right);
            else if (keyed) copyKeyedRow(drow, srow + s.left, dw, key);
            else std::memcpy(drow, srow + s.left, size_t(dw) * 2);
        }
        return SurfaceOk;
    }
    for (int32_t y = 0; y < dh; ++y) {
        // Rounding down keeps sy inside the source: shrinking 100 rows to 50 maps row 49 to 98,
        // and stretching 2 rows to 4 reads 0, 0, 1, 1.
        const int32_t sy = s.top + int32_t(int64_t(y) * sh / dh);
        const uint16_t* srow = sp + size_t(sy) * size_t(spw);
        uint16_t* drow = out + size_t(dst.top + y) * size_t(width_) + size_t(dst.left);
        if (dw == sw) {
            if (keyed) copyKeyedRow(drow, srow + s.left, dw, key);
            else std::memcpy(drow, srow + s.left, size_t(dw) * 2);
            continue;
        }
        for (int32_t x = 0; x < dw; ++x) {
            const uint16_t p = srow[s.left + int32_t(int64_t(x) * sw / dw)];
            // The key is tested on the picked source pixel, with no blending of neighbours, so
            // scaling cannot produce colours that were not in the source.
            if (!keyed || p != key) drow[x] = p;
        }
    }
    return SurfaceOk;
}

// The destination takes the source rectangle's size, so blt always follows its unscaled path. A
// sprite that overhangs an edge is refused whole.
int Surface::bltFast(int32_t x, int32_t y, Surface* src, const Rect* srcRect, uint32_t flags) {
    if (!src) return SurfaceErrInvalidParams;
    const Rect s = srcRect ? *srcRect : Rect{0, 0, src->width(), src->height()};
    const Rect d{x, y, x + s.width(), y + s.height()};
    if (!insideSurface(s, *src) || !insideSurface(d, *this)) return SurfaceErrInvalidRect;
    return blt(&d, src, &s, (flags & BltFastSrcColorKey) ? uint32_t(BltKeySrc) : 0u);
}

// Answers null while the surface is locked or another context is out. The context keeps a pointer
// to this surface, so it must be destroyed first; until then lock and blt report SurfaceErrLocked.
std::unique_ptr<DeviceContext> Surface::getDC() {
    if (locked_ || dcOut_) return nullptr;
    dcOut_ = true;
    changed();
    return std::make_unique<DeviceContext>(this);
}

// Destroying the context is what releases the surface. changed() comes here as well because
// drawing went on after the call in getDC.
DeviceContext::~DeviceContext() {
    surface_->dcOut_ = false;
    surface_->changed();
}

void DeviceContext::setPixel(int32_t x, int32_t y, uint32_t colorRef) {
    Surface& s = *surface_;
    if (x < 0 || y < 0 || x >= s.width() || y >= s.height()) return;
    s.pixels()[size_t(y) * size_t(s.width()) + size_t(x)] = packColour(colorRef, s.layout());
}

void DeviceContext::textOut(int32_t x, int32_t y, const std::string& text) {
    Surface& s = *surface_;
    const uint16_t fg = packColour(textColour_, s.layout());
    const uint16_t bg = packColour(backColour_, s.layout());
    // Each row of 8 bits to its 8 pixels: the text colour where the bit is
    // set, the background where not (a table of the 256 rows' masks).
    static const auto masks = [] {
        // Bit 0 of a font row is the leftmost pixel.
        std::array<std::array<uint16_t, FontCellWidth>, 256> m{};
        for (size_t bits = 0; bits < 256; ++bits)
            for (size_t col = 0; col < size_t(FontCellWidth); ++col) m[bits][col] = (bits >> col) & 1 ? 0xFFFF : 0;
        return m;
    }();
    // Replaces a branch per pixel: bg ^ (ink & mask) is fg where the mask is 0xFFFF and bg where
    // it is 0.
    const uint16_t ink = fg ^ bg;
    // Clips the rows once for the whole text: y = -3 starts at cell row 3. Text entirely above or
    // below the surface leaves top >= bottom, and no row is drawn.
    const int32_t top = std::max(0, -y), bottom = std::min(FontCellHeight, s.height() - y);
    uint16_t* const pixels = s.pixels();
    const size_t width = size_t(s.width());
#if defined(__SSE2__)
    const __m128i inkLanes = _mm_set1_epi16(int16_t(ink)), bgLanes = _mm_set1_epi16(int16_t(bg));
#endif
    for (size_t i = 0; i < text.size(); ++i) {
        const int32_t cx = x + int32_t(i) * FontCellWidth;
        const int32_t left = std::max(0, -cx), right = std::min(FontCellWidth, s.width() - cx);
        if (left >= right) continue;
        const FontCell& cell = fontCell(text[i]);
        for (int32_t row = top; row < bottom; ++row) {
            const auto& m = masks[cell.rows[row]];
            uint16_t* out = pixels + size_t(y + row) * width + size_t(cx);
            if (left == 0 && right == FontCellWidth) {
#if defined(__SSE2__)
                // Writes all the cell's pixels at once, which is allowed only for a cell fully
                // inside the row; a cut cell takes the pixel loop so that it stays within the
                // surface.
                const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m.data()));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                                 _mm_xor_si128(bgLanes, _mm_and_si128(inkLanes, mask)));
#else
                for (size_t col = 0; col < size_t(FontCellWidth); ++col) out[col] = uint16_t(bg ^ (ink & m[col]));
#endif
            } else {
                for (int32_t col = left; col < right; ++col) out[col] = uint16_t(bg ^ (ink & m[size_t(col)]));
            }
        }
    }
}

// Copies from the top left corner of both, unscaled, limited to the smallest of the requested,
// bitmap and surface sizes. A zero or negative size copies nothing.
void DeviceContext::copyBitmap(const Bitmap& bitmap, int32_t width, int32_t height) {
    Surface& s = *surface_;
    const int32_t w = std::min({width, bitmap.width(), s.width()});
    const int32_t h = std::min({height, bitmap.height(), s.height()});
    for (int32_t y = 0; y < h; ++y) {
        uint16_t* row = s.pixels() + size_t(y) * size_t(s.width());
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t rgb = bitmap.rgb(x, y);
            // Bitmap pixels are 0x00RRGGBB; GDI colours are 0x00BBGGRR.
            const uint32_t colorRef = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
            row[x] = packColour(colorRef, s.layout());
        }
    }
}

}  // namespace platform
