#include "platform/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <png.h>
#include <system_error>

#include "platform/files.h"
#include "platform/message.h"

namespace platform {

namespace {

std::vector<std::string>& folders() {
    static std::vector<std::string> f;
    return f;
}

struct PngFailure {
    char text[256] = "";
};

void onPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->text, sizeof failure->text, "%s", message);
    png_longjmp(png, 1);
}

// Warnings (none arise for plain RGB rows) do not stop the write.
void onPngWarning(png_structp, png_const_charp) {}

// The encoded file grows in memory; the atomic writer puts it on disk.
void onPngWrite(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void onPngFlush(png_structp) {}

// libpng reports errors by longjmp back to the setjmp here; no C++ object
// lives in this frame, so none is skipped over.
bool writeRows(std::string* file, png_bytep* rows, png_uint_32 width, png_uint_32 height, PngFailure& failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(failure.text, sizeof failure.text, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, file, onPngWrite, onPngFlush);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The game's frames are flat colours and sprites: unfiltered rows pack
    // as small as the adaptive filters make them, and faster.
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_compression_level(png, 6);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The surface as the bytes of an 8-bit RGB PNG file; false with the reason
// in error.
bool encodePng(std::string* file, const Surface& surface, std::string& error) {
    const int32_t w = surface.width(), h = surface.height();
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* out = rows[size_t(y)] = rgb.data() + size_t(y) * size_t(w) * 3;
        for (int32_t x = 0; x < w; ++x, out += 3) unpackColour(surface.pixel(x, y), surface.layout(), out[0], out[1], out[2]);
    }
    PngFailure failure;
    if (writeRows(file, rows.data(), png_uint_32(w), png_uint_32(h), failure)) return true;
    error = failure.text;
    return false;
}

// The picture in folder under the first free name of its second; its path,
// or "" with the reason in error.
std::string saveInto(const std::string& folder, const std::string& png, const std::tm& local, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const bool isFolder = std::filesystem::is_directory(folder, ec);
    if (!isFolder) {
        if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
        error = "cannot create " + folder + " (" + ec.message() + ")";
        return "";
    }
    // Written whole beside its name and put in place without replacing
    // anything: a kill never leaves a torn picture, and a link planted
    // under the name is neither followed nor replaced. A thousand pictures
    // in one second is more than any key repeats.
    WriteOptions once;
    once.followLink = false;
    once.replace = false;
    std::string path;
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        path = (std::filesystem::path(folder) / screenshotFileName(local, attempt)).string();
        std::string why;
        if (writeFileAtomically(path, png, why, once)) return path;
        if (errno != EEXIST) {
            error = why;
            return "";
        }
    }
    error = "cannot create " + path + " (every name of this second is taken)";
    return "";
}

}  // namespace

bool writePng(const std::string& path, const Surface& surface, std::string& error) {
    std::string png, why;
    if (!encodePng(&png, surface, why)) {
        error = path + ": write failed (" + why + ")";
        return false;
    }
    // A frame of a capture folder is the game's own name: a link there is
    // replaced, never written through.
    WriteOptions own;
    own.followLink = false;
    if (!writeFileAtomically(path, png, why, own)) {
        error = why;
        return false;
    }
    return true;
}

void setScreenshotFolders(std::vector<std::string> list) { folders() = std::move(list); }
const std::vector<std::string>& screenshotFolders() { return folders(); }

std::string screenshotFileName(const std::tm& t, int attempt) {
    char name[64];
    std::snprintf(name, sizeof name, "varnak-%04d-%02d-%02d-%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    std::string s = name;
    if (attempt > 1) s += "-" + std::to_string(attempt);
    return s + ".png";
}

std::string saveScreenshot(const Surface& frame, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    std::string reasons, png;
    if (!encodePng(&png, frame, reasons)) {
        printMessage("screenshot not saved: " + reasons);
        return "";
    }
    reasons.clear();
    for (const std::string& folder : folders()) {
        std::string error;
        const std::string path = saveInto(folder, png, local, error);
        if (!path.empty()) {
            printMessage("screenshot saved to " + path);
            return path;
        }
        reasons += (reasons.empty() ? "" : "; ") + error;
    }
    printMessage("screenshot not saved: " + (reasons.empty() ? std::string("no folder for screenshots is known") : reasons));
    return "";
}

}  // namespace platform
