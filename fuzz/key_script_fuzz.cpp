// Keys files of scripted runs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "shell/ScriptedRun.h"

// Parses the input as a keys file straight from memory; a rejected script is a normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KeyScript script;
    std::string error;
    parseKeyScript(fuzz::bytesOf(data, size), "keys.txt", script, error);
    return 0;
}
