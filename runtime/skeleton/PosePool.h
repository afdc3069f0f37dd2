#pragma once
// The pose buffers of ended skeletal models, kept for the next models: a monster spawned in
// steady play takes its bone and slot arrays from here instead of the heap. One per engine
// (engine.Use<PosePool>()); SkeletonAnimation takes when it first poses and gives back when it
// ends. Reserve fills it for a scene's set-up.
#include <cstddef>
#include <vector>

#include "runtime/EngineSystem.h"
#include "runtime/skeleton/SkeletonAnimation.h"

namespace devour {

class PosePool : public EngineSystem {
  public:
    using Buffers = SkeletonAnimation::PoseBuffers;

    PosePool() { kept_.reserve(kKeep); }

    // The smallest kept buffers that hold `bones` bones and `slots` slots without growing;
    // else the last kept, else new (empty) ones.
    Buffers Take(size_t bones, size_t slots);
    // Keeps `buffers` (cleared) for the next Take; past kKeep sets they are freed.
    void Give(Buffers&& buffers);
    // Makes `count` sets for models of up to `bones` bones and `slots` slots ready.
    void Reserve(size_t bones, size_t slots, size_t count);

    size_t kept() const { return kept_.size(); }

  private:
    static constexpr size_t kKeep = 4096;
    std::vector<Buffers> kept_;
};

}  // namespace devour
