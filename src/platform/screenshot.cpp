#include "platform/screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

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

// libpng reports errors by longjmp back to the setjmp here; no C++ object
// lives in this frame, so none is skipped over.
bool writeRows(std::FILE* file, png_bytep* rows, png_uint_32 width, png_uint_32 height, PngFailure& failure) {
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
    png_init_io(png, file);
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

// Writes the surface into an open file as 8-bit RGB; false with the reason
// in error.
bool writePngTo(std::FILE* file, const Surface& surface, std::string& error) {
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

// Creates a new file in folder named after the time (never replacing one);
// the open file and its path, or null with the reason in error.
std::FILE* createPictureFile(const std::string& folder, const std::tm& local, std::string& path, std::string& error) {
    // A thousand pictures in one second is more than any key repeats.
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        path = (std::filesystem::path(folder) / screenshotFileName(local, attempt)).string();
        if (std::FILE* f = std::fopen(path.c_str(), "wbx")) return f;
        if (errno != EEXIST) {
            error = path + " (" + std::strerror(errno) + ")";
            return nullptr;
        }
    }
    error = path + " (every name of this second is taken)";
    return nullptr;
}

// The picture in folder; its path, or "" with the reason in error.
std::string saveInto(const std::string& folder, const Surface& frame, const std::tm& local, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder)) {
        if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
        error = "cannot create " + folder + " (" + ec.message() + ")";
        return "";
    }
    std::string path;
    std::FILE* f = createPictureFile(folder, local, path, error);
    if (!f) {
        error = "cannot create " + error;
        return "";
    }
    std::string why;
    const bool written = writePngTo(f, frame, why);
    const bool closed = std::fclose(f) == 0;
    if (written && closed) return path;
    // No half-written picture stays behind.
    std::remove(path.c_str());
    error = "cannot write " + path + " (" + (written ? std::string(std::strerror(errno)) : why) + ")";
    return "";
}

}  // namespace

bool writePng(const std::string& path, const Surface& surface, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = path + ": cannot create the file (" + std::strerror(errno) + ")";
        return false;
    }
    std::string why;
    const bool written = writePngTo(f, surface, why);
    if (std::fclose(f) != 0 || !written) {
        error = path + ": write failed" + (why.empty() ? "" : " (" + why + ")");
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
    // GCC 12 at -O3 warns falsely of an overlapping copy in the inlined
    // "-" + std::string (its bug 105329); only here, only that warning.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    if (attempt > 1) s += "-" + std::to_string(attempt);
#pragma GCC diagnostic pop
    return s + ".png";
}

std::string saveScreenshot(const Surface& frame, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    std::string reasons;
    for (const std::string& folder : folders()) {
        std::string error;
        const std::string path = saveInto(folder, frame, local, error);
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
