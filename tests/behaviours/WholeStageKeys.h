// The keys of a two-player game that wins the generated stage, for the
// whole-stage test and the game benchmark: the kept winning replay's keys
// file, which scripts/search-keys finds for the stage.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string winningKeys() {
    std::ifstream in(VARNAK_WIN_KEYS);
    std::ostringstream keys;
    keys << in.rdbuf();
    return keys.str();
}
