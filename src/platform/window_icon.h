// The game window's own icon, read from the PNG pictures the content
// generator draws (icons/hicolor/NxN/apps/varnak.png).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// An icon larger than this on either side is refused: no desktop shows
// one, and a damaged header must not make us allocate gigabytes.
constexpr int32_t MaxIconSide = 512;

struct RgbaPicture {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBBAA, rows top to bottom
};

// Reads a PNG file of any colour type as 8-bit RGBA; false, with the reason
// naming the file in error, when it cannot be read, is damaged, or is
// larger than maxSide on a side.
bool readPngRgba(const std::string& path, RgbaPicture& out, std::string& error, int32_t maxSide = MaxIconSide);

// Gives the window the icon in the first of files that exists. None there:
// no icon and nothing said (a development run from an odd place). The
// first one present but unreadable: one message naming it, and no icon.
// True when an icon was set.
bool useWindowIcon(const std::vector<std::string>& files);

}  // namespace platform
