// 16-bit pixel surfaces: the off-screen pictures, the back buffer and the
// primary of the display. Pixels live in plain memory in one of the two 16-bit
// layouts; "video" surfaces are the same memory here, only their kind differs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class PixelLayout { Rgb565, Rgb555 };

// Texture: a surface the D3DX-like sprite renderer draws from.
enum class SurfaceKind { SystemMemory, Video, Texture };

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
};

// The channel masks of a surface, as a driver reports its pixel format.
struct PixelFormat {
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    uint32_t bitsPerPixel = 16;
};

PixelFormat pixelFormatOf(PixelLayout layout);
// 0x07E0 or 0x03E0: pure green, the colour key of every keyed picture.
uint16_t pureGreen(PixelLayout layout);
// A 24-bit colour (0x00BBGGRR as GDI writes it) in the given layout.
uint16_t packColour(uint32_t colorRef, PixelLayout layout);
// Channels of a pixel widened to 8 bits, replicating high bits into the low.
void unpackColour(uint16_t pixel, PixelLayout layout, uint8_t& r, uint8_t& g, uint8_t& b);

// Flags of Surface::blt.
enum : uint32_t {
    BltWait = 0x1,
    BltKeySrc = 0x2,      // skip source pixels equal to the source colour key
    BltColorFill = 0x4,   // fill the destination rectangle with fillColour
};
// Flags of Surface::bltFast.
enum : uint32_t {
    BltFastNoColorKey = 0x0,
    BltFastSrcColorKey = 0x1,
    BltFastWait = 0x10,
};

// Results of the surface calls: 0 is success, like the original's DD_OK.
enum : int {
    SurfaceOk = 0,
    SurfaceErrInvalidRect = -1,
    SurfaceErrLocked = -2,
    SurfaceErrNoDC = -3,
    SurfaceErrInvalidParams = -4,
};

struct LockedRect {
    uint16_t* pixels = nullptr;  // top-left pixel
    int32_t pitch = 0;           // bytes per row
    uint16_t* row(int32_t y) const {
        return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch));
    }
};

// dst[i] = src[i] for the n pixels of a row, except where src has the key.
// The rows must not overlap (a blit within one surface copies its source
// first).
void copyKeyedRow(uint16_t* dst, const uint16_t* src, int32_t n, uint16_t key);

class Bitmap;
class Surface;

// A device context of a surface: the few GDI operations the game uses. It
// holds the surface for its lifetime, so the surface cannot be locked
// meanwhile; the destructor releases it.
class DeviceContext {
public:
    explicit DeviceContext(Surface* surface) : surface_(surface) {}
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    void setPixel(int32_t x, int32_t y, uint32_t colorRef);
    void setTextColour(uint32_t colorRef) { textColour_ = colorRef; }
    void setBackgroundColour(uint32_t colorRef) { backColour_ = colorRef; }
    // Opaque text in the built-in 8 x 16 font, top-left aligned at (x, y).
    void textOut(int32_t x, int32_t y, const std::string& text);
    // Copies the bitmap's top-left width x height pixels to (0, 0),
    // converting to the surface's layout.
    void copyBitmap(const Bitmap& bitmap, int32_t width, int32_t height);

private:
    Surface* surface_;
    uint32_t textColour_ = 0x000000;
    uint32_t backColour_ = 0xFFFFFF;
};

// Surfaces larger than this are refused rather than allocated: no picture of
// the game comes near it, and a broken file must not exhaust memory.
constexpr int64_t MaxSurfacePixels = int64_t(8192) * 8192;

class Surface {
    struct KeyedRuns;

public:
    Surface(int32_t width, int32_t height, PixelLayout layout, SurfaceKind kind);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    PixelLayout layout() const { return layout_; }
    SurfaceKind kind() const { return kind_; }
    PixelFormat pixelFormat() const { return pixelFormatOf(layout_); }

    void setColorKey(uint16_t key) { colorKey_ = key; hasColorKey_ = true; }
    uint16_t colorKey() const { return colorKey_; }
    bool hasColorKey() const { return hasColorKey_; }

    // Lock the whole surface. Fails while locked or while a device context
    // is out.
    int lock(LockedRect& out);
    int unlock();
    bool isLocked() const { return locked_; }

    // Blit: srcRect null means the whole source, dst null the whole surface;
    // rectangles of different sizes stretch (nearest pixel). Rectangles must
    // lie inside their surfaces.
    int blt(const Rect* dst, Surface* src, const Rect* srcRect, uint32_t flags, uint16_t fillColour = 0);
    // Unscaled copy to (x, y); the source rectangle must fit the destination.
    int bltFast(int32_t x, int32_t y, Surface* src, const Rect* srcRect, uint32_t flags);
    int colorFill(const Rect* dst, uint16_t colour) { return blt(dst, nullptr, nullptr, BltColorFill | BltWait, colour); }

    // Unscaled keyed copies of rows of this surface (the key's pixels left
    // alone, as copyKeyedRow leaves them), through the runs it keeps of
    // unchanged pixels: for one drawing of many rows, such as a sprite.
    class KeyedRows {
    public:
        // Columns left..right - 1 of row y to dst[0..right - left).
        void copy(uint16_t* dst, int32_t y, int32_t left, int32_t right) const;

    private:
        friend class Surface;
        KeyedRows(const Surface& s, const KeyedRuns* runs) : surface_(s), runs_(runs) {}
        const Surface& surface_;
        const KeyedRuns* runs_;
    };
    // Without runs when `useRuns` is false (the scan alone).
    KeyedRows keyedRows(bool useRuns = true) { return KeyedRows(*this, useRuns && hasColorKey_ ? keyedRuns() : nullptr); }

    // A device context, or null when the surface is locked or already has one.
    std::unique_ptr<DeviceContext> getDC();

    // Raw pixel access for the platform itself, the flipping chain and tests.
    // Writing through the pointer is good until the surface is next read by
    // a blit: the surface keeps its keyed rows as runs, made anew after
    // every call that may change its pixels (this one, lock, unlock, getDC,
    // swapMemory, a blit into it).
    uint16_t* pixels() {
        changed();
        return memory_->data();
    }
    const uint16_t* pixels() const { return memory_->data(); }
    int32_t pitch() const { return width_ * 2; }
    uint16_t pixel(int32_t x, int32_t y) const { return (*memory_)[size_t(y) * size_t(width_) + size_t(x)]; }
    // Swaps pixel memory with another surface of the same size (flipping).
    void swapMemory(Surface& other) {
        changed();
        other.changed();
        memory_.swap(other.memory_);
    }

private:
    friend class DeviceContext;
    // The pixels may have changed: the runs made from them are stale.
    void changed() { ++generation_; }
    // The runs of the keyed pixels for unscaled keyed copies from this
    // surface, or null where its rows are copied by scanning: made on the
    // second such copy of unchanged pixels, so that a surface drawn anew
    // between its copies never pays for them.
    const KeyedRuns* keyedRuns();
    int32_t width_, height_;
    PixelLayout layout_;
    SurfaceKind kind_;
    std::unique_ptr<std::vector<uint16_t>> memory_;
    uint16_t colorKey_ = 0;
    bool hasColorKey_ = false;
    bool locked_ = false;
    bool dcOut_ = false;
    uint64_t generation_ = 0;
    uint64_t keyedCopyGeneration_ = ~uint64_t(0);  // of the last keyed copy from here
    std::unique_ptr<KeyedRuns> runs_;
};

}  // namespace platform
