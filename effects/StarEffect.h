#pragma once
// The experience sparkle: a pooled particle emitter flown in an arc from where a meal happened
// to the experience bar; the caller's completion runs when it arrives (the HUD moves the bar
// then).
//
//   star.PlayStarEffect(enemyWorldPos, barWorldPos, [self] { if (self) self->realUpdateExp(); });
//
// Any number of flights may run at once, each in a slot of this component kept for the next
// (so a flight in play takes nothing from the heap). When the pool "StarEffect" yields
// nothing, no sparkle can fly and the completion runs at once, so the bar still moves.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/Scene.h"
#include "runtime/Vector3.h"
#include "runtime/tween/TweenHandle.h"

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

  protected:
    void OnCreated() override;
    // Ends the flights still on their way (without their completions).
    void OnDestroyed() override;

  private:
    struct Flight {
        ObjectRef carrier;
        ObjectRef pooled;
        ComponentRef emitter;
        CompletionCallBack completion;
        TweenHandle tween;
        uint32_t serial = 0;  // which flight of this slot a tween's callbacks belong to
        bool flying = false;
    };
    // Ends a flight once: on arrival with the completion, or when its tween is killed early (a
    // kill of every tween) without it, so the pooled emitter is never stranded.
    void End(uint32_t slot, uint32_t serial, bool arrived);

    std::vector<Flight> flights_;
    Template carrierTemplate_;  // the object a sparkle flies on, reserved
    uint32_t serial_ = 0;
};

}  // namespace devour
