// Per-pixel colour operations of the sprite engine, one set per 16-bit
// layout, so that callers pick the layout once and never test it per pixel.
#pragma once

#include <cstdint>

#include "display/ScreenTables.h"

// 5-6-5 to 5-5-5: red and the upper five green bits move down one place, the
// lowest green bit is dropped, blue stays.
constexpr uint16_t to555(uint16_t v) { return uint16_t(((v >> 1) & 0x7FE0) | (v & 0x001F)); }

struct Layout565 {
    static constexpr bool is555 = false;
    static constexpr uint16_t halfMask = 0xF7DE;
    static constexpr uint32_t halfMask32 = 0xF7DEF7DE;
    static constexpr uint16_t tintMask = 0x7BEF;
    static constexpr uint16_t red = 0xF800, green = 0x07E0, blue = 0x001F;
    static constexpr int redShift = 11, greenShift = 5;
    static constexpr uint16_t greenMax = 63;
};

struct Layout555 {
    static constexpr bool is555 = true;
    static constexpr uint16_t halfMask = 0x7BDE;
    static constexpr uint32_t halfMask32 = 0x7BDE7BDE;
    static constexpr uint16_t tintMask = 0x3DEF;
    static constexpr uint16_t red = 0x7C00, green = 0x03E0, blue = 0x001F;
    static constexpr int redShift = 10, greenShift = 5;
    static constexpr uint16_t greenMax = 31;
};

template <class L>
inline uint16_t halfPixel(uint16_t d, uint16_t s) {
    return uint16_t(((d & L::halfMask) >> 1) + ((s & L::halfMask) >> 1));
}

template <class L>
inline uint16_t tintPixel(uint16_t s, uint16_t c) {
    return uint16_t(((s >> 1) & L::tintMask) + ((c >> 1) & L::tintMask));
}

template <class L>
inline uint16_t screenPixel(uint16_t d, uint16_t s) {
    const uint32_t dr = (d & L::red) >> L::redShift, sr = (s & L::red) >> L::redShift;
    const uint32_t dg = (d & L::green) >> L::greenShift, sg = (s & L::green) >> L::greenShift;
    const uint32_t db = d & L::blue, sb = s & L::blue;
    const uint32_t g = L::is555 ? screenTable5[dg][sg] : screenTable6[dg][sg];
    return uint16_t((screenTable5[dr][sr] << L::redShift) | (g << L::greenShift) | screenTable5[db][sb]);
}

// Each channel floor(d * (32 - level) / 32) + floor(s * level / 32); level
// above 32 gives s, 0 or below gives d.
template <class L>
inline uint16_t alphaPixel(uint16_t d, uint16_t s, int32_t level) {
    if (level > 32) return s;
    if (level <= 0) return d;
    const uint32_t l = uint32_t(level), inv = 32 - l;
    auto mix = [&](uint16_t mask) {
        return uint32_t(((((d & mask) * inv) >> 5) & mask) + ((((s & mask) * l) >> 5) & mask));
    };
    return uint16_t(mix(L::red) | mix(L::green) | mix(L::blue));
}

inline uint16_t alphaPixel(uint16_t d, uint16_t s, int32_t level, bool is555) {
    return is555 ? alphaPixel<Layout555>(d, s, level) : alphaPixel<Layout565>(d, s, level);
}
