#pragma once
// The meteor of the clear button's reward on the HUD: shows its holder and plays the meteor
// model's default animation once; the holder hides itself when the animation completes. Sits on
// the HUD's `clearEffect` holder, with the skeletal model on it or below it.
//
//   clearEffect->GetComponent<MeteorStrike>()->PlayYunshi();
#include <string_view>

#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

class SkeletonAnimation;

class MeteorStrike : public Component {
  public:
    // Found when the holder is first shown.
    Ref<SkeletonAnimation> clearAnimator;

    // Yunshi: the meteor.
    void PlayYunshi();
    void OnClearAnimationComplete(std::string_view eventType);

  protected:
    void OnCreated() override;
};

}  // namespace devour
