// Bitmap files through SDL's reader, converted to 0x00RRGGBB.
#include <SDL.h>

#include <cstddef>
#include <vector>

#include "platform/bitmap.h"
#include "platform/bitmap_header.h"
#include "platform/files.h"
#include "platform/sdl/SdlWrap.h"

namespace platform {

namespace {

// A 24-bit picture of the largest surface side (8192) squared, and its
// header: no bigger bitmap can be loaded.
constexpr size_t MaxBitmapFileBytes = size_t(8192) * 8192 * 4 + 65536;

}  // namespace

std::unique_ptr<Bitmap> loadBitmapFile(const std::string& gameName, std::string& error) {
    const std::string path = resolvePath(gameName);
    // Our reader opens it (never waiting on a FIFO, only a regular file,
    // no more than the largest surface's pixels); SDL reads the bytes.
    std::vector<uint8_t> bytes;
    std::string readProblem;
    if (!readFile(path, bytes, readProblem, MaxBitmapFileBytes)) {
        error = path + ": cannot open (" + readProblem + ")";
        return nullptr;
    }
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!file) {
        error = path + ": " + SDL_GetError();
        return nullptr;
    }
    // SDL sets aside the picture's memory before it reads a row: the size
    // the header claims is checked first.
    uint8_t header[BitmapHeaderBytes];
    const size_t headerBytes = SDL_RWread(file, header, 1, sizeof header);
    const Sint64 fileSize = SDL_RWsize(file);
    std::string why;
    if (!checkBitmapHeader(header, headerBytes, fileSize > 0 ? uint64_t(fileSize) : 0, why) ||
        SDL_RWseek(file, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(file);
        error = path + ": " + (why.empty() ? std::string("cannot read") : why);
        return nullptr;
    }
    // SDL_LoadBMP_RW closes the file, whatever it answers.
    const sdl::SurfacePtr loaded(SDL_LoadBMP_RW(file, 1));
    if (!loaded) {
        error = path + ": " + SDL_GetError();
        return nullptr;
    }
    const sdl::SurfacePtr rgb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_XRGB8888, 0));
    if (!rgb) {
        error = path + ": " + SDL_GetError();
        return nullptr;
    }
    auto bitmap = std::make_unique<Bitmap>(rgb->w, rgb->h);
    SDL_LockSurface(rgb.get());
    for (int y = 0; y < rgb->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) + ptrdiff_t(y) * rgb->pitch);
        for (int x = 0; x < rgb->w; ++x) bitmap->setRgb(x, y, row[x] & 0xFFFFFF);
    }
    SDL_UnlockSurface(rgb.get());
    return bitmap;
}

}  // namespace platform
