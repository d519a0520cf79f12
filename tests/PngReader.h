// Reads PNG files back for tests: the frame captures and the screenshots.
#pragma once

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/surface.h"

struct RgbPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel
};

// The picture in the file as 8-bit RGB; false with libpng's reason in error.
inline bool readPng(const std::string& path, RgbPicture& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + ": " + image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

// 16-bit pixels as the 8-bit RGB a PNG of them holds.
inline RgbPicture rgbOf(const std::vector<uint16_t>& pixels, int width, int height, platform::PixelLayout layout) {
    RgbPicture p{width, height, std::vector<uint8_t>(pixels.size() * 3)};
    for (size_t i = 0; i < pixels.size(); ++i)
        platform::unpackColour(pixels[i], layout, p.rgb[3 * i], p.rgb[3 * i + 1], p.rgb[3 * i + 2]);
    return p;
}

// The number of pixels in which two pictures of one size differ; -1 when
// their sizes differ.
inline long differingPixels(const RgbPicture& a, const RgbPicture& b) {
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) return -1;
    long n = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3) n += std::memcmp(&a.rgb[i], &b.rgb[i], 3) != 0;
    return n;
}
