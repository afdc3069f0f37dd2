#pragma once
// Taps the screen at random points, a set number of times a second: a stand-in finger for soak
// and kill runs of the whole app (headless or in a window), so settings, energy and the best
// score keep changing while nobody plays.
#include <cstdint>

#include "runtime/EngineSystem.h"
#include "runtime/Random.h"
#include "runtime/Vector3.h"

namespace devour {

class RandomTaps : public EngineSystem {
  public:
    RandomTaps(double tapsPerSecond, uint64_t seed) : rate_(tapsPerSecond), random_(seed) {}
    void Step(FramePhase phase, Engine& engine) override;
    long taps() const { return taps_; }

  private:
    double rate_;
    Random random_;
    Vector2 at_;
    bool down_ = false;
    long taps_ = 0;
};

}  // namespace devour
