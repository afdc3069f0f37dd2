#pragma once
// An engine set up as the app runs the game: saves in a data folder (or in memory), the assets,
// the host of ads and toasts, the seed and the wall clock. Used by main() and by each match of
// the simulator.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Engine.h"

namespace devour {

struct SharedAssets;

struct GameEngineDesc {
    std::string dataDir;  // empty: saves stay in memory
    std::string assetDir;
    std::string logFile;         // empty: none
    bool echoLog = true;         // log lines to standard error
    bool simulatedHost = false;  // else no host (no ads)
    bool interstitials = false;  // the simulated host shows interstitials
    std::optional<uint64_t> seed;
    double clockOffsetSeconds = 0;
    // Runs first, before anything is read (the phone sets its packed asset source here).
    std::function<void(Engine&)> prepare = {};
    // What other engines loaded already (the simulator's): read from there, not loaded again.
    std::shared_ptr<const SharedAssets> shared = {};
};

class GameEngine {
  public:
    explicit GameEngine(const GameEngineDesc& desc);
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    Engine& engine() { return engine_; }
    // False when the log file or the data folder could not be opened (said on standard error).
    bool ok() const { return ok_; }

  private:
    Engine engine_;
    bool ok_ = true;
};

}  // namespace devour
