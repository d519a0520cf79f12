// Walking and checking run data: rows of (skip, count, count pixels) runs.
#pragma once

#include <cstdint>
#include <string>

#include "sprites/SpriteFrame.h"

// Calls fn(pixel&) for every opaque pixel of the frame's runs. Counters are
// 32-bit, so frames of 65536 words and more are walked whole.
template <class Fn>
void forEachOpaquePixel(SpriteFrame& frame, Fn fn) {
    uint16_t* runs = frame.runs.get();
    if (!runs) return;
    const uint32_t wordCount = frame.wordCount;
    uint32_t i = 0;
    while (i + 1 < wordCount) {
        const uint32_t n = runs[i + 1];
        const uint32_t first = i + 2;
        const uint32_t end = n <= wordCount - first ? first + n : wordCount;
        for (uint32_t k = first; k < end; ++k) fn(runs[k]);
        i = first + n;
    }
}

// Empty when the runs keep the row rule: every run lies inside its row, a
// skip that reaches the width is followed by a count of 0, no pixel lies
// below the last row, and the data end exactly after a whole run. Otherwise
// what is wrong and where (row, word index).
std::string checkRuns(uint32_t width, uint32_t height, const uint16_t* runs, uint32_t wordCount);
