#pragma once
// A loading cover that hides itself 0.2 s (game time) after its first frame.
#include "runtime/Component.h"

namespace devour {

// loadingEnable: the loading cover's self-hiding.
class loadingEnable : public Component {
  public:
    static constexpr float kShowSeconds = 0.2f;

  protected:
    void OnFirstFrame() override;
};

}  // namespace devour
