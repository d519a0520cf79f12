// Windows bitmap files read into memory, ready to be copied into a surface
// through a device context (which converts to the surface's 16-bit layout).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Bitmap {
public:
    Bitmap(int32_t width, int32_t height) : width_(width), height_(height), rgb_(size_t(width) * size_t(height)) {}
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // 0x00RRGGBB per pixel, rows top to bottom.
    uint32_t rgb(int32_t x, int32_t y) const { return rgb_[size_t(y) * size_t(width_) + size_t(x)]; }
    void setRgb(int32_t x, int32_t y, uint32_t value) { rgb_[size_t(y) * size_t(width_) + size_t(x)] = value; }

private:
    int32_t width_, height_;
    std::vector<uint32_t> rgb_;
};

// Loads a .bmp file of any depth SDL reads, the game's file name mapped as
// resolvePath does. Null when the file is missing or not a bitmap, with the
// reason in error.
std::unique_ptr<Bitmap> loadBitmapFile(const std::string& gameName, std::string& error);

}  // namespace platform
