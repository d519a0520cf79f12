// The software blitters: frames drawn from their run data straight into a
// locked 16-bit destination of 640 x 480 pixels (pitch in pixels). Members
// named ...565 / ...555 are the variants of one pixel layout; the others
// serve both. Colours are already in the destination's layout.
#pragma once

#include <cstdint>

#include "sprites/SpriteFrame.h"

// Run walker members: the frame at its own size, clipped to the screen.
void blitCopy(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch);
void blitHalf565(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch);
void blitHalf555(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch);
// The vector form of the half blend (the "Use MMX" choice); same results.
void blitHalfMmx565(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch);
void blitHalfMmx555(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch);
void blitScreen565(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch);
void blitScreen555(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch);
void blitFill(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch, uint16_t colour);
void blitTint565(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch, uint16_t colour);
void blitTint555(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch, uint16_t colour);
void blitAlpha565(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch, int32_t level);
void blitAlpha555(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch, int32_t level);

// Stretch walker members: the frame scaled to targetWidth x targetHeight by
// nearest-neighbour sampling, clipped per pixel.
void stretchCopy(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch,
                 int32_t targetWidth, int32_t targetHeight);
void stretchHalf565(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch,
                    int32_t targetWidth, int32_t targetHeight);
void stretchHalf555(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch,
                    int32_t targetWidth, int32_t targetHeight);
void stretchScreen565(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch,
                      int32_t targetWidth, int32_t targetHeight);
void stretchScreen555(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch,
                      int32_t targetWidth, int32_t targetHeight);
void stretchFill(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch,
                 int32_t targetWidth, int32_t targetHeight, uint16_t colour);
void stretchTint565(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch,
                    int32_t targetWidth, int32_t targetHeight, uint16_t colour);
void stretchTint555(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch,
                    int32_t targetWidth, int32_t targetHeight, uint16_t colour);
void stretchAlpha565(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch,
                     int32_t targetWidth, int32_t targetHeight, int32_t level);
void stretchAlpha555(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch,
                     int32_t targetWidth, int32_t targetHeight, int32_t level);

// The copy member into a destination of any size (pre-drawing frames into
// surfaces): clipped to width x height; a position outside draws nothing.
void blitCopyInto(int32_t left, int32_t top, const SpriteFrame& frame, uint16_t* pixels, int32_t pitch,
                  int32_t width, int32_t height);

// The half blend of one row piece, dst = mean of dst and src per channel:
// two pixels per 32-bit word, and the vector form that must match it.
void halfBlendRowPlain(uint16_t* dst, const uint16_t* src, int32_t count, bool is555);
void halfBlendRowSimd(uint16_t* dst, const uint16_t* src, int32_t count, bool is555);
