#pragma once
// The pooled hit / level-up effect: plays "up" or "die" once on its skeletal animation and
// returns itself to the pool when the animation completes.
#include <string>
#include <string_view>

#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

class SkeletonAnimation;

class EffectControl : public Component {
  public:
    // The pool tag under which effects are drawn.
    static inline const std::string effectName = "EffectControl";

    Ref<SkeletonAnimation> effect;

    void PlayEffect(std::string_view animationName);
    void PlayUpEffect();
    void PlayDieEffect();
    void StopEffect();
    void Recover();
    const std::string& lastPlayed() const { return lastPlayed_; }

  protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

  private:
    void Subscribe();
    void SetTimeScale(float scale);
    std::string lastPlayed_;
    int listenerId_ = 0;
};

}  // namespace devour
