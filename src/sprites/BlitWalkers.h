// The two walkers behind every software blitter. Internal to the sprite
// engine: the run data must have passed checkRuns (the loaders ensure it).
#pragma once

#include <cstddef>
#include <cstdint>

#include "sprites/SpriteFrame.h"

struct BlitTarget {
    uint16_t* pixels;
    int32_t pitch;  // in pixels
    int32_t width, height;
};

// Draw nothing when left >= maxLeft or top >= maxTop.
struct EntryBound {
    int32_t maxLeft, maxTop;
};

// The walk itself. Clip: the frame crosses a side of the target, so each
// run is cut to its columns. Inside: all rows of the frame lie in the
// target, so no row needs testing (checked runs end by the last row).
template <bool Clip, bool Inside, class RunOp>
inline void walkRunRows(int32_t left, int32_t top, const SpriteFrame& frame, const BlitTarget& target, RunOp op) {
    const int32_t width = frame.width;
    const uint16_t* runs = frame.runs.get();
    const uint32_t wordCount = frame.wordCount;
    const ptrdiff_t pitch = target.pitch;
    const int32_t height = target.height;
    int32_t c = 0, y = top;  // top < height: the entry bounds see to it
    uint32_t i = 0;
    // Offset of the frame's column 0 in row y; it becomes a pointer only for
    // rows inside the target.
    ptrdiff_t row = ptrdiff_t(top) * pitch + left;
    while (i + 1 < wordCount) {
        c += runs[i];
        const int32_t n = runs[i + 1];
        i += 2;
        if (c >= width) {
            c = 0;
            row += pitch;
            if (!Inside && ++y >= height) return;
        }
        if (n == 0) continue;
        if (Inside || y >= 0) {
            const uint16_t* src = runs + i;
            if (!Clip) {
                op(target.pixels + row + c, src, n);
            } else {
                const int32_t x = left + c;
                const int32_t cutLeft = x < 0 ? -x : 0;
                const int32_t over = x + n - target.width;
                const int32_t visible = n - cutLeft - (over > 0 ? over : 0);
                if (visible > 0) op(target.pixels + row + c + cutLeft, src + cutLeft, visible);
            }
        }
        c += n;
        i += uint32_t(n);
        if (c >= width) {
            c = 0;
            row += pitch;
            if (!Inside && ++y >= height) return;
        }
    }
}

// Hands each visible piece of each opaque run to op(dst, src, n).
template <class RunOp>
inline void walkRuns(int32_t left, int32_t top, const SpriteFrame& frame, const BlitTarget& target,
                     EntryBound bound, RunOp op) {
    const int32_t width = frame.width, height = frame.height;
    if (left >= bound.maxLeft || top >= bound.maxTop || top >= target.height) return;
    if (left + width <= 0 || top + height <= 0) return;
    if (!frame.runs) return;
    const bool clip = left < 0 || left + width >= target.width;
    const bool inside = top >= 0 && top + height <= target.height;
    if (clip) {
        if (inside) walkRunRows<true, true>(left, top, frame, target, op);
        else walkRunRows<true, false>(left, top, frame, target, op);
    } else {
        if (inside) walkRunRows<false, true>(left, top, frame, target, op);
        else walkRunRows<false, false>(left, top, frame, target, op);
    }
}

// Nearest-neighbour scaling with integer accumulators: applies op(d&, s) to
// each destination pixel that a source pixel covers. bounded selects the
// entry bounds and the wholly-outside test; without them only the per-pixel
// clipping applies.
template <class PixelOp>
inline void walkStretch(int32_t left, int32_t top, const SpriteFrame& frame, int32_t targetWidth,
                        int32_t targetHeight, const BlitTarget& target, const EntryBound* bound, PixelOp op) {
    if (targetWidth <= 0 || targetHeight <= 0) return;
    if (bound && (left >= bound->maxLeft || top >= bound->maxTop || left + targetWidth <= 0 ||
                  top + targetHeight <= 0))
        return;
    const int64_t width = frame.width, height = frame.height;
    const uint16_t* runs = frame.runs.get();
    if (!runs || width == 0 || height == 0) return;
    const uint32_t wordCount = frame.wordCount;

    int64_t av = 0;
    int32_t r = top;
    uint32_t s = 0;
    for (int64_t j = 0; j < height && s < wordCount && r < target.height; ++j) {
        av += targetHeight;
        while (av >= height) {
            if (r >= 0 && r < target.height) {
                uint16_t* row = target.pixels + ptrdiff_t(r) * target.pitch;
                int64_t ah = 0, sc = 0;
                int32_t x = left;
                uint32_t k = s;
                while (k + 1 < wordCount) {
                    const uint32_t skip = runs[k], n = runs[k + 1];
                    ah += int64_t(skip) * targetWidth;
                    x += int32_t(ah / width);
                    ah %= width;
                    const uint16_t* px = runs + k + 2;
                    for (uint32_t p = 0; p < n; ++p) {
                        ah += targetWidth;
                        while (ah >= width) {
                            if (x >= 0 && x < target.width) op(row[x], px[p]);
                            ah -= width;
                            ++x;
                        }
                    }
                    k += 2 + n;
                    sc += skip + n;
                    if (sc >= width) break;
                }
            }
            ++r;
            av -= height;
        }
        // Past the runs of source row j.
        int64_t sc = 0;
        while (s + 1 < wordCount && sc < width) {
            sc += int64_t(runs[s]) + runs[s + 1];
            s += 2 + uint32_t(runs[s + 1]);
        }
    }
}
