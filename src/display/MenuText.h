// Words drawn over a frame by the game itself (the pause, the options
// menu): the frame counter's built-in font, enlarged into square blocks,
// outlined in the pictures' ink and shaded like their outlined words.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/surface.h"

// 24-bit colours, 0x00RRGGBB.
struct TextColours {
    uint32_t top, bottom;  // the ink, shaded from the glyphs' top row to their bottom
    uint32_t outline;
};

// The title's menu words: cream into orange, outlined in ink.
constexpr TextColours TextGold{0xFFFFE6, 0xFFB43C, 0x120C22};
// The options picture's plain text.
constexpr TextColours TextPale{0xF0EBFF, 0xB4AADC, 0x120C22};
// What cannot be chosen now, or waits for a key.
constexpr TextColours TextDim{0x8C82AA, 0x645A82, 0x120C22};
constexpr TextColours TextBlue{0xE6F5FF, 0x50AAFF, 0x120C22};
constexpr TextColours TextOrange{0xFFF0DC, 0xFF8C32, 0x120C22};

// Block size: each glyph pixel becomes scale x scale screen pixels.
// Characters are 7 x scale apart; a line is 8 x scale tall.
int32_t textWidth(const std::string& text, int32_t scale);
int32_t textHeight(int32_t scale);

enum class TextAlign { Left, Centre, Right };

// Draws text with its top at y, placed by x as align says; clipped to the
// surface. Does nothing on a locked surface.
void drawMenuText(platform::Surface* target, int32_t x, int32_t y, const std::string& text, int32_t scale,
                  const TextColours& colours, TextAlign align = TextAlign::Left);

// Lays colour (0x00RRGGBB) over the rectangle at opacity alpha (0..256,
// taken in steps of 8 as the fades' blend takes it), so the frame under it
// shows through darkened.
void shadeRect(platform::Surface* target, const platform::Rect& area, uint32_t colour, int32_t alpha);

// Words that stay the same from frame to frame, drawn once into a keyed
// layer and then copied over each frame: the layer is drawn again only
// when its key (what the words say) changes.
class TextLayer {
public:
    // True when the layer must be drawn again for this key and target; the
    // layer is then cleared to the colour key, width x height.
    bool stale(uint64_t key, const platform::Surface* target, int32_t width, int32_t height);
    platform::Surface* surface() { return layer_.get(); }
    // Copies the layer to (x, y) of target with its colour key.
    void drawOnto(platform::Surface* target, int32_t x, int32_t y);
    void release() { layer_.reset(); }

private:
    std::unique_ptr<platform::Surface> layer_;
    uint64_t key_ = 0;
};
