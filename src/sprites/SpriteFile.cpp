/*
 * Decodes sprite image files into arrays of frames. The three loaders differ only in the treatment
 * they build; loadTreated reads the file into memory and decodeSpriteFile does the rest. For each
 * frame it checks the header and the runs before it touches a pixel, then recolours and converts
 * in place. A refusal at any frame drops the whole array, so callers get a complete sequence or
 * null with a reason.
 */
#include "sprites/SpriteFile.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "sprites/SpriteRuns.h"

namespace {

// A little-endian cursor over the file's bytes. u16 and u32 test the remaining length themselves;
// words and skip rely on the caller having done so.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    size_t left() const { return bytes_.size() - pos_; }
    bool u16(uint16_t& v) {
        if (left() < 2) return false;
        // The casts keep a byte of 0x80 or more from being sign-extended into the upper bits.
        // Bytes 34 12 (hex) give 0x1234.
        v = uint16_t(uint8_t(bytes_[pos_]) | uint8_t(bytes_[pos_ + 1]) << 8);
        pos_ += 2;
        return true;
    }
    bool u32(uint32_t& v) {
        uint16_t lo = 0, hi = 0;
        // Testing for four bytes at once means a failed read moves nothing and both halves below
        // succeed.
        if (left() < 4) return false;
        u16(lo);
        u16(hi);
        v = uint32_t(lo) | uint32_t(hi) << 16;
        return true;
    }
    void words(uint16_t* out, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) u16(out[i]);
    }
    void skip(size_t n) { pos_ += n; }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

bool fail(std::string& error, std::string_view name, const std::string& text) {
    error = std::string(name) + ": " + text;
    return false;
}

// Returns null so that the decoder can set the reason and leave in one statement.
SpriteSequence refuse(std::string& error, std::string_view name, const std::string& text) {
    fail(error, name, text);
    return nullptr;
}

// A sprite file holds at most 4096 frames of at most 4096 x 4096 pixels in
// runs; real ones are a few hundred kilobytes.
bool readFile(std::string_view path, std::string& out, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!platform::readFile(path, bytes, why)) return fail(error, path, "cannot be opened (" + why + ")");
    out.assign(bytes.begin(), bytes.end());
    return true;
}

SpriteSequence loadTreated(std::string_view path, bool is555, const SpriteTreatment& t, std::string& error) {
    std::string bytes;
    if (!readFile(path, bytes, error)) return nullptr;
    return decodeSpriteFile(bytes, path, is555, t, error);
}

}  // namespace

// Works in 5-6-5 whatever the display uses; conversion to 5-5-5 is a later step.
uint16_t treatPixel(uint16_t p, const SpriteTreatment& t) {
    switch (t.code) {
    case TreatFill: return t.colour;
    case TreatTint: return tintPixel<Layout565>(p, t.colour);
    case TreatAlpha: return alphaPixel<Layout565>(p, t.colour, t.level);
    default: return p;
    }
}

SpriteSequence decodeSpriteFile(std::string_view bytes, std::string_view name, bool is555, const SpriteTreatment& t,
                                std::string& error) {
    // The size is tested first because memcmp reads 15 bytes.
    if (bytes.size() < SpriteMagicSize || std::memcmp(bytes.data(), SpriteMagic, SpriteMagicSize) != 0)
        return refuse(error, name, "not a sprite image file (wrong magic)");
    Reader in(bytes);
    in.skip(SpriteMagicSize);
    uint16_t frameCount;
    if (!in.u16(frameCount)) return refuse(error, name, "file ends before the frame count");
    if (frameCount == 0) return refuse(error, name, "holds no frames");

    SpriteSequence sequence(new SpriteFrame[frameCount]);
    for (uint32_t n = 0; n < frameCount; ++n) {
        SpriteFrame& f = sequence[n];
        const std::string frameName = "frame " + std::to_string(n) + ": ";
        uint16_t header, width, height;
        uint32_t wordCount;
        if (!in.u16(header) || !in.u16(width) || !in.u16(height) || !in.u32(wordCount))
            return refuse(error, name, frameName + "file ends inside the frame header");
        if (width > MaxSpriteSide || height > MaxSpriteSide)
            return refuse(error, name, frameName + "absurd size " + std::to_string(width) + " x " +
                                         std::to_string(height));
        // Halving the bytes left avoids doubling wordCount, which could wrap in 32 bits:
        // 0x80000001 words would come out as 2 bytes. The test also comes before the allocation,
        // so a false count cannot demand gigabytes.
        if (wordCount > in.left() / 2)
            return refuse(error, name, frameName + "claims " + std::to_string(wordCount) +
                                         " words of run data but the file holds " + std::to_string(in.left() / 2));
        f.count = header;
        f.width = width;
        f.height = height;
        f.wordCount = wordCount;
        if (wordCount) {
            f.runs = std::make_unique<uint16_t[]>(wordCount);
            in.words(f.runs.get(), wordCount);
        }
        // Must pass before the pixel walk below, which follows the counts stored in the runs.
        const std::string problem = checkRuns(width, height, f.runs.get(), wordCount);
        if (!problem.empty()) return refuse(error, name, frameName + problem);
        // Treatment comes first because its colour and arithmetic are 5-6-5; after to555 the
        // channel bits would no longer line up.
        forEachOpaquePixel(f, [&](uint16_t& p) {
            p = treatPixel(p, t);
            if (is555) p = to555(p);
        });
    }
    // Set after the loop, which has put the header word of the first block here.
    sequence[0].count = frameCount;
    return sequence;
}

SpriteSequence loadSprite(std::string_view path, bool is555, std::string& error) {
    return loadTreated(path, is555, {}, error);
}

SpriteSequence loadSpriteColoured(std::string_view path, bool is555, uint16_t colour, int32_t code,
                                  std::string& error) {
    // A code other than fill or tint becomes 0, so the pixels keep their colours.
    return loadTreated(path, is555, {code == TreatFill || code == TreatTint ? code : 0, colour, 0}, error);
}

SpriteSequence loadSpriteAlpha(std::string_view path, bool is555, uint16_t colour, int32_t level, int32_t code,
                               std::string& error) {
    // The level keeps its low 16 bits: -1 becomes 65535 and 65537 becomes 1.
    return loadTreated(path, is555, {code == TreatAlpha ? code : 0, colour, int32_t(uint16_t(level))}, error);
}
