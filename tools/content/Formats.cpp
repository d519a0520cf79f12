#include "Formats.h"

namespace content {

std::vector<uint16_t> encodeRuns(const Frame16& f) {
    std::vector<uint16_t> words;
    for (int y = 0; y < f.height; ++y) {
        int col = 0;
        while (col < f.width) {
            int skip = 0;
            while (col + skip < f.width && !f.isOpaque(col + skip, y)) ++skip;
            if (col + skip == f.width) {
                words.push_back(uint16_t(skip));
                words.push_back(0);
                col = f.width;
                break;
            }
            int count = 0;
            while (col + skip + count < f.width && f.isOpaque(col + skip + count, y)) ++count;
            words.push_back(uint16_t(skip));
            words.push_back(uint16_t(count));
            for (int i = 0; i < count; ++i) words.push_back(f.pixel(col + skip + i, y));
            col += skip + count;
        }
    }
    return words;
}

Bytes encodeSpriteFile(const std::vector<Frame16>& frames) {
    ByteWriter w;
    w.text(std::string("QXSpriteVer1.0", 14));
    w.u8(0);
    w.u16(uint32_t(frames.size()));
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::vector<uint16_t> runs = encodeRuns(frames[i]);
        w.u16(i == 0 ? uint32_t(frames.size()) : 0);
        w.u16(uint32_t(frames[i].width));
        w.u16(uint32_t(frames[i].height));
        w.u32(uint32_t(runs.size()));
        for (uint16_t v : runs) w.u16(v);
    }
    return w.bytes();
}

std::string decodeRuns(const std::vector<uint16_t>& runs, int width, int height, Frame16& out) {
    out.width = width;
    out.height = height;
    out.pixels.assign(size_t(width) * size_t(height), 0);
    out.opaque.assign(size_t(width) * size_t(height), 0);
    size_t i = 0;
    int row = 0, col = 0;
    while (i < runs.size()) {
        if (row >= height) return "run data continues past the last row";
        if (i + 1 >= runs.size()) return "row " + std::to_string(row) + ": run cut short";
        const int skip = runs[i], count = runs[i + 1];
        i += 2;
        col += skip;
        if (col > width) return "row " + std::to_string(row) + ": skip passes the row end";
        if (col == width && count != 0) return "row " + std::to_string(row) + ": skip to the row end not followed by count 0";
        if (col + count > width) return "row " + std::to_string(row) + ": opaque run crosses the row end";
        if (i + size_t(count) > runs.size()) return "row " + std::to_string(row) + ": pixels missing";
        for (int k = 0; k < count; ++k) {
            const size_t p = size_t(row) * size_t(width) + size_t(col + k);
            out.pixels[p] = runs[i + size_t(k)];
            out.opaque[p] = 1;
        }
        i += size_t(count);
        col += count;
        if (col == width) {
            col = 0;
            ++row;
        }
    }
    if (row != height || col != 0) return "run data ends at row " + std::to_string(row) + " of " + std::to_string(height);
    return {};
}

namespace {

struct ByteReader {
    const Bytes& b;
    size_t pos = 0;
    bool ok = true;
    uint32_t u8() {
        if (pos >= b.size()) {
            ok = false;
            return 0;
        }
        return uint8_t(b[pos++]);
    }
    uint32_t u16() { const uint32_t lo = u8(); return lo | u8() << 8; }
    uint32_t u32() { const uint32_t lo = u16(); return lo | u16() << 16; }
};

}  // namespace

DecodedSprite decodeSpriteFile(const Bytes& bytes) {
    DecodedSprite out;
    if (bytes.size() < 17 || bytes.compare(0, 14, "QXSpriteVer1.0") != 0 || bytes[14] != 0) {
        out.error = "not a sprite image file (magic QXSpriteVer1.0 missing)";
        return out;
    }
    ByteReader r{bytes, 15};
    const uint32_t count = r.u16();
    if (count == 0) {
        out.error = "frame count is 0";
        return out;
    }
    for (uint32_t f = 0; f < count; ++f) {
        DecodedFrame frame;
        frame.headerWord = uint16_t(r.u16());
        const int w = int(r.u16()), h = int(r.u16());
        const uint32_t words = r.u32();
        const std::string where = "frame " + std::to_string(f) + ": ";
        if (!r.ok || bytes.size() - r.pos < size_t(words) * 2) {
            out.error = where + "file ends inside the frame";
            return out;
        }
        if (w == 0 || h == 0) {
            out.error = where + "width or height is 0";
            return out;
        }
        if (words >= 65536) {
            out.error = where + "more than 65535 words of run data";
            return out;
        }
        frame.runs.resize(words);
        for (uint32_t k = 0; k < words; ++k) frame.runs[k] = uint16_t(r.u16());
        const std::string problem = decodeRuns(frame.runs, w, h, frame.image);
        if (!problem.empty()) {
            out.error = where + problem;
            return out;
        }
        out.frames.push_back(std::move(frame));
    }
    return out;
}

Bytes encodeBmp24(const Picture& pic) {
    const uint32_t rowBytes = (uint32_t(pic.width) * 3 + 3) & ~3u;
    const uint32_t dataSize = rowBytes * uint32_t(pic.height);
    ByteWriter w;
    w.text("BM");
    w.u32(54 + dataSize);
    w.u32(0);
    w.u32(54);
    w.u32(40);
    w.u32(uint32_t(pic.width));
    w.u32(uint32_t(pic.height));
    w.u16(1);
    w.u16(24);
    w.u32(0);
    w.u32(dataSize);
    w.u32(2835);
    w.u32(2835);
    w.u32(0);
    w.u32(0);
    for (int y = pic.height - 1; y >= 0; --y) {
        for (int x = 0; x < pic.width; ++x) {
            const uint32_t v = pic.at(x, y);
            w.u8(v);
            w.u8(v >> 8);
            w.u8(v >> 16);
        }
        for (uint32_t pad = uint32_t(pic.width) * 3; pad < rowBytes; ++pad) w.u8(0);
    }
    return w.bytes();
}

Bytes encodeWav(const std::vector<int16_t>& samples, int rate) {
    ByteWriter w;
    const uint32_t dataBytes = uint32_t(samples.size()) * 2;
    w.text("RIFF");
    w.u32(4 + 8 + 18 + 8 + dataBytes + (dataBytes & 1));
    w.text("WAVE");
    w.text("fmt ");
    w.u32(18);
    w.u16(1);  // PCM
    w.u16(1);  // mono
    w.u32(uint32_t(rate));
    w.u32(uint32_t(rate) * 2);
    w.u16(2);
    w.u16(16);
    w.u16(0);  // cbSize
    w.text("data");
    w.u32(dataBytes);
    for (int16_t s : samples) w.u16(uint16_t(s));
    return w.bytes();
}

}  // namespace content
