// Sprite image file bytes, decoded plain or treated, in either layout. One
// decode per input (picked by its length): a frame count of 65535 sets aside
// that many frames before the first header is read, which is most of the time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "sprites/SpriteFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const SpriteTreatment treatments[] = {{}, {TreatAlpha, 0x1234, 700}, {TreatTint, 0xF800, 0}, {TreatFill, 0x07E0, 0}};
    const std::string bytes = fuzz::bytesOf(data, size);
    std::string error;
    decodeSpriteFile(bytes, "fuzz.spr", size & 1, treatments[(size >> 1) & 3], error);
    return 0;
}
