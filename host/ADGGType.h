#pragma once
// Put on widgets that only make sense with ads (buttons that offer a video): shortly after
// each enable, the widget deactivates itself when the build has no ads.
#include "runtime/Component.h"

namespace devour {

// ADGGType: the ad-type (gg: ads) gate of a widget.
class ADGGType : public Component {
  public:
    static constexpr float kCheckDelay = 0.01f;

  protected:
    void OnEnabled() override;
};

}  // namespace devour
