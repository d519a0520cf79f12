// The built-in text font of device contexts: 5 x 7 glyphs, each glyph pixel
// two rows tall, in 8 x 16 cells (the proportions of the classic system font).
#pragma once

#include <cstdint>

namespace platform {

constexpr int32_t FontCellWidth = 8;
constexpr int32_t FontCellHeight = 16;

// True when the pixel (col, row) of the cell of character c is ink.
bool fontPixel(char c, int32_t col, int32_t row);

// The cell of character c as 16 rows of ink bits, bit col of row[row] set
// where fontPixel(c, col, row) is; made once for all 256 characters, so
// that text draws without a glyph search per pixel.
struct FontCell {
    uint8_t rows[FontCellHeight];
};
const FontCell& fontCell(char c);

}  // namespace platform
