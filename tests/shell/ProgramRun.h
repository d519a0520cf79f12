// Runs the real game program (or any command) from a test: its exit status
// and what it wrote.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

struct RunResult {
    int status;
    std::string output;
};

// Runs a shell command line as it stands; its status and its standard output.
inline RunResult runShell(const std::string& command) {
    std::FILE* p = ::popen(command.c_str(), "r");
    RunResult r{-1, ""};
    if (!p) return r;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) r.output += buffer;
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs a shell command; its status and what it wrote on both streams.
inline RunResult runCommand(const std::string& command) { return runShell(command + " 2>&1"); }

// Runs the game in the current directory with the environment settings
// given: what it wrote on both streams, or on standard error alone.
inline RunResult runGame(const std::string& arguments, const std::string& environment = "",
                         bool errorsOnly = false) {
    return runShell(environment + " " + std::string(VARNAK_BINARY) + " " + arguments +
                    (errorsOnly ? " 2>&1 >/dev/null" : " 2>&1"));
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}
