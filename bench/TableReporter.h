// A console reporter that also keeps, for a table printed after the run,
// the fastest and the median CPU time (ns), the median wall-clock time and
// the counters of every case (a run of one repetition counts as both).
// Cases report microseconds.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// The "min" statistic the table takes the fastest run from:
// BENCHMARK(f)->ComputeStatistics("min", fastest).
inline double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

class TableReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal (a reporter of one's own does not follow
    // --benchmark_color).
    TableReporter() : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name = r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            const double ns = r.GetAdjustedCPUTime() * 1e3;  // the cases report microseconds
            const double wallNs = r.GetAdjustedRealTime() * 1e3;
            if (r.run_type == Run::RT_Iteration) {
                fastest_.emplace(name, ns);
                median_.emplace(name, ns);
                wall_.emplace(name, wallNs);
                for (const auto& [key, c] : r.counters) counters_[name + ":" + key] = c.value;
            } else if (r.aggregate_name == "min") {
                fastest_[name] = ns;
            } else if (r.aggregate_name == "median") {
                median_[name] = ns;
                wall_[name] = wallNs;
                for (const auto& [key, c] : r.counters) counters_[name + ":" + key] = c.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    struct Times {
        double min = 0, median = 0;
        bool ok() const { return min > 0 && median > 0; }
    };
    Times get(const std::string& name) const {
        const auto a = fastest_.find(name), b = median_.find(name);
        return {a == fastest_.end() ? 0.0 : a->second, b == median_.end() ? 0.0 : b->second};
    }
    // The median wall-clock time (ns), for cases timed by hand.
    double wall(const std::string& name) const {
        const auto w = wall_.find(name);
        return w == wall_.end() ? 0.0 : w->second;
    }
    double counter(const std::string& name, const std::string& key) const {
        const auto c = counters_.find(name + ":" + key);
        return c == counters_.end() ? 0.0 : c->second;
    }

private:
    std::map<std::string, double> fastest_, median_, wall_, counters_;
};
