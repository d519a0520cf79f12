/*
 * Renders sprite frames or a whole bitmap into a PNG for looking over. The file-based entry point
 * picks the route: a bitmap is copied out as it is, while a sprite file is either decoded directly
 * or loaded through a sequence file, which can add derived frames. The expanded frames then go to
 * the grid-drawing overload. Errors come back as text, and an empty string means success; messages
 * from a sequence load go into notes even when it succeeds.
 */
#include "Sheet.h"

#include "ContentReader.h"
#include "EnginePass.h"

#include "platform/files.h"
#include "sprites/SequenceFile.h"
#include "sprites/SpriteFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace content {

namespace {

// Writes straight into the surface's memory with no bounds test, so the caller must leave room for
// the scaled frame and must flush before and mark dirty after. Transparent pixels are skipped,
// which keeps the background visible.
void putFrame(cairo_surface_t* s, const Frame16& f, int ox, int oy, int scale) {
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (!f.isOpaque(x, y)) continue;
            const uint16_t v = f.pixel(x, y);
            // Widens 5, 6 and 5 bits to 0-255 so that full intensity gives exactly 255. For
            // example 0x8410 holds 16, 32 and 16, which become 131, 129 and 131.
            const uint32_t r = (v >> 11) * 255 / 31, g = ((v >> 5) & 63) * 255 / 63, b = (v & 31) * 255 / 31;
            const uint32_t argb = 0xFF000000u | r << 16 | g << 8 | b;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) {
                    unsigned char* px = data + size_t(oy + y * scale + dy) * size_t(stride) + size_t(ox + x * scale + dx) * 4;
                    // Cairo's 32-bit pixels are words in the machine's own byte order, so copying
                    // the whole word is right on either endianness. With alpha at 255,
                    // premultiplied and plain colour are the same.
                    std::copy_n(reinterpret_cast<const unsigned char*>(&argb), 4, px);
                }
        }
}

}  // namespace

// Only frames sets the cell size, so the derived ones are expected to be no larger than the
// largest of them.
std::string writeContactSheet(const std::vector<Frame16>& frames, const std::vector<Frame16>& derived,
                              const std::string& pngPath) {
    if (frames.empty()) return "no frames";
    int maxW = 0, maxH = 0;
    for (const Frame16& f : frames) {
        maxW = std::max(maxW, f.width);
        maxH = std::max(maxH, f.height);
    }
    // Small sprites are enlarged by whole factors: up to 32 by 32 three times, up to 64 by 64
    // twice, larger ones not at all.
    const int scale = maxW <= 32 && maxH <= 32 ? 3 : (maxW <= 64 && maxH <= 64 ? 2 : 1);
    const int cellW = maxW * scale + 8, label = 14;
    const int rows = derived.empty() ? 1 : 2;
    const int cellH = (maxH * scale + 4) * rows + label + 4;
    const int n = int(frames.size());
    // Aims at a sheet about 1200 wide. Twenty 32 by 32 frames with derived ones give scale 3,
    // cells of 104 by 218, 11 columns and 2 rows. The lower bound of 1 matters for very wide
    // frames, where 1200 / cellW is 0 and the next line would divide by it.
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
        const Frame16& img = frames[size_t(i)];
        // The half-pixel offsets centre the line on whole pixels, so the outline lies just outside
        // the frame and covers none of it.
        cairo_rectangle(cr, cx + 3.5, cy + label + 1.5, img.width * scale + 1, img.height * scale + 1);
        setColour(cr, rgb8(90, 90, 120));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // Cairo's pending drawing must reach memory before the direct writes, and mark_dirty
        // afterwards tells it the pixels changed. Both are needed for each cell, because labels
        // and outlines are drawn through Cairo in between.
        cairo_surface_flush(s);
        putFrame(s, img, cx + 4, cy + label + 2, scale);
        // Placed by the tallest frame's height, so the lower row lines up across cells of
        // different heights.
        if (size_t(i) < derived.size()) putFrame(s, derived[size_t(i)], cx + 4, cy + label + 2 + maxH * scale + 4, scale);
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
            // Forces full alpha, so the picture comes out opaque.
            const uint32_t argb = 0xFF000000u | pic.at(x, y);
            std::copy_n(reinterpret_cast<const unsigned char*>(&argb), 4, data + size_t(y) * size_t(stride) + size_t(x) * 4);
        }
    cairo_surface_mark_dirty(s);
    if (!canvas.writePng(pngPath)) return pngPath + ": cannot write";
    return {};
}

namespace {

namespace fs = std::filesystem;

// Compares the files themselves, so different spellings of one path match. With the error code
// passed in, a missing file gives false instead of throwing.
bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

// The sprite file through the sequence file, as a stage loads it: the
// content folder is the one the sequence file's paths resolve from (its
// own folder's parent, as in the game's "sprite\\..." names, or its own).
std::string loadThroughSequence(const fs::path& spriteFile, const fs::path& sequenceFile, std::vector<Frame16>& frames,
                                std::vector<Frame16>& derived, std::vector<std::string>& notes) {
    std::error_code ec;
    // Made absolute first, because a bare file name has no parent folders to try.
    const fs::path seq = fs::absolute(sequenceFile, ec);
    if (ec) return sequenceFile.string() + ": cannot be found from the current folder (" + ec.message() + ")";
    for (const fs::path& folder : {seq.parent_path().parent_path(), seq.parent_path()}) {
        int index = -1;
        // No early exit: if several records open the same sprite file, the last one listed is
        // used.
        for (const auto& [i, source] : spriteSources(seq.string()))
            if (sameFile(platform::resolvePath((folder / source.path).string()), spriteFile)) index = i;
        if (index < 0) continue;
        // Lives until the function returns, so both the load and the expansion of the frames
        // happen while the session exists.
        const EngineSession session(folder, engineModes().front());
        if (!session.ok()) return session.error();
        LoadMessages messages;
        const fs::path relative = fs::relative(seq, folder, ec);
        if (ec) return seq.string() + ": cannot be found from " + folder.string() + " (" + ec.message() + ")";
        loadSequenceFile(relative.string(), &messages);
        for (const std::string& m : messages) notes.push_back(toolMessage(m));
        const SpriteFrame* sequence = sequenceTable[index].get();
        if (!sequence) return spriteFile.string() + ": the sequence file does not load it (see above)";
        // The first frame carries the count for the whole sequence.
        for (uint32_t f = 0; f < sequence[0].count; ++f) {
            frames.push_back(expandFrame(sequence[f]));
            if (sequence[f].derived) derived.push_back(expandFrame(*sequence[f].derived));
        }
        // Derived frames are stored without their index, so one gap would put the later ones under
        // the wrong frames. With 8 frames and 7 derived, none are shown.
        if (derived.size() != frames.size()) derived.clear();
        return {};
    }
    return sequenceFile.string() + ": no sprite record opens " + spriteFile.string();
}

}  // namespace

std::string writeContactSheet(const std::string& spriteFile, const std::string& sequenceFile, const std::string& pngPath,
                              std::vector<std::string>& notes) {
    const std::string ending = spriteFile.size() > 4 ? spriteFile.substr(spriteFile.size() - 4) : "";
    // A bitmap is a single picture, so any sequence file given is not consulted.
    if (ending == ".bmp" || ending == ".BMP") {
        const BitmapData b = readBitmapFile(spriteFile);
        if (!b.error.empty()) return spriteFile + ": " + b.error;
        return writePicturePng(b.picture, pngPath);
    }
    std::vector<Frame16> frames, derived;
    if (!sequenceFile.empty()) {
        const std::string error = loadThroughSequence(spriteFile, sequenceFile, frames, derived, notes);
        if (!error.empty()) return error;
    } else {
        // Without a sequence file derived stays empty, and the sheet has one row of pictures per
        // cell. Binary mode keeps line-end translation from altering the bytes.
        std::ifstream in(spriteFile, std::ios::binary);
        if (!in) return spriteFile + ": cannot be opened";
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string error;
        const SpriteSequence sequence = decodeSpriteFile(bytes.str(), spriteFile, false, {}, error);
        if (!sequence) return error;
        for (uint32_t f = 0; f < sequence[0].count; ++f) frames.push_back(expandFrame(sequence[f]));
    }
    return writeContactSheet(frames, derived, pngPath);
}

}  // namespace content
