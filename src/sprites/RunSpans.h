// The opaque runs of a frame as a flat list: where each run lies in the
// frame and where its pixels start in the run data. Walking this list has no
// chain of dependent loads through skip and count words, and transparent runs
// cost nothing. Internal to the sprite engine.
#pragma once

#include <cstdint>
#include <vector>

#include "sprites/SpriteFrame.h"

struct RunSpan {
    uint32_t source;  // word index of the first pixel in the run data
    uint16_t row, column, count;
};

struct RunSpanList {
    // The frame data the list was built from; a frame whose runs or sizes
    // changed gets a new list.
    const uint16_t* runs = nullptr;
    uint32_t wordCount = 0;
    uint16_t width = 0, height = 0;
    std::vector<RunSpan> spans;  // in decoding order, runs of count 0 left out
    std::vector<uint32_t> rowStart;  // height + 1 entries: first span of each row
};

// The frame's list, built from its runs on first use and kept with the
// frame. The runs must have passed checkRuns (the loaders ensure it).
const RunSpanList& runSpansOf(const SpriteFrame& frame);
