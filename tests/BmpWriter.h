// Writes small Windows bitmap fixtures: 24-bit, bottom-up rows.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "WavWriter.h"

// colour(x, y) answers 0x00RRGGBB for the pixel at (x, y), y from the top.
inline void writeBmp24(const std::string& path, int width, int height, const std::function<uint32_t(int, int)>& colour) {
    const int rowBytes = (width * 3 + 3) & ~3;
    std::vector<uint8_t> data(size_t(rowBytes) * size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            uint8_t* p = data.data() + size_t(height - 1 - y) * size_t(rowBytes) + size_t(x) * 3;
            p[0] = uint8_t(c);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c >> 16);
        }
    auto le = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
    };
    std::string file = "BM";
    le(file, uint32_t(54 + data.size()), 4);
    le(file, 0, 4);
    le(file, 54, 4);
    le(file, 40, 4);
    le(file, uint32_t(width), 4);
    le(file, uint32_t(height), 4);
    le(file, 1, 2);
    le(file, 24, 2);
    le(file, 0, 4);
    le(file, uint32_t(data.size()), 4);
    le(file, 2835, 4);
    le(file, 2835, 4);
    le(file, 0, 4);
    le(file, 0, 4);
    file.append(reinterpret_cast<const char*>(data.data()), data.size());
    TempDir::write(path, file);
}

// The nine start-up pictures, in plain colours, and the twenty sound
// effects, which the start-up loads too.
inline void writeStartupContent() {
    writeStartupSounds();
    writeBmp24("cg/loading.bmp", 250, 300, [](int x, int y) { return 0xC08040u + uint32_t((x + y) % 32); });
    const char* names[] = {"title", "Option", "Select", "Sel1", "Sel2", "Cursor", "Number", "clear"};
    for (const char* n : names)
        writeBmp24(std::string("cg/") + n + ".bmp", 640, 480, [](int x, int y) { return uint32_t(x % 256) << 16 | uint32_t(y % 256); });
}
