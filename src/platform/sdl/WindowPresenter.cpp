/*
 * Turns a 16-bit frame into rows of 32-bit pixels in an SDL surface. Both present and prepare
 * fetch the window's surface and reach buildTable, which caches one converted value for each
 * 16-bit pixel and decides whether widenRow may stand in for that table. drawInto then picks the
 * output size, paints the borders, and converts a source row once, copying the finished row
 * wherever scaling repeats it. The table and the column map persist between frames, so a steady
 * window and layout cost only the row work.
 */
#include "platform/sdl/WindowPresenter.h"

#include <algorithm>
#include <cstring>

namespace platform::sdl {

// The table is rebuilt only when the SDL format code or the frame's layout differs from the last
// build, so calling this for every frame is cheap. With 65536 entries, any 16-bit pixel is a valid
// index.
void WindowPresenter::buildTable(const SDL_PixelFormat* format, PixelLayout layout) {
    if (!table_.empty() && tableFormat_ == format->format && tableLayout_ == layout) return;
    table_.resize(65536);
    for (uint32_t p = 0; p < 65536; ++p) {
        uint8_t r, g, b;
        unpackColour(uint16_t(p), layout, r, g, b);
        table_[p] = SDL_MapRGB(format, r, g, b);
    }
    tableFormat_ = format->format;
    tableLayout_ = layout;
    // Channels of 8 bits each: rows of one or two pixels a frame pixel are
    // widened by arithmetic, where it gives every entry of the table.
    direct_ = false;
    if (format->BytesPerPixel != 4 || format->Rloss || format->Gloss || format->Bloss) return;
    if (format->Rmask != 0xFFu << format->Rshift || format->Gmask != 0xFFu << format->Gshift ||
        format->Bmask != 0xFFu << format->Bshift)
        return;
    channels_ = {format->Rshift, format->Gshift, format->Bshift, format->Amask};
    // The arithmetic is compared with the table for every possible pixel, so direct_ becomes true
    // only if both paths draw identical values, alpha bits included.
    for (uint32_t p = 0; p < 65536; ++p)
        if (widenPixel(uint16_t(p), layout, channels_) != table_[p]) return;
    direct_ = true;
}

void WindowPresenter::drawInto(SDL_Surface* dst, const Surface& frame) {
    if (dst->format->BytesPerPixel != 4) return;
    buildTable(dst->format, frame.layout());
    const int32_t fw = frame.width(), fh = frame.height();
    if (fw <= 0 || fh <= 0) return;
    // A whole factor when at least 1x fits, else the largest fraction.
    int32_t outW, outH;
    // A 640 x 480 frame in a 1920 x 1080 surface gives min(3, 2) = 2: the picture is 1280 x 960,
    // with ox 320 and oy 60.
    const int32_t scale = std::min(dst->w / fw, dst->h / fh);
    if (scale >= 1) {
        outW = fw * scale;
        outH = fh * scale;
    } else if (int64_t(dst->w) * fh <= int64_t(dst->h) * fw) {
        // The width is the tighter limit: 640 x 480 into 500 x 400 compares 240000 with 256000 and
        // gives 500 x 375. The max keeps a very flat result at least one row high.
        outW = dst->w;
        outH = std::max(1, int32_t(int64_t(dst->w) * fh / fw));
    } else {
        outH = dst->h;
        outW = std::max(1, int32_t(int64_t(dst->h) * fw / fh));
    }
    const int32_t ox = (dst->w - outW) / 2, oy = (dst->h - outH) / 2;

    SDL_LockSurface(dst);
    auto* base = static_cast<uint8_t*>(dst->pixels);
    const uint32_t black = SDL_MapRGB(dst->format, 0, 0, 0);
    // Borders: rows above and below, columns left and right.
    for (int32_t y = 0; y < dst->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + size_t(y) * size_t(dst->pitch));
        if (y < oy || y >= oy + outH) {
            std::fill_n(row, dst->w, black);
        } else {
            std::fill_n(row, ox, black);
            std::fill_n(row + ox + outW, dst->w - ox - outW, black);
        }
    }
    if (int32_t(columnMap_.size()) != outW) {
        columnMap_.resize(size_t(outW));
        for (int32_t x = 0; x < outW; ++x) columnMap_[size_t(x)] = int32_t(int64_t(x) * fw / outW);
    }
    const uint32_t* lut = table_.data();
    int32_t lastSource = -1;
    uint32_t* lastRow = nullptr;
    for (int32_t y = 0; y < outH; ++y) {
        // At scale 2, output rows 0 and 1 both map to source row 0. Source rows never decrease, so
        // remembering just the last converted row catches every repeat.
        const int32_t sy = int32_t(int64_t(y) * fh / outH);
        auto* out = reinterpret_cast<uint32_t*>(base + size_t(oy + y) * size_t(dst->pitch)) + ox;
        if (sy == lastSource) {
            std::memcpy(out, lastRow, size_t(outW) * 4);
            continue;
        }
        const uint16_t* in = frame.pixels() + size_t(sy) * size_t(fw);
        if (direct_ && (scale == 1 || scale == 2)) {
            widenRow(out, in, fw, scale, frame.layout(), channels_);
        } else if (scale == 1) {
            for (int32_t x = 0; x < outW; ++x) out[x] = lut[in[x]];
        } else if (scale == 2) {
            for (int32_t x = 0; x < fw; ++x) out[2 * x] = out[2 * x + 1] = lut[in[x]];
        } else if (scale > 2) {
            for (int32_t x = 0; x < fw; ++x) std::fill_n(out + x * scale, scale, lut[in[x]]);
        } else {
            // Here scale is 0, the fractional case, and columnMap_ names the source column for
            // each output column; some columns are dropped.
            for (int32_t x = 0; x < outW; ++x) out[x] = lut[in[columnMap_[size_t(x)]]];
        }
        lastSource = sy;
        lastRow = out;
    }
    SDL_UnlockSurface(dst);
}

void WindowPresenter::prepare(SDL_Window* window, PixelLayout layout) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target || target->format->BytesPerPixel != 4) return;
    buildTable(target->format, layout);
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
}

// The surface is fetched again for each frame because SDL invalidates the old one when the window
// is resized.
void WindowPresenter::present(SDL_Window* window, const Surface& frame) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return;
    drawInto(target, frame);
    SDL_UpdateWindowSurface(window);
}

}  // namespace platform::sdl
