// The keys of a two-player game that wins the generated stage, for the
// whole-stage test and the game benchmark.
#pragma once

#include <sstream>
#include <string>

// After the menu's two-player game and the first ships offered, one line
// per step for both players: fire held but let go for one step in every
// 100 (so a continue count-down sees a fresh press), 40 steps up and 40
// down, both bombs for 3 steps every 120, both dashes for 3 steps every 200.
inline std::string winningKeys(int untilStep) {
    std::ostringstream keys;
    keys << "10 Enter\n12\n60 Down\n62\n100 Enter\n102\n140 Enter\n142\n";
    for (int s = 300; s < untilStep; ++s) {
        const int t = s - 300;
        keys << s << (t % 100 == 0 ? " " : " V Z ") << ((t / 40) % 2 == 0 ? "Up S" : "Down W");
        if (t % 120 < 3) keys << " N C";
        if (t % 200 < 3) keys << " B X";
        keys << "\n";
    }
    return keys.str();
}
