#pragma once
// The heap allocations of a run's frames after its warm-up (the scene built, the first spawns
// made): called before every frame with the loop time, it notes the count when the warm-up
// ends and counts the frames after it.
//
//   AllocationsAfterWarmUp watch;
//   loop.SetBeforeFrame([&](double t) { watch.BeforeFrame(t); });
//   ... watch.Line()  // "heap allocations after the first 10 s: 0 in 6600 frames"
#include <cstdint>
#include <string>

namespace devour {

class AllocationsAfterWarmUp {
  public:
    static constexpr double kWarmUpSeconds = 10;

    void BeforeFrame(double loopSeconds);
    // The run's frames are over: later allocations (its reports) are not counted.
    void Finish();
    // Allocations since the warm-up ended (0 before it).
    int64_t allocations() const;
    long frames() const { return frames_; }
    bool warm() const { return atWarmUp_ >= 0; }
    // The report line; empty when the run ended inside its warm-up.
    std::string Line() const;

  private:
    int64_t atWarmUp_ = -1;
    int64_t atFinish_ = -1;
    long frames_ = 0;
};

}  // namespace devour
