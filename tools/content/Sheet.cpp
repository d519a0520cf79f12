#include "Sheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace content {

namespace {

void putFrame(cairo_surface_t* s, const Frame16& f, int ox, int oy, int scale, const SequenceRecord* recolour) {
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (!f.isOpaque(x, y)) continue;
            uint16_t v = f.pixel(x, y);
            if (recolour) v = treatPixel(v, recolour->modifier, recolour->colour, recolour->level);
            const uint32_t r = (v >> 11) * 255 / 31, g = ((v >> 5) & 63) * 255 / 63, b = (v & 31) * 255 / 31;
            const uint32_t argb = 0xFF000000u | r << 16 | g << 8 | b;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) {
                    unsigned char* px = data + size_t(oy + y * scale + dy) * size_t(stride) + size_t(ox + x * scale + dx) * 4;
                    std::copy_n(reinterpret_cast<const unsigned char*>(&argb), 4, px);
                }
        }
}

}  // namespace

std::string writeContactSheet(const DecodedSprite& sprite, const SequenceRecord* recolour, const std::string& pngPath) {
    if (sprite.frames.empty()) return "no frames";
    int maxW = 0, maxH = 0;
    for (const DecodedFrame& f : sprite.frames) {
        maxW = std::max(maxW, int(f.image.width));
        maxH = std::max(maxH, int(f.image.height));
    }
    const int scale = maxW <= 32 && maxH <= 32 ? 3 : (maxW <= 64 && maxH <= 64 ? 2 : 1);
    const int cellW = maxW * scale + 8, label = 14;
    const int rows = recolour ? 2 : 1;
    const int cellH = (maxH * scale + 4) * rows + label + 4;
    const int n = int(sprite.frames.size());
    const int columns = std::clamp(1200 / cellW, 1, std::max(1, n));
    const int gridRows = (n + columns - 1) / columns;
    Canvas canvas(columns * cellW, gridRows * cellH);
    cairo_t* cr = canvas.cr();
    // a dark checkerboard shows which pixels are transparent
    for (int y = 0; y < canvas.height(); y += 8)
        for (int x = 0; x < canvas.width(); x += 8) {
            cairo_rectangle(cr, x, y, 8, 8);
            setColour(cr, ((x + y) / 8) % 2 ? rgb8(52, 52, 60) : rgb8(40, 40, 46));
            cairo_fill(cr);
        }
    cairo_surface_t* s = cairo_get_target(cr);
    for (int i = 0; i < n; ++i) {
        const int cx = (i % columns) * cellW, cy = (i / columns) * cellH;
        plainText(cr, std::to_string(i), cx + 3, cy + 11, 10, rgb8(255, 255, 140), false);
        const Frame16& img = sprite.frames[size_t(i)].image;
        cairo_rectangle(cr, cx + 3.5, cy + label + 1.5, img.width * scale + 1, img.height * scale + 1);
        setColour(cr, rgb8(90, 90, 120));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_surface_flush(s);
        putFrame(s, img, cx + 4, cy + label + 2, scale, nullptr);
        if (recolour) putFrame(s, img, cx + 4, cy + label + 2 + maxH * scale + 4, scale, recolour);
        cairo_surface_mark_dirty(s);
    }
    if (!canvas.writePng(pngPath)) return pngPath + ": cannot write";
    return {};
}

std::string writePicturePng(const Picture& pic, const std::string& pngPath) {
    Canvas canvas(pic.width, pic.height);
    cairo_surface_t* s = cairo_get_target(canvas.cr());
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const uint32_t argb = 0xFF000000u | pic.at(x, y);
            std::copy_n(reinterpret_cast<const unsigned char*>(&argb), 4, data + size_t(y) * size_t(stride) + size_t(x) * 4);
        }
    cairo_surface_mark_dirty(s);
    if (!canvas.writePng(pngPath)) return pngPath + ": cannot write";
    return {};
}

std::string writeContactSheet(ContentReader& reader, const std::string& spriteFile, const std::string& sequenceFile,
                              const std::string& pngPath) {
    if (spriteFile.size() > 4 && (spriteFile.substr(spriteFile.size() - 4) == ".bmp" || spriteFile.substr(spriteFile.size() - 4) == ".BMP")) {
        const BitmapData b = reader.readBitmap(spriteFile);
        if (!b.error.empty()) return spriteFile + ": " + b.error;
        return writePicturePng(b.picture, pngPath);
    }
    const DecodedSprite sprite = reader.readSprite(spriteFile);
    if (!sprite.error.empty()) return spriteFile + ": " + sprite.error;
    std::optional<SequenceRecord> recolour;
    if (!sequenceFile.empty()) {
        const SequenceFileData seq = reader.readSequenceFile(sequenceFile);
        auto base = [](std::string s) {
            for (char& c : s) {
                if (c == '\\') c = '/';
                c = char(std::tolower(static_cast<unsigned char>(c)));
            }
            const size_t slash = s.rfind('/');
            return slash == std::string::npos ? s : s.substr(slash + 1);
        };
        int index = -1;
        for (const SequenceRecord& r : seq.records) {
            if (r.kind == SequenceRecord::Sprite && base(r.path) == base(spriteFile)) {
                index = r.index;
                if (r.modifier.rfind("derived", 0) == 0) recolour = r;
            } else if (r.kind == SequenceRecord::Derived && r.index == index) {
                recolour = r;
            }
        }
    }
    return writeContactSheet(sprite, recolour ? &*recolour : nullptr, pngPath);
}

}  // namespace content
