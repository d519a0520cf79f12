/*
 * Encodes a surface as a PNG held wholly in memory, then writes it out in one go. The pixels are
 * unpacked to RGB rows, deflated by zlib and wrapped in chunks, whose lengths and checksums go out
 * as big-endian numbers. No file is created until compression has succeeded.
 */
#include <zlib.h>

#include <cstdio>
#include <vector>

#include "platform/headless.h"

namespace platform {

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, uint32_t(data.size()));
    // The checksum covers the type and the data but not the length, so start is taken after the
    // length is written.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

}  // namespace

bool writePng(const std::string& path, const Surface& surface, std::string& error) {
    const int32_t w = surface.width(), h = surface.height();
    std::vector<uint8_t> raw;
    raw.reserve(size_t(h) * (size_t(w) * 3 + 1));
    for (int32_t y = 0; y < h; ++y) {
        raw.push_back(0);  // no filter
        for (int32_t x = 0; x < w; ++x) {
            uint8_t r, g, b;
            unpackColour(surface.pixel(x, y), surface.layout(), r, g, b);
            raw.push_back(r);
            raw.push_back(g);
            raw.push_back(b);
        }
    }
    // compressBound gives the worst case; compress2 then sets packedSize to the bytes really used,
    // and the resize below drops the rest.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK) {
        error = path + ": compression failed";
        return false;
    }
    packed.resize(packedSize);

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, uint32_t(w));
    put32(header, uint32_t(h));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", packed);
    chunk(file, "IEND", {});

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = path + ": cannot create the file";
        return false;
    }
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose stands first so that the file is closed even after a short write; its own failure
    // counts too, as buffered bytes may be lost there.
    if (std::fclose(f) != 0 || !ok) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

}  // namespace platform
