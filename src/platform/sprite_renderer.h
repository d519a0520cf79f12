// The D3DX-like sprite drawing of the "Use Direct3D" mode: a textured unit
// square centred on the origin, placed by a 4 x 4 matrix in row-vector order
// (v' = v M, translation in the last row), drawn into the device's back
// buffer with the texture's colour key as transparency, vertex alpha
// blending and linear filtering. Plain software over Surface.
#pragma once

#include <cstdint>

#include "platform/display.h"
#include "platform/surface.h"

namespace platform {

struct Matrix4 {
    float m[4][4];
};

Matrix4 matrixIdentity();
Matrix4 matrixScaling(float sx, float sy, float sz);
Matrix4 matrixTranslation(float x, float y, float z);
Matrix4 matrixRotationZ(float angle);
// a then b: v (a b).
Matrix4 matrixMultiply(const Matrix4& a, const Matrix4& b);

// The states the drawing honours: alpha blending with the vertex alpha
// (source alpha, inverse source alpha), colour keying of the texture, and
// linear (bilinear) filtering instead of the nearest texel.
struct SpriteDrawStates {
    bool alphaBlend = true;
    bool colorKey = true;
    bool linearFilter = true;
};

enum class D3DRenderState { AlphaBlendEnable, ColorKeyEnable, ZEnable, LinearFilter };

// Sets the device up for sprites: linear filtering, z as asked. Blending
// and colour keying stay as set by d3dxSetRenderState.
int d3dxPrepareDeviceForSprite(D3DXContext* device, bool zEnable);
int d3dxSetRenderState(D3DXContext* device, D3DRenderState state, uint32_t value);

// The sprite of srcRect (the whole texture when null) at its own size times
// scale, rotated by angle (radians) about its centre plus offset, centred
// on (x, y). Answers 0, or -1 without a texture or device.
int d3dxDrawSpriteSimple(Surface* texture, D3DXContext* device, float x, float y, float z, float alpha, float scale,
                         float angle, const float* offset, const Rect* srcRect);
// The unit square transformed by matrix.
int d3dxDrawSpriteTransform(Surface* texture, D3DXContext* device, const Matrix4& matrix, float alpha,
                            const Rect* srcRect);

// The drawing itself, into any target of the texture's layout, clipped to
// the target. alpha is clamped to 0..1.
int drawSpriteQuad(Surface& target, Surface& texture, const Matrix4& matrix, float alpha, const Rect* srcRect,
                   const SpriteDrawStates& states);

}  // namespace platform
