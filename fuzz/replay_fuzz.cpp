// Replay files (decodeReplay): once as they come, and once past the
// checksum, so that mutations reach the runs and digests behind it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "shell/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzz::bytesOf(data, size);
    ReplayData replay;
    std::string why;
    decodeReplay(bytes, replay, why);
    if (decodeReplay(bytes, replay, why, false)) {
        // What decodes is written again as a replay that reads back the same.
        ReplayData again;
        if (!decodeReplay(encodeReplay(replay), again, why)) __builtin_trap();
        if (again.steps != replay.steps || again.header.content != replay.header.content ||
            again.header.logicRate != replay.header.logicRate || again.digests != replay.digests ||
            again.runs.size() != replay.runs.size())
            __builtin_trap();
        for (size_t i = 0; i < again.runs.size(); ++i)
            if (again.runs[i].length != replay.runs[i].length || !(again.runs[i].step == replay.runs[i].step))
                __builtin_trap();
    }
    return 0;
}
