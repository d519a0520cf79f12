// Bitmap files through SDL's reader, converted to 0x00RRGGBB.
#include <SDL.h>

#include "platform/bitmap.h"
#include "platform/files.h"
#include "platform/sdl/SdlWrap.h"

namespace platform {

std::unique_ptr<Bitmap> loadBitmapFile(const std::string& gameName, std::string& error) {
    const std::string path = resolvePath(gameName);
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        error = path + ": cannot open";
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
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch);
        for (int x = 0; x < rgb->w; ++x) bitmap->setRgb(x, y, row[x] & 0xFFFFFF);
    }
    SDL_UnlockSurface(rgb.get());
    return bitmap;
}

}  // namespace platform
