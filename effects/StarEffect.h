#pragma once
// The experience sparkle: a pooled particle emitter flown in an arc from where a meal happened
// to the experience bar; the caller's completion runs when it arrives (the HUD moves the bar
// then).
//
//   star.PlayStarEffect(enemyWorldPos, barWorldPos, [self] { if (self) self->realUpdateExp(); });
//
// Any number of flights may run at once; each keeps its own objects in its callbacks. When the
// pool "StarEffect" yields nothing, no sparkle can fly and the completion runs at once, so the
// bar still moves.
#include <functional>
#include <string>

#include "runtime/Component.h"
#include "runtime/Vector3.h"

namespace devour {

class StarEffect : public Component {
  public:
    using CompletionCallBack = std::function<void()>;

    // Pool tag of the emitter objects.
    static inline const std::string effectName = "StarEffect";

    float moveTime = 1;
    float pathHeight = 3;

    // World positions; the target's depth is replaced by 0. Returns at once.
    void PlayStarEffect(Vector3 startPos, Vector3 targetPos, CompletionCallBack completion);
};

}  // namespace devour
