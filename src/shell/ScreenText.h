// Words over the game's pictures: the built-in 8 x 16 font drawn straight
// into a surface, scaled by whole pixels, with a dark shadow so it reads
// over any background. For the screens around the play (scores, the name
// entry, the high-score table, the demo's sign).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/surface.h"

// Colours as 5-6-5 values; drawText converts them for a 5-5-5 surface.
namespace ScreenColour {
constexpr uint16_t White = 0xFFFF;
constexpr uint16_t Yellow = 0xFFE0;
constexpr uint16_t Cyan = 0x07FF;
constexpr uint16_t Orange = 0xFC00;
constexpr uint16_t Grey = 0x8410;
}  // namespace ScreenColour

// The text's width in pixels at scale.
int32_t screenTextWidth(std::string_view text, int32_t scale = 1);
// Draws text with its top-left corner at (x, y); pixels outside the surface
// are left out. Nothing is drawn while the surface is locked.
void drawScreenText(platform::Surface* target, int32_t x, int32_t y, std::string_view text, uint16_t colour,
              int32_t scale = 1);
// Centred on x.
void drawScreenTextCentred(platform::Surface* target, int32_t x, int32_t y, std::string_view text, uint16_t colour,
                     int32_t scale = 1);
