// The built-in text font of device contexts: 5 x 7 glyphs, each glyph pixel
// two rows tall, in 8 x 16 cells (the proportions of the classic system font).
#pragma once

#include <cstdint>

namespace platform {

constexpr int32_t FontCellWidth = 8;
constexpr int32_t FontCellHeight = 16;

// True when the pixel (col, row) of the cell of character c is ink.
bool fontPixel(char c, int32_t col, int32_t row);

}  // namespace platform
