#pragma once
// The figures a benchmark program hands to scripts/bench.sh: one line each,
//
//   FIGURE <name> <value> <unit> <goal> <floor>
//
// where goal is "<=N" or ">=N" (the value itself), "<=Nx" (the value over the floor's, which is
// another figure of the same run), or "-" (a reference with no goal of its own), and floor is a
// figure name or "-". FigureReporter keeps each benchmark's time per iteration in every
// repetition, for the program to print the median of them (steady on a shared machine, where
// the least of them can be a run that lost work) as its figures at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace devour::bench {

class FigureReporter : public benchmark::ConsoleReporter {
  public:
    FigureReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            const double ns = r.GetAdjustedRealTime() * NanosecondsPer(r.time_unit);
            samplesNs_[r.run_name.function_name].push_back(ns);
            for (const auto& [key, counter] : r.counters)
                counters_[r.run_name.function_name][key] = counter.value;
        }
    }
    // The median over the benchmark's repetitions of its real time per iteration, in
    // nanoseconds; NaN when it did not run.
    double MedianNs(const std::string& benchmark) const {
        const auto it = samplesNs_.find(benchmark);
        if (it == samplesNs_.end() || it->second.empty())
            return std::numeric_limits<double>::quiet_NaN();
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    // A counter of the benchmark's last run; NaN when missing.
    double Counter(const std::string& benchmark, const std::string& key) const {
        const auto it = counters_.find(benchmark);
        if (it == counters_.end()) return std::numeric_limits<double>::quiet_NaN();
        const auto c = it->second.find(key);
        return c == it->second.end() ? std::numeric_limits<double>::quiet_NaN() : c->second;
    }

  private:
    static double NanosecondsPer(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond:
                return 1;
            case benchmark::kMicrosecond:
                return 1e3;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kSecond:
                return 1e9;
        }
        return 1;
    }
    std::map<std::string, std::vector<double>> samplesNs_;
    std::map<std::string, std::map<std::string, double>> counters_;
};

// Prints one figure line (skipped when the value is missing: its benchmark did not run).
inline void PrintFigure(const std::string& name, double value, const char* unit, const char* goal,
                        const std::string& floor = "-") {
    if (std::isnan(value)) return;
    std::printf("FIGURE %s %.4g %s %s %s\n", name.c_str(), value, unit, goal, floor.c_str());
}

}  // namespace devour::bench
