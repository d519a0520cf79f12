// What tests read from a stage script's text.
#pragma once

#include <sstream>
#include <string>

// The stage time of the script's boss command (a line "TIME 100"), or -1.
inline long long bossTime(const std::string& script) {
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        long long time = 0, command = 0;
        std::string rest;
        if (words >> time >> command && command == 100 && !(words >> rest)) return time;
    }
    return -1;
}
