// Collide-info and surface-info files applied to a small loaded sequence.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "SpriteFixtures.h"
#include "sprites/SpriteFile.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteInfo.h"

// Stores the same three-frame sequence in slot 0 for each input, then applies the input file to it
// twice, first as collide info and then as surface info.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string sprite =
        spriteFileBytes({fileFrame(patternGrid(5, 4)), fileFrame(makeGrid(3, 2, 0x1111)), fileFrame(patternGrid(1, 1, 7))});
    fuzz::Stage& stage = fuzz::Stage::get();
    std::string error;
    SpriteSequence seq = decodeSpriteFile(sprite, "a.spr", stage.settings.is555, {}, error);
    // The sprite bytes are fixed, so a failed decode here is never the input's doing.
    if (!seq) __builtin_trap();
    deriveFrame(seq[1], TreatFill, 0x07E0, 0, stage.settings.is555);
    storeSequence(0, std::move(seq));
    // Must match the three frames encoded in sprite.
    frameCountTable[0] = 3;
    fuzz::writeFile("sprite/info.txt", fuzz::bytesOf(data, size));
    LoadMessages messages;
    loadCollideInfo("sprite\\info.txt", 0, size > 0 ? anchorFlagsOf("center") : 0, &messages);
    loadSurfaceInfo("sprite\\info.txt", 0, &messages);
    resetSpriteTables();
    return 0;
}
