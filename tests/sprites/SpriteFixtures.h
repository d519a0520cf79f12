// Small sprites built in the tests: pixel grids, their run encoding, the
// bytes of sprite image files, and frames made straight from a grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sprites/SpriteFrame.h"

// A grid cell of Clear is transparent; anything else is a 16-bit pixel.
constexpr uint32_t Clear = 0x10000;

struct Grid {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> cells;  // row by row
    uint32_t at(int32_t x, int32_t y) const { return cells[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t& at(int32_t x, int32_t y) { return cells[size_t(y) * size_t(width) + size_t(x)]; }
};

inline Grid makeGrid(int32_t width, int32_t height, uint32_t fill = Clear) {
    return Grid{width, height, std::vector<uint32_t>(size_t(width) * size_t(height), fill)};
}

// A patterned sprite: opaque cells with distinct values, transparent holes.
inline Grid patternGrid(int32_t width, int32_t height, uint32_t seed = 1) {
    Grid g = makeGrid(width, height);
    uint32_t s = seed;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            s = s * 214013 + 2531011;
            const uint32_t r = (s >> 16) & 0x7FFF;
            g.at(x, y) = (r % 4 == 0) ? Clear : ((r * 7919u) & 0xFFFF);
        }
    return g;
}

// Runs as an encoder writes them: opaque runs never cross the row end, a
// row's trailing transparency is a (skip, 0) run, a blank row is (width, 0).
inline std::vector<uint16_t> encodeRuns(const Grid& g) {
    std::vector<uint16_t> runs;
    for (int32_t y = 0; y < g.height; ++y) {
        int32_t x = 0;
        while (x < g.width) {
            int32_t skip = 0;
            while (x + skip < g.width && g.at(x + skip, y) == Clear) ++skip;
            int32_t n = 0;
            while (x + skip + n < g.width && g.at(x + skip + n, y) != Clear) ++n;
            runs.push_back(uint16_t(skip));
            runs.push_back(uint16_t(n));
            for (int32_t k = 0; k < n; ++k) runs.push_back(uint16_t(g.at(x + skip + k, y)));
            x += skip + n;
        }
    }
    return runs;
}

struct FileFrame {
    uint16_t header = 0, width = 0, height = 0;
    std::vector<uint16_t> runs;
    // When set, written instead of runs.size() (for broken files).
    int64_t claimedWords = -1;
};

inline FileFrame fileFrame(const Grid& g, uint16_t header = 0) {
    return FileFrame{header, uint16_t(g.width), uint16_t(g.height), encodeRuns(g)};
}

inline void put16(std::string& out, uint32_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}

inline std::string spriteFileBytes(const std::vector<FileFrame>& frames, int64_t frameCount = -1) {
    std::string out("QXSpriteVer1.0", 14);
    out.push_back('\0');
    put16(out, uint32_t(frameCount < 0 ? int64_t(frames.size()) : frameCount));
    for (const FileFrame& f : frames) {
        put16(out, f.header);
        put16(out, f.width);
        put16(out, f.height);
        const uint32_t words = uint32_t(f.claimedWords < 0 ? int64_t(f.runs.size()) : f.claimedWords);
        put16(out, words & 0xFFFF);
        put16(out, words >> 16);
        for (uint16_t w : f.runs) put16(out, w);
    }
    return out;
}

// A frame straight from a grid, without a file.
inline std::unique_ptr<SpriteFrame> frameOf(const Grid& g) {
    auto f = std::make_unique<SpriteFrame>();
    const std::vector<uint16_t> runs = encodeRuns(g);
    f->width = uint16_t(g.width);
    f->height = uint16_t(g.height);
    f->wordCount = uint32_t(runs.size());
    // Exactly the run words, so that a read past the last one is a heap
    // overflow the address sanitizer reports.
    f->runs = std::make_unique<uint16_t[]>(runs.size());
    std::copy(runs.begin(), runs.end(), f->runs.get());
    return f;
}

// A 24-bit bottom-up Windows bitmap of rgb cells (0x00RRGGBB).
inline std::string bmpBytes(int32_t width, int32_t height, const std::vector<uint32_t>& rgb) {
    const int32_t stride = (width * 3 + 3) & ~3;
    const uint32_t dataSize = uint32_t(stride * height);
    std::string out;
    auto u32 = [&](uint32_t v) {
        put16(out, v & 0xFFFF);
        put16(out, v >> 16);
    };
    out += "BM";
    u32(54 + dataSize);
    u32(0);
    u32(54);
    u32(40);
    u32(uint32_t(width));
    u32(uint32_t(height));
    put16(out, 1);
    put16(out, 24);
    u32(0);
    u32(dataSize);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int32_t y = height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t c = rgb[size_t(y) * size_t(width) + size_t(x)];
            out.push_back(char(c & 0xFF));
            out.push_back(char((c >> 8) & 0xFF));
            out.push_back(char((c >> 16) & 0xFF));
        }
        for (int32_t p = width * 3; p < stride; ++p) out.push_back('\0');
    }
    return out;
}

// A 640 x 480 destination filled with one value.
struct Screen {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(640 * 480, 0x1234);
    uint16_t& at(int32_t x, int32_t y) { return pixels[size_t(y) * 640 + size_t(x)]; }
    uint16_t* data() { return pixels.data(); }
};
