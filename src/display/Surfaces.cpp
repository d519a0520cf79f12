/*
 * Creates 16-bit surfaces that carry a pure-green colour key and fills them from bitmap files.
 * Both loaders run one template, which reads the file, has the chosen creator make a surface of
 * the bitmap's size and copies the pixels in through a device context. The creators need
 * game.directDraw to be set first and return null until it is.
 */
#include "display/Surfaces.h"

#include "display/Display.h"
#include "settings/Settings.h"
#include "state/GameState.h"

namespace {

SurfacePtr createSurface(int32_t width, int32_t height, platform::SurfaceKind kind) {
    if (!game.directDraw) return nullptr;
    return game.directDraw->createSurface(width, height, kind);
}

template <SurfacePtr (*create)(int32_t, int32_t)>
SurfacePtr loadBitmap(const std::string& path, std::string& error) {
    auto bitmap = platform::loadBitmapFile(path, error);
    if (!bitmap) return nullptr;
    SurfacePtr surface = create(bitmap->width(), bitmap->height());
    if (!surface) {
        // A failed read leaves its reason to loadBitmapFile; a surface that cannot be made has
        // none yet, so it is written here.
        error = path + ": cannot create a surface of " + std::to_string(bitmap->width()) + " x " +
                    std::to_string(bitmap->height());
        return nullptr;
    }
    copyBitmapToSurface(surface.get(), *bitmap, bitmap->width(), bitmap->height());
    return surface;
}

}  // namespace

SurfacePtr createWorkSurface(int32_t width, int32_t height) {
    SurfacePtr s = createSurface(width, height, platform::SurfaceKind::SystemMemory);
    if (!s) return nullptr;
    // Green bits all set: 0x07E0 when green and blue take 11 bits (565),
    // otherwise five green bits at the blue field's width.
    PixelFormatInfo info;
    probePixelFormat(s.get(), info);
    // With five green bits above five blue ones, greenShift is 5 and the key is 0x1F << 5 =
    // 0x03E0.
    s->setColorKey(info.redShift == 11 ? 0x07E0 : uint16_t(0x1F << info.greenShift));
    return s;
}

SurfacePtr createVideoSurface(int32_t width, int32_t height) {
    SurfacePtr s = createSurface(width, height, platform::SurfaceKind::Video);
    if (!s) return nullptr;
    // This key follows the setting, not a probe of the surface; without settings it is the 565
    // green.
    s->setColorKey(game.settings && game.settings->is555 ? 0x03E0 : 0x07E0);
    return s;
}

SurfacePtr loadSurfaceBitmap(const std::string& path, std::string& error) {
    return loadBitmap<createWorkSurface>(path, error);
}
SurfacePtr loadVideoBitmap(const std::string& path, std::string& error) {
    return loadBitmap<createVideoSurface>(path, error);
}

int copyBitmapToSurface(platform::Surface* surface, const platform::Bitmap& bitmap, int32_t width, int32_t height) {
    auto dc = surface->getDC();
    if (!dc) return -1;
    dc->copyBitmap(bitmap, width, height);
    return 0;
}
