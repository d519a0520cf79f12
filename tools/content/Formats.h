// Encoders for the game's file formats. Reading them back is the engine's
// business (EnginePass.h).
#pragma once

#include "Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content {

using Bytes = std::string;

class ByteWriter {
public:
    void u8(uint32_t v) { bytes_.push_back(char(v & 255)); }
    void u16(uint32_t v) { u8(v); u8(v >> 8); }
    void u32(uint32_t v) { u16(v); u16(v >> 16); }
    void u16be(uint32_t v) { u8(v >> 8); u8(v); }
    void u32be(uint32_t v) { u16be(v >> 16); u16be(v); }
    void text(const std::string& s) { bytes_ += s; }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// Run data of one frame: rows top to bottom, (skip, count, pixels...) runs,
// every row encoded completely and a trailing skip always followed by 0.
std::vector<uint16_t> encodeRuns(const Frame16& frame);
Bytes encodeSpriteFile(const std::vector<Frame16>& frames);

Bytes encodeBmp24(const Picture& picture);

// Mono 16-bit PCM with the 18-byte format chunk the game's reader wants.
Bytes encodeWav(const std::vector<int16_t>& samples, int rate);

}  // namespace content
