#include "platform/bitmap.h"

#include <SDL.h>

#include "platform/files.h"

namespace platform {

std::unique_ptr<Bitmap> loadBitmapFile(const std::string& gameName, std::string& error) {
    const std::string path = resolvePath(gameName);
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        error = path + ": cannot open";
        return nullptr;
    }
    SDL_Surface* loaded = SDL_LoadBMP_RW(file, 1);
    if (!loaded) {
        error = path + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_XRGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) {
        error = path + ": " + SDL_GetError();
        return nullptr;
    }
    auto bitmap = std::make_unique<Bitmap>(rgb->w, rgb->h);
    SDL_LockSurface(rgb);
    for (int y = 0; y < rgb->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch);
        for (int x = 0; x < rgb->w; ++x) bitmap->setRgb(x, y, row[x] & 0xFFFFFF);
    }
    SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
    return bitmap;
}

}  // namespace platform
