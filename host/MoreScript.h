#pragma once
// The more-games button: only in domestic builds that offer more games and are not the
// stand-alone application build; elsewhere it hides itself at its first frame.
#include "runtime/Component.h"

namespace devour {

class MoreScript : public Component {
  public:
    // Bound to the button: the host opens its more-games page.
    void clickMore();

  protected:
    void OnFirstFrame() override;
};

}  // namespace devour
