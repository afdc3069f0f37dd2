#pragma once
// Ends a run after a span of wall time (--wall-seconds) through the game's own quit, so the
// stores are saved and the checks at exit run as when a player quits. Game-loop time cannot hold
// a length in minutes: its pace changes with the machine's load.
#include <chrono>
#include <optional>

namespace devour {

class Engine;

class WallTimeLimit {
  public:
    using Clock = std::chrono::steady_clock;
    // No limit when `seconds` is empty; the span starts now.
    WallTimeLimit(Engine& engine, std::optional<double> seconds,
                  Clock::time_point start = Clock::now());
    // Before each frame: asks the engine to quit (once, with a log line) when the time is up.
    // Without a limit it reads no clock.
    void BeforeFrame() {
        if (end_ && !reached_) BeforeFrame(Clock::now());
    }
    void BeforeFrame(Clock::time_point now);
    bool reached() const { return reached_; }

  private:
    Engine* engine_;
    std::optional<Clock::time_point> end_;
    double seconds_ = 0;
    bool reached_ = false;
};

}  // namespace devour
