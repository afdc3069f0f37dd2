#pragma once
// The privacy-policy button: only in domestic builds; elsewhere it hides itself at its first
// frame.
#include "runtime/Component.h"

namespace devour {

// YszcScripte: the privacy-policy (yszc) button's script.
class YszcScripte : public Component {
  public:
    // Bound to the button: the host shows its privacy-policy page.
    void clickMore();

  protected:
    void OnFirstFrame() override;
};

}  // namespace devour
