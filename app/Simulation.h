#pragma once
// `devour sim`: plays many seeded bot matches, one engine each, on threads (or processes) on
// every core, merges the records in seed order and writes the balance report.
#include <string>

#include "app/AppOptions.h"

namespace devour {

// Returns the process exit status.
int RunSimulation(const AppOptions& options, const std::string& assetDir);

}  // namespace devour
