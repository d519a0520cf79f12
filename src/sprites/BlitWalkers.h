// The two walkers behind every software blitter. Internal to the sprite
// engine: the run data must have passed checkRuns (the loaders ensure it).
#pragma once

#include <cstddef>
#include <cstdint>

#include "sprites/RunSpans.h"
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

// The walk itself, over the frame's opaque runs in the rows that lie in the
// target. Clip: the frame crosses a side of the target, so each run is cut
// to its columns.
// Always inlined, so that a member compiled for a wider vector set gets its
// run operation inlined too.
template <bool Clip, class RunOp>
[[gnu::always_inline]] inline void walkSpanRows(int32_t left, int32_t top, const SpriteFrame& frame, const RunSpanList& list,
                         const BlitTarget& target, RunOp op) {
    const int32_t firstRow = top < 0 ? -top : 0;
    const int32_t endRow = target.height - top < frame.height ? target.height - top : frame.height;
    const RunSpan* span = list.spans.data() + list.rowStart[size_t(firstRow)];
    const RunSpan* const end = list.spans.data() + list.rowStart[size_t(endRow)];
    const uint16_t* runs = frame.runs.get();
    const ptrdiff_t pitch = target.pitch;
    // Offset of the frame's top-left pixel; it becomes a pointer only with a
    // row inside the target added.
    const ptrdiff_t origin = ptrdiff_t(top) * pitch + left;
    for (; span < end; ++span) {
        const ptrdiff_t at = origin + ptrdiff_t(span->row) * pitch + span->column;
        const uint16_t* src = runs + span->source;
        const int32_t n = span->count;
        if (!Clip) {
            op(target.pixels + at, src, n);
        } else {
            const int32_t x = left + span->column;
            const int32_t cutLeft = x < 0 ? -x : 0;
            const int32_t over = x + n - target.width;
            const int32_t visible = n - cutLeft - (over > 0 ? over : 0);
            if (visible > 0) op(target.pixels + at + cutLeft, src + cutLeft, visible);
        }
    }
}

// Hands each visible piece of each opaque run to op(dst, src, n).
template <class RunOp>
[[gnu::always_inline]] inline void walkRuns(int32_t left, int32_t top, const SpriteFrame& frame, const BlitTarget& target,
                     EntryBound bound, RunOp op) {
    const int32_t width = frame.width, height = frame.height;
    if (left >= bound.maxLeft || top >= bound.maxTop || top >= target.height) return;
    if (left + width <= 0 || top + height <= 0) return;
    if (!frame.runs) return;
    const RunSpanList& list = runSpansOf(frame);
    if (left < 0 || left + width >= target.width) walkSpanRows<true>(left, top, frame, list, target, op);
    else walkSpanRows<false>(left, top, frame, list, target, op);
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
