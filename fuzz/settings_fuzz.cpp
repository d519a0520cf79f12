// Settings files as the game and the tool read them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Stage::get();
    fuzz::writeFile("rigset.cfg", fuzz::bytesOf(data, size));
    Settings settings;
    settings.read("rigset.cfg");
    (void)settings.fileText();
    return 0;
}
