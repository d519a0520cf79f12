#include "platform/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

Matrix4 matrixIdentity() {
    Matrix4 r{};
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
    return r;
}

Matrix4 matrixScaling(float sx, float sy, float sz) {
    Matrix4 r = matrixIdentity();
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    return r;
}

Matrix4 matrixTranslation(float x, float y, float z) {
    Matrix4 r = matrixIdentity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix4 matrixRotationZ(float angle) {
    Matrix4 r = matrixIdentity();
    const float c = std::cos(angle), s = std::sin(angle);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

Matrix4 matrixMultiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

int d3dxPrepareDeviceForSprite(D3DXContext* device, bool zEnable) {
    if (!device) return -1;
    device->renderStates.zEnable = zEnable;
    device->renderStates.linearFilter = true;
    return 0;
}

int d3dxSetRenderState(D3DXContext* device, D3DRenderState state, uint32_t value) {
    if (!device) return -1;
    D3DRenderStates& s = device->renderStates;
    switch (state) {
    case D3DRenderState::AlphaBlendEnable: s.alphaBlendEnable = value != 0; break;
    case D3DRenderState::ColorKeyEnable: s.colorKeyEnable = value != 0; break;
    case D3DRenderState::ZEnable: s.zEnable = value != 0; break;
    case D3DRenderState::LinearFilter: s.linearFilter = value != 0; break;
    }
    return 0;
}

namespace {

SpriteDrawStates statesOf(const D3DXContext& device) {
    const D3DRenderStates& s = device.renderStates;
    return {s.alphaBlendEnable, s.colorKeyEnable, s.linearFilter};
}

// A pixel spread over a 32-bit word with room above each channel, so that
// weights of up to 32 can be applied to all three channels at once.
struct Spread {
    uint32_t mask;
    uint32_t fields[3];  // blue, red, green within mask
    uint32_t operator()(uint16_t p) const { return (p | (uint32_t(p) << 16)) & mask; }
    uint16_t pack(uint32_t x) const {
        x &= mask;
        return uint16_t(x | (x >> 16));
    }
};

// One texel position of a destination column or row: the two texels the
// filter mixes and the weight (0..32) of the second.
struct Tap {
    int32_t i0, i1, w;
};

// Inlined: a sprite takes one a column and one a row.
[[gnu::always_inline]] inline Tap tapAt(double t, int32_t lo, int32_t hi, bool linear) {
    // t is in texels; texel k has its centre at k + 0.5.
    if (!linear) {
        const int32_t k = std::clamp(int32_t(std::floor(t)), lo, hi - 1);
        return {k, k, 0};
    }
    const double x = t - 0.5;
    double k = std::floor(x);
    int32_t w = int32_t((x - k) * 32.0 + 0.5);
    if (w == 32) {
        k += 1.0;
        w = 0;
    }
    const int32_t k0 = int32_t(k);
    return {std::clamp(k0, lo, hi - 1), std::clamp(k0 + 1, lo, hi - 1), w};
}

struct Sampler {
    const uint16_t* texels;
    int32_t pitch;
    uint16_t key;
    bool keyed;
    Spread spread;

    // Premultiplied colour (spread) and coverage (0..32) at the two taps.
    void sample(const Tap& x, const Tap& y, uint32_t& colour, uint32_t& coverage) const {
        const uint16_t* r0 = texels + ptrdiff_t(y.i0) * pitch;
        const uint16_t* r1 = texels + ptrdiff_t(y.i1) * pitch;
        uint32_t c0, c1, k0, k1;
        row(r0, x, c0, k0);
        if (y.w == 0) {
            colour = c0;
            coverage = k0;
            return;
        }
        row(r1, x, c1, k1);
        const uint32_t wy = uint32_t(y.w), iy = 32 - wy;
        colour = ((c0 * iy + c1 * wy) >> 5) & spread.mask;
        coverage = (k0 * iy + k1 * wy) >> 5;
    }

    void row(const uint16_t* r, const Tap& x, uint32_t& colour, uint32_t& coverage) const {
        const uint16_t a = r[x.i0];
        const bool aOn = !keyed || a != key;
        if (x.w == 0) {
            colour = aOn ? spread(a) : 0;
            coverage = aOn ? 32 : 0;
            return;
        }
        const uint16_t b = r[x.i1];
        const bool bOn = !keyed || b != key;
        const uint32_t wx = uint32_t(x.w), ix = 32 - wx;
        colour = (((aOn ? spread(a) : 0) * ix + (bOn ? spread(b) : 0) * wx) >> 5) & spread.mask;
        coverage = (aOn ? ix : 0) + (bOn ? wx : 0);
    }
};

// Writes a premultiplied colour of the given coverage with vertex alpha va
// (0..32) over the destination pixel.
inline void put(uint16_t& d, uint32_t colour, uint32_t coverage, uint32_t va, bool blend, const Spread& spread) {
    if (coverage == 0) return;
    if (!blend) {
        // Without blending a texel is drawn whole or not at all.
        if (coverage < 16) return;
        if (coverage == 32) {
            d = spread.pack(colour);
            return;
        }
        // Undo the premultiplication channel by channel.
        uint32_t out = 0;
        for (uint32_t field : spread.fields) {
            const int shift = __builtin_ctz(field);
            const uint32_t v = ((colour & field) >> shift) * 32 / coverage;
            out |= std::min(v, field >> shift) << shift;
        }
        d = spread.pack(out);
        return;
    }
    const uint32_t a = (coverage * va + 31) >> 5;
    if (a == 32 && va == 32) {
        d = spread.pack(colour);
        return;
    }
    d = spread.pack((colour * va + spread(d) * (32 - a)) >> 5);
}

// The taps of the pixels along one axis of an unscaled sprite (m is plus or
// minus its size in texels, its first pixel whole): pixel k's centre lies
// k + 0.5 - size / 2 from the sprite's centre, exactly so in doubles
// wherever the sprite is, so its taps depend on k alone, and the sprite
// drawn again takes them from here (a division a pixel fewer).
const Tap* unscaledTaps(double m, int32_t lo, int32_t hi, bool linear) {
    struct Key {
        double m;
        int32_t lo, hi;
        bool linear;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            return std::hash<double>()(k.m) ^ (size_t(uint32_t(k.lo)) << 1) ^ (size_t(uint32_t(k.hi)) << 17) ^
                   size_t(k.linear);
        }
    };
    static thread_local std::unordered_map<Key, std::vector<Tap>, Hash> kept;
    const Key key{m, lo, hi, linear};
    if (auto found = kept.find(key); found != kept.end()) return found->second.data();
    if (kept.size() >= 1024) kept.clear();
    const int32_t size = hi - lo;
    std::vector<Tap> taps(static_cast<size_t>(size));
    for (int32_t k = 0; k < size; ++k) {
        const double a = (k + 0.5 - size / 2.0) / m + 0.5;
        taps[size_t(k)] = tapAt(lo + a * size, lo, hi, linear);
    }
    return kept.emplace(key, std::move(taps)).first->second.data();
}

bool axisAligned(const Matrix4& m) { return m.m[0][1] == 0.0f && m.m[1][0] == 0.0f; }

bool oneTexelPerPixel(double scale, int32_t texels) { return std::fabs(std::fabs(scale) - texels) < 1e-4; }

// The centre of a span of size whole pixels about centre: its first pixel
// is centre - size / 2 rounded to the nearest whole pixel, halves up.
double onWholePixels(double centre, int32_t size) {
    const double first = std::floor(centre - size / 2.0 + 0.5);
    return first + size / 2.0;
}

}  // namespace

int drawSpriteQuad(Surface& target, Surface& texture, const Matrix4& matrix, float alpha, const Rect* srcRect,
                   const SpriteDrawStates& states) {
    if (target.layout() != texture.layout()) return SurfaceErrInvalidParams;
    const Rect src = srcRect ? *srcRect : Rect{0, 0, texture.width(), texture.height()};
    if (src.left < 0 || src.top < 0 || src.right > texture.width() || src.bottom > texture.height() ||
        src.width() <= 0 || src.height() <= 0)
        return SurfaceErrInvalidRect;
    const float clamped = std::clamp(std::isnan(alpha) ? 0.0f : alpha, 0.0f, 1.0f);
    const uint32_t va = states.alphaBlend ? uint32_t(std::lround(clamped * 32.0f)) : 32;
    if (va == 0) return SurfaceOk;

    const Spread spread = texture.layout() == PixelLayout::Rgb565
                              ? Spread{0x07E0F81Fu, {0x1Fu, 0xF800u, 0x07E00000u}}
                              : Spread{0x03E07C1Fu, {0x1Fu, 0x7C00u, 0x03E00000u}};
    // Read only: the texture keeps the runs of its keyed rows meanwhile.
    const Sampler sampler{std::as_const(texture).pixels(), texture.width(), texture.colorKey(),
                          states.colorKey && texture.hasColorKey(), spread};
    const bool linear = states.linearFilter;
    const int32_t tw = target.width(), th = target.height();
    uint16_t* out = target.pixels();
    double m00 = matrix.m[0][0], m11 = matrix.m[1][1];
    const double m01 = matrix.m[0][1], m10 = matrix.m[1][0];
    double tx = matrix.m[3][0], ty = matrix.m[3][1];
    const bool unscaled =
        axisAligned(matrix) && oneTexelPerPixel(m00, src.width()) && oneTexelPerPixel(m11, src.height());
    if (unscaled) {
        // An unscaled sprite is a copy of its texels. An odd size about a
        // whole centre puts its edges, and so every pixel centre, on texel
        // boundaries, where the filter would mix each texel with its
        // neighbour; the edges move to whole pixels instead.
        m00 = m00 < 0 ? -src.width() : src.width();
        m11 = m11 < 0 ? -src.height() : src.height();
        tx = onWholePixels(tx, src.width());
        ty = onWholePixels(ty, src.height());
    }

    // Corners of the unit square, for the pixels to visit.
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    for (double a : {-0.5, 0.5})
        for (double b : {-0.5, 0.5}) {
            const double x = a * m00 + b * m10 + tx, y = a * m01 + b * m11 + ty;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    // Pixel i is covered when its centre i + 0.5 lies in [min, max).
    const int32_t x0 = int32_t(std::max(0.0, std::ceil(minX - 0.5)));
    const int32_t x1 = int32_t(std::min(double(tw), std::ceil(maxX - 0.5)));
    const int32_t y0 = int32_t(std::max(0.0, std::ceil(minY - 0.5)));
    const int32_t y1 = int32_t(std::min(double(th), std::ceil(maxY - 0.5)));
    if (x0 >= x1 || y0 >= y1) return SurfaceOk;

    if (axisAligned(matrix)) {
        if (m00 == 0.0 || m11 == 0.0) return SurfaceOk;
        // The columns' taps, in memory kept from one sprite to the next.
        static thread_local std::vector<Tap> columns;
        columns.resize(size_t(x1 - x0));
        bool exact = true, ascending = true;
        // The first whole pixel of each axis of an unscaled sprite.
        const int32_t firstX = int32_t(tx - src.width() / 2.0), firstY = int32_t(ty - src.height() / 2.0);
        const Tap* keptX = unscaled && x0 >= firstX && x1 <= firstX + src.width()
                               ? unscaledTaps(m00, src.left, src.right, linear)
                               : nullptr;
        const Tap* keptY = unscaled && y0 >= firstY && y1 <= firstY + src.height()
                               ? unscaledTaps(m11, src.top, src.bottom, linear)
                               : nullptr;
        for (int32_t i = x0; i < x1; ++i) {
            Tap& t = columns[size_t(i - x0)];
            if (keptX) {
                t = keptX[i - firstX];
            } else {
                const double a = (i + 0.5 - tx) / m00 + 0.5;
                t = tapAt(src.left + a * src.width(), src.left, src.right, linear);
            }
            exact = exact && t.w == 0;
            ascending = ascending && t.i0 == columns[0].i0 + (i - x0);
        }
        // (Not from runs when drawing a surface onto itself: its rows change
        // as the drawing goes.)
        const Surface::KeyedRows keyedRows = texture.keyedRows(sampler.keyed && &target != &texture);
        for (int32_t j = y0; j < y1; ++j) {
            const double b = keptY ? 0.0 : (j + 0.5 - ty) / m11 + 0.5;
            const Tap ty0 = keptY ? keptY[j - firstY] : tapAt(src.top + b * src.height(), src.top, src.bottom, linear);
            uint16_t* row = out + ptrdiff_t(j) * tw;
            if (exact && ty0.w == 0) {
                // Texels land on pixels one to one: no filtering needed.
                const uint16_t* texels = sampler.texels + ptrdiff_t(ty0.i0) * sampler.pitch;
                if (va == 32 && ascending) {
                    // Opaque, not mirrored: the row is one run of texels.
                    const uint16_t* from = texels + columns[0].i0;
                    if (sampler.keyed) keyedRows.copy(row + x0, ty0.i0, columns[0].i0, columns[0].i0 + (x1 - x0));
                    else std::copy(from, from + (x1 - x0), row + x0);
                    continue;
                }
                for (int32_t i = x0; i < x1; ++i) {
                    const uint16_t p = texels[columns[size_t(i - x0)].i0];
                    if (sampler.keyed && p == sampler.key) continue;
                    if (va == 32) row[i] = p;
                    else row[i] = spread.pack((spread(p) * va + spread(row[i]) * (32 - va)) >> 5);
                }
                continue;
            }
            for (int32_t i = x0; i < x1; ++i) {
                uint32_t colour, coverage;
                sampler.sample(columns[size_t(i - x0)], ty0, colour, coverage);
                put(row[i], colour, coverage, va, states.alphaBlend, spread);
            }
        }
        return SurfaceOk;
    }

    // Any other affine placement: map each pixel centre back to the square.
    const double det = m00 * m11 - m01 * m10;
    if (det == 0.0) return SurfaceOk;
    const double i00 = m11 / det, i01 = -m01 / det, i10 = -m10 / det, i11 = m00 / det;
    for (int32_t j = y0; j < y1; ++j) {
        uint16_t* row = out + ptrdiff_t(j) * tw;
        for (int32_t i = x0; i < x1; ++i) {
            const double px = i + 0.5 - tx, py = j + 0.5 - ty;
            const double a = px * i00 + py * i10, b = px * i01 + py * i11;
            if (a < -0.5 || a >= 0.5 || b < -0.5 || b >= 0.5) continue;
            const Tap tx0 = tapAt(src.left + (a + 0.5) * src.width(), src.left, src.right, linear);
            const Tap ty0 = tapAt(src.top + (b + 0.5) * src.height(), src.top, src.bottom, linear);
            uint32_t colour, coverage;
            sampler.sample(tx0, ty0, colour, coverage);
            put(row[i], colour, coverage, va, states.alphaBlend, spread);
        }
    }
    return SurfaceOk;
}

int d3dxDrawSpriteSimple(Surface* texture, D3DXContext* device, float x, float y, float, float alpha, float scale,
                         float angle, const float* offset, const Rect* srcRect) {
    if (!texture || !device || !device->backBuffer(0)) return -1;
    const Rect src = srcRect ? *srcRect : Rect{0, 0, texture->width(), texture->height()};
    Matrix4 m = matrixScaling(float(src.width()) * scale, float(src.height()) * scale, 1.0f);
    if (offset) m = matrixMultiply(m, matrixTranslation(offset[0], offset[1], 0.0f));
    if (angle != 0.0f) m = matrixMultiply(m, matrixRotationZ(angle));
    m = matrixMultiply(m, matrixTranslation(x, y, 0.0f));
    return drawSpriteQuad(*device->backBuffer(0), *texture, m, alpha, &src, statesOf(*device));
}

int d3dxDrawSpriteTransform(Surface* texture, D3DXContext* device, const Matrix4& matrix, float alpha,
                            const Rect* srcRect) {
    if (!texture || !device || !device->backBuffer(0)) return -1;
    return drawSpriteQuad(*device->backBuffer(0), *texture, matrix, alpha, srcRect, statesOf(*device));
}

}  // namespace platform
