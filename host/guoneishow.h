#pragma once
// A widget shown only in Chinese (domestic) builds, with a loading cover that shows the first
// time such a widget appears in a run.
#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

// guoneishow: shown only in domestic builds; hasshow: its loading cover has shown this run.
class guoneishow : public Component {
  public:
    static constexpr int kChinese = 1;
    static constexpr int kEnglish = 2;

    // Whether a loading cover has been shown in this run (of the engine this code runs in).
    static bool& hasshow();

    // Set with the scene.
    ObjectRef loading;

    // The language the host would report: Chinese exactly in domestic builds.
    static int LanguageType();

  protected:
    void OnFirstFrame() override;
};

}  // namespace devour
