/*
 * Builds whole files in memory as byte strings, which the caller has to store. Sprite frames pass
 * through encodeRuns() first, because each frame's header gives the length of its run data.
 * Pictures and sound have sizes that follow from their dimensions, so their headers are computed
 * up front. Numbers go out low byte first through ByteWriter, which silently drops the bits above
 * the width written.
 */
#include "Formats.h"

namespace content {

std::vector<uint16_t> encodeRuns(const Frame16& f) {
    std::vector<uint16_t> words;
    for (int y = 0; y < f.height; ++y) {
        int col = 0;
        while (col < f.width) {
            int skip = 0;
            while (col + skip < f.width && !f.isOpaque(col + skip, y)) ++skip;
            // With only transparent pixels left, the row closes with a count of 0. For width 5 and
            // pixels - - A B - the words are 2, 2, A, B, 1, 0. A row whose last pixel is opaque
            // gets no closing pair.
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
        // The length counts 16-bit words, not bytes.
        w.u32(uint32_t(runs.size()));
        for (uint16_t v : runs) w.u16(v);
    }
    return w.bytes();
}

Bytes encodeBmp24(const Picture& pic) {
    // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded up to 16.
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
    // A positive height in the header means rows are stored bottom up. BMP wants blue first, so
    // at() must hold blue in its low byte.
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
    // Counts everything after this field: the WAVE tag, the format chunk with its header, and the
    // data chunk. 100 samples give 200 data bytes and 238 here.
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
