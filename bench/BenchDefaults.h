// Benchmark defaults for a shared, noisy machine: repetitions interleaved at
// random and only their aggregates reported, unless the command line sets
// these flags itself.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

// Initialises Google Benchmark with the defaults added to argv; answers
// false when an argument is not understood.
inline bool initializeBenchmarks(int argc, char** argv, int repetitions) {
    static std::vector<std::string> defaults = {"--benchmark_repetitions=" + std::to_string(repetitions),
                                                "--benchmark_enable_random_interleaving=true",
                                                "--benchmark_report_aggregates_only=true"};
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    for (std::string& d : defaults) {
        const std::string flag = d.substr(0, d.find('=') + 1);
        if (std::none_of(args.begin(), args.end(), [&](const char* a) { return std::string(a).rfind(flag, 0) == 0; }))
            args.push_back(d.data());
    }
    args.push_back(nullptr);
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}
