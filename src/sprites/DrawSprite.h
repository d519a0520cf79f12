// The one call through which every game object puts a frame on the screen:
// the anchor point becomes a position, and the frame is drawn by the
// software blitters, by colour-keyed surface blits or by the D3DX-like
// sprite renderer, as the render mode of the settings says.
#pragma once

#include <cstdint>

#include "sprites/SpriteFrame.h"

// Flags of drawSprite: the effect code in bits 0-5, the anchor in 6-11.
enum : uint32_t {
    EffectCopy = 0x00,
    EffectHalf = 0x01,
    EffectScreen = 0x02,
    EffectFill = 0x04,
    EffectTint = 0x08,
    EffectScaled = 0x10,
    EffectAlpha = 0x20,
    EffectMask = 0x3F,
    AnchorTop = 0x40,
    AnchorLeft = 0x80,
    AnchorRight = 0x100,
    AnchorBottom = 0x200,
    AnchorCenterX = 0x400,
    AnchorCenterY = 0x800,
};

// x, y: the anchor point. pixels and pitch (in pixels): the locked back
// buffer in the software mode, null and 0 otherwise. counter: the caller's
// draw counter (its low 16 bits time the flicker and stipple substitutes).
// param: alpha level (effects 0x20, 0x30) or 5-6-5 colour (fill, tint).
// Answers 1.
int drawSprite(float x, float y, const SpriteFrame* frame, uint16_t* pixels, int32_t pitch, uint32_t flags,
               int32_t counter, int32_t param, int32_t targetWidth, int32_t targetHeight);

// The decisions drawSprite makes, for callers and tests that need them.
struct SpriteAnchor {
    int32_t x, y;
};
// Top-left corner (software and blit paths) or centre (Direct3D path) of a
// w x h picture anchored at (x, y).
SpriteAnchor topLeftOf(float x, float y, uint32_t flags, int32_t w, int32_t h);
SpriteAnchor centreOf(float x, float y, uint32_t flags, int32_t w, int32_t h);
// The flicker: drawn only on odd counters.
bool flickerShows(int32_t counter);
// The five-phase stipple whose duty follows the alpha level.
bool stippleShows(int32_t counter, int32_t level);
