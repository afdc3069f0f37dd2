#pragma once
// The question the home screen asks once before the game closes: quit (the app saves and
// ends) or stay. A second Back while it shows quits as well.
#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

class Button;

class QuitPanel : public Component {
  public:
    // Widget references, set with the panel template.
    Ref<Button> quitButton;
    Ref<Button> stayButton;

    void onQuitClick();
    void onStayClick();

  protected:
    void OnCreated() override;
};

}  // namespace devour
