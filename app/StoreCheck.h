#pragma once
// Reads a data folder's saved store with the game's own loader, without changing anything
// there (nothing is set aside): for kill tests and for a player's bug report.
#include <string>

namespace devour {

struct StoreCheckResult {
    bool whole = false;  // absent or read and loaded
    std::string report;  // one line: the state, and the values the game keeps
};

StoreCheckResult CheckStore(const std::string& dataDir);

}  // namespace devour
