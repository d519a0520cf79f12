/*
 * Turns a frame's skip and count words into the flat span list, and rebuilds it when the frame's
 * run pointer, word count or size no longer matches the stored list.
 */
#include "sprites/RunSpans.h"

#include <memory>

namespace {

bool stillMatches(const RunSpanList* list, const SpriteFrame& frame) {
    return list && list->runs == frame.runs.get() && list->wordCount == frame.wordCount &&
           list->width == frame.width && list->height == frame.height;
}

// The decoding rule, once: the same rows and columns the word walker finds.
std::shared_ptr<const RunSpanList> buildSpans(const SpriteFrame& frame) {
    auto list = std::make_shared<RunSpanList>();
    list->runs = frame.runs.get();
    list->wordCount = frame.wordCount;
    list->width = frame.width;
    list->height = frame.height;
    list->rowStart.assign(size_t(frame.height) + 1, 0);
    const uint16_t* runs = frame.runs.get();
    const uint32_t width = frame.width, height = frame.height, wordCount = frame.wordCount;
    uint32_t c = 0, y = 0, i = 0;
    auto endRow = [&] {
        c = 0;
        ++y;
        if (y <= height) list->rowStart[y] = uint32_t(list->spans.size());
    };
    while (runs && i + 1 < wordCount && y < height) {
        c += runs[i];
        const uint32_t n = runs[i + 1];
        i += 2;
        // A skip that reaches the width closes the row, and its run starts the next one at column
        // 0. With width 8, skip 3 and count 5, the span sits at column 3 and the row closes after
        // it.
        if (c >= width) endRow();
        if (n > 0 && y < height) list->spans.push_back({i, uint16_t(y), uint16_t(c), uint16_t(n)});
        c += n;
        i += n;
        if (c >= width) endRow();
    }
    // Rows the words did not reach get the total, so each of them reads as empty.
    for (uint32_t r = y + 1; r <= height; ++r) list->rowStart[r] = uint32_t(list->spans.size());
    return list;
}

}  // namespace

const RunSpanList& runSpansOf(const SpriteFrame& frame) {
    if (!stillMatches(frame.runSpans.get(), frame)) frame.runSpans = buildSpans(frame);
    return *frame.runSpans;
}
