/*
 * Turns a .bmp on disk into a Bitmap: the path is resolved, the header checked, then SDL decodes
 * the file and converts it to one 32-bit format whose rows are copied out. Each failure returns
 * null and leaves its reason in a string shared by all loads, which a later success does not
 * clear.
 */
#include "platform/bitmap.h"

#include <SDL.h>

#include <cstddef>

#include "platform/bitmap_header.h"
#include "platform/files.h"

namespace platform {

namespace {
std::string bitmapError;
}

std::string lastBitmapError() { return bitmapError; }

std::unique_ptr<Bitmap> loadBitmapFile(const std::string& gameName) {
    const std::string path = resolvePath(gameName);
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        bitmapError = path + ": cannot open";
        return nullptr;
    }
    // SDL sets aside the picture's memory before it reads a row: the size
    // the header claims is checked first.
    uint8_t header[BitmapHeaderBytes];
    const size_t headerBytes = SDL_RWread(file, header, 1, sizeof header);
    const Sint64 fileSize = SDL_RWsize(file);
    std::string why;
    // A size SDL cannot tell is negative and counts as 0. The decoder reads from the current
    // position, hence the seek back; if only that fails, why is still empty.
    if (!checkBitmapHeader(header, headerBytes, fileSize > 0 ? uint64_t(fileSize) : 0, why) ||
        SDL_RWseek(file, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(file);
        bitmapError = path + ": " + (why.empty() ? std::string("cannot read") : why);
        return nullptr;
    }
    // The 1 makes SDL close file, even on failure.
    SDL_Surface* loaded = SDL_LoadBMP_RW(file, 1);
    if (!loaded) {
        bitmapError = path + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_XRGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) {
        bitmapError = path + ": " + SDL_GetError();
        return nullptr;
    }
    auto bitmap = std::make_unique<Bitmap>(rgb->w, rgb->h);
    SDL_LockSurface(rgb);
    for (int y = 0; y < rgb->h; ++y) {
        // Rows lie pitch bytes apart, which may be more than 4 * w.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) + ptrdiff_t(y) * rgb->pitch);
        for (int x = 0; x < rgb->w; ++x) bitmap->setRgb(x, y, row[x] & 0xFFFFFF);
    }
    SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
    return bitmap;
}

}  // namespace platform
