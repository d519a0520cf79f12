// Sequence files naming a real sprite file, a bitmap and sprite-info files
// that exist in the scratch folder, so the loader goes past the open calls.
// VARNAK_FUZZ_CONTENT may name a content folder (varnak-content build DIR)
// whose sprite/ and cg/ folders are copied in too, so its stage1c.txt is a
// seed that loads real files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "SpriteFixtures.h"
#include "sprites/SequenceFile.h"
#include "sprites/SpriteFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::Stage::get();
        if (const char* content = std::getenv("VARNAK_FUZZ_CONTENT"))
            for (const char* sub : {"sprite", "cg"}) {
                std::error_code ec;
                std::filesystem::copy(std::filesystem::path(content) / sub, sub,
                                      std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing, ec);
            }
        fuzz::writeFile("sprite/a.spr", spriteFileBytes({fileFrame(patternGrid(4, 3)), fileFrame(makeGrid(2, 2, 0x2222))}));
        fuzz::writeFile("cg/b.bmp", bmpBytes(4, 2, std::vector<uint32_t>(8, 0x336699)));
        fuzz::writeFile("sprite/c.txt", "QXSpriteInfoFile1.0 #collideinfo L L 2 L L 1 L 0 0 2 2 L L 1 L 1 1 2 2 end");
        fuzz::writeFile("sprite/s.txt", "QXSpriteInfoFile1.0 #surfaceinfo L L 2 L L x newsurface 30 L 8 3 L 0 0 0 L 4 0 L L x S 30 L 0 0 end");
        return true;
    }();
    (void)ready;
    fuzz::writeFile("sprite/seq.txt", fuzz::bytesOf(data, size));
    LoadMessages messages;
    loadSequenceFile("sprite\\seq.txt", &messages);
    resetSpriteTables();
    return 0;
}
