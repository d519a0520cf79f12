// Colour-keyed 16-bit surfaces and pictures loaded from bitmap files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/surface.h"

using SurfacePtr = std::unique_ptr<platform::Surface>;

// System-memory surface keyed with pure green of its own pixel format.
SurfacePtr createWorkSurface(int32_t width, int32_t height);
// Surface wherever the driver prefers, keyed with pure green of `is555`.
SurfacePtr createVideoSurface(int32_t width, int32_t height);
// Null when the file is missing or unreadable, with the reason in error.
SurfacePtr loadSurfaceBitmap(const std::string& path, std::string& error);
SurfacePtr loadVideoBitmap(const std::string& path, std::string& error);
// 0 when copied (the surface's device context could be had).
int copyBitmapToSurface(platform::Surface* surface, const platform::Bitmap& bitmap, int32_t width, int32_t height);
