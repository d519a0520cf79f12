// The stage's parts, from the start to each held fight and to the boss, as
// `check` prints them: how many enemies come, the fire their classes make
// if no one shoots them down, the rests, and the scenery.
#pragma once

#include "ScriptFormat.h"

#include <map>
#include <string>
#include <vector>

namespace content {

struct StagePart {
    int from = 0, to = 0;  // stage clock
    int enemies = 0;       // held fights not counted
    std::map<std::string, int> shots;  // by kind: aimed, up/down, swept
    double meanShots = 0;    // enemy shots in the game on average, none shot down
    double leastWindow = 0;  // the least of that over the part's 20-s windows; -1 when shorter
    int longestRest = 0;
    std::vector<int> scenery;  // the sets shown, in order
};

std::vector<StagePart> stageParts(const std::vector<ScriptRecord>& records);
std::vector<std::string> describeParts(const std::string& file, const std::vector<StagePart>& parts);

}  // namespace content
