/*
 * Draws strings into a 16-bit surface by locking it, painting the glyphs twice and unlocking it.
 * Both public drawing calls end in drawGlyphs, which clips pixel by pixel, so callers may pass
 * positions partly or wholly outside the picture.
 */
#include "shell/ScreenText.h"

#include "platform/font.h"

namespace {

// Green loses its lowest bit and red and green move down one place. Orange 0xFC00 has red 31 and
// green 32; green becomes 16, and the result is 0x7E00.
uint16_t forLayout(uint16_t rgb565, platform::PixelLayout layout) {
    if (layout != platform::PixelLayout::Rgb555) return rgb565;
    return uint16_t((rgb565 >> 11) << 10 | ((rgb565 >> 6) & 0x1F) << 5 | (rgb565 & 0x1F));
}

void drawGlyphs(const platform::LockedRect& px, int32_t width, int32_t height, int32_t x, int32_t y,
                std::string_view text, uint16_t colour, int32_t scale) {
    for (size_t i = 0; i < text.size(); ++i) {
        const int32_t left = x + int32_t(i) * platform::FontCellWidth * scale;
        for (int32_t row = 0; row < platform::FontCellHeight; ++row)
            for (int32_t col = 0; col < platform::FontCellWidth; ++col) {
                if (!platform::fontPixel(text[i], col, row)) continue;
                // Each font pixel becomes a square of scale x scale surface pixels, and each of
                // those is clipped separately.
                for (int32_t dy = 0; dy < scale; ++dy) {
                    const int32_t py = y + row * scale + dy;
                    if (py < 0 || py >= height) continue;
                    uint16_t* line = px.row(py);
                    for (int32_t dx = 0; dx < scale; ++dx) {
                        const int32_t pxx = left + col * scale + dx;
                        if (pxx >= 0 && pxx < width) line[pxx] = colour;
                    }
                }
            }
    }
}

}  // namespace

int32_t screenTextWidth(std::string_view text, int32_t scale) {
    return int32_t(text.size()) * platform::FontCellWidth * scale;
}

void drawScreenText(platform::Surface* target, int32_t x, int32_t y, std::string_view text, uint16_t colour,
              int32_t scale) {
    if (!target || scale < 1) return;
    platform::LockedRect px;
    if (target->lock(px) != platform::SurfaceOk) return;
    // The shadow one step down and right, then the ink.
    drawGlyphs(px, target->width(), target->height(), x + scale, y + scale, text, 0, scale);
    // Only the ink is converted: the shadow's 0 is black in both layouts.
    drawGlyphs(px, target->width(), target->height(), x, y, text, forLayout(colour, target->layout()), scale);
    target->unlock();
}

void drawScreenTextCentred(platform::Surface* target, int32_t x, int32_t y, std::string_view text, uint16_t colour,
                     int32_t scale) {
    drawScreenText(target, x - screenTextWidth(text, scale) / 2, y, text, colour, scale);
}
