// Sprite image file bytes, decoded in both layouts, plain and treated.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "sprites/SpriteFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzz::bytesOf(data, size);
    std::string error;
    decodeSpriteFile(bytes, "fuzz.spr", false, {}, &error);
    decodeSpriteFile(bytes, "fuzz.spr", true, {TreatAlpha, 0x1234, 700}, &error);
    decodeSpriteFile(bytes, "fuzz.spr", false, {TreatTint, 0xF800, 0}, &error);
    return 0;
}
