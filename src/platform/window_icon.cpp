/*
 * Loads a PNG into 32-bit pixels and hands the first icon file found to the window. readPngRgba
 * goes from file bytes to header, size check, decoding and packing, and fills out only when all of
 * these succeeded; useWindowIcon turns its error text into one printed message.
 */
#include "platform/window_icon.h"

#include <cstring>
#include <filesystem>
#include <png.h>
#include <system_error>

#include "platform/files.h"
#include "platform/message.h"
#include "platform/window.h"

namespace platform {

bool readPngRgba(const std::string& path, RgbaPicture& out, std::string& error, int32_t maxSide) {
    // libpng's simplified reader: no longjmp here, and every colour type,
    // palette and bit depth comes out as 8-bit RGBA.
    // Read by our reader first (only a regular file, never waiting on a
    // FIFO; an icon of 256 pixels a side is far below 16 MB).
    std::vector<uint8_t> file;
    std::string why;
    if (!readFile(path, file, why, size_t(16) << 20)) {
        error = path + " cannot be read (" + why + ")";
        return false;
    }
    png_image image;
    // libpng wants the struct zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        error = path + " cannot be read as a PNG picture (" + image.message + ")";
        png_image_free(&image);
        return false;
    }
    // Judged from the header alone, before the buffer is sized from it; at the default limit that
    // buffer is at most 512 * 512 * 4 = 1,048,576 bytes.
    if (image.width == 0 || image.height == 0 || image.width > png_uint_32(maxSide) ||
        image.height > png_uint_32(maxSide)) {
        error = path + ": " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels, larger than an icon may be (" + std::to_string(maxSide) + " a side)";
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on image.format, so the format has to be set first.
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    // Row stride 0 means rows packed without gaps, as the 4 * i indexing below needs.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        error = path + " cannot be read as a PNG picture (" + image.message + ")";
        png_image_free(&image);
        return false;
    }
    out.width = int32_t(image.width);
    out.height = int32_t(image.height);
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const uint8_t* p = &bytes[4 * i];
        // Bytes 12 34 56 78 (hex) become 0x12345678 whatever the machine's byte order.
        out.pixels[i] = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    return true;
}

bool useWindowIcon(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        std::error_code ec;
        // The error_code overload does not throw: a path that cannot be examined counts as absent.
        if (!std::filesystem::exists(file, ec)) continue;
        RgbaPicture icon;
        std::string error;
        if (!readPngRgba(file, icon, error)) {
            printMessage("the window gets no icon: " + error);
            return false;
        }
        setWindowIcon(icon.width, icon.height, icon.pixels.data());
        return true;
    }
    return false;
}

}  // namespace platform
