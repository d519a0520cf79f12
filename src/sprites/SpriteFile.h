// Sprite image files: the frames of one sequence as run-length-encoded 5-6-5
// pixels, recoloured (fill, tint, alpha) and converted to the display's
// layout while loading. Every loader checks the file whole and refuses it
// with a message naming the file and the frame rather than keep a frame that
// would make a walker leave its row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sprites/PixelOps.h"
#include "sprites/SpriteFrame.h"

constexpr char SpriteMagic[] = "QXSpriteVer1.0";
constexpr size_t SpriteMagicSize = 15;  // the 14 characters and a zero byte
// Larger frames are refused as broken: nothing of the game comes near it.
constexpr uint32_t MaxSpriteSide = 4096;

// A treatment of every opaque pixel: code TreatFill, TreatTint or TreatAlpha
// (SpriteFrame.h); any other code leaves the pixels as they are.
struct SpriteTreatment {
    int32_t code = 0;
    uint16_t colour = 0;  // 5-6-5
    int32_t level = 0;    // alpha only: 32nds of the colour, 0..65535
};

// Each answers the sequence, or null with the reason in error:
// "<path>: frame <n>: <what>".
SpriteSequence loadSprite(std::string_view path, bool is555, std::string& error);
SpriteSequence loadSpriteColoured(std::string_view path, bool is555, uint16_t colour, int32_t code,
                                  std::string& error);
SpriteSequence loadSpriteAlpha(std::string_view path, bool is555, uint16_t colour, int32_t level, int32_t code,
                               std::string& error);

// The same from the bytes of a file; name is used in the messages only.
SpriteSequence decodeSpriteFile(std::string_view bytes, std::string_view name, bool is555,
                                const SpriteTreatment& treatment, std::string& error);

// The treatment as the loaders apply it to one 5-6-5 pixel.
uint16_t treatPixel(uint16_t pixel, const SpriteTreatment& treatment);
