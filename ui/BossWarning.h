#pragma once
// The surge's boss warning on the HUD: shows the banner and its effect for 3 s of game time and
// plays the banner's warning animation once; the effect hides as soon as that animation
// completes, the banner when the 3 s are over. Sits on the HUD's `bossCome` banner.
//
//   bossCome->GetComponent<BossWarning>()->PlayBossComing();
#include <string>
#include <string_view>

#include "content/AssetNames.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

class SkeletonAnimation;

class BossWarning : public Component {
  public:
    // Set with the HUD template.
    ObjectRef bossComeEffect;
    std::string warningAnimation{assets::kBossWarningAnimation};
    // Found when the banner is first shown.
    Ref<SkeletonAnimation> bossAnimator;

    void PlayBossComing();
    void HideBossComing();
    void OnBossAnimationComplete(std::string_view eventType);

  protected:
    void OnCreated() override;
};

}  // namespace devour
