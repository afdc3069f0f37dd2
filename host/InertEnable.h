#pragma once
// Asks for an interstitial each time its screen is shown, once screens carrying one have been
// shown `startAdtime` times in this run (a setting of the ad bridge). The bridge's own gates
// (ad type, spacing) still apply.
#include "runtime/Component.h"

namespace devour {

// InertEnable: an interstitial (insert) on enable; intime: the enables so far in this run.
class InertEnable : public Component {
  public:
    // Enables of every InertEnable in this run (of the engine this code runs in).
    static int& intime();

    // Set with the scene: check 0.01 s after being shown instead of at once.
    bool isdelay = false;

  protected:
    void OnEnabled() override;

  private:
    void Check();
};

}  // namespace devour
