#pragma once
// `devour sim`: plays many seeded bot matches, one engine each, on threads (or processes) on
// every core, merges the records in seed order and writes the balance report.
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "bot/MatchRecord.h"

namespace devour {

struct SharedAssets;

// What one simulated match gave.
struct SimMatch {
    std::optional<MatchRecord> record;  // none when the engine or the scene could not be made
    std::string digest;                 // of the match's log and record (BotRunResult::digest)
    double gameSeconds = 0, wallSeconds = 0, cpuSeconds = 0;
    // Around the match's loop: making the engine and the scene, and taking them down.
    double setupSeconds = 0, setupCpuSeconds = 0;
};

// One seeded bot match in a fresh engine, as `devour sim` plays each (the bot's skill and
// revives from `options`, the tunable numbers from the JSON `tuning` when not empty). The
// engine reads what `shared` loaded once; without it, it loads `assetDir` itself.
SimMatch PlaySimMatch(const std::string& assetDir,
                      const std::shared_ptr<const SharedAssets>& shared, const AppOptions& options,
                      const std::string& tuning, uint64_t seed);

// Returns the process exit status.
int RunSimulation(const AppOptions& options, const std::string& assetDir);

}  // namespace devour
