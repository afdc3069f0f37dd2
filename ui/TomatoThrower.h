#pragma once
// The troublemaker's punishment on the HUD: three throws of two or three tomatoes each, the
// tomatoes of a throw fading in and out one after another, at least 6 s in all. Sits on the
// HUD's `trouble` holder, whose children (at least 3) are the tomato images.
//
//   GamePanel::ThrowTomatoes: stop the HUD's routines and tweens, then
//   trouble->GetComponent<TomatoThrower>()->ThrowTomatoes();
//
// A new throw while tomatoes are flying resets all of them and starts again.
#include <vector>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/tween/TweenSequence.h"

namespace devour {

class TomatoThrower : public Component {
  public:
    // Room for every tomato of the holder from the start: a throw in play allocates nothing.
    TomatoThrower() { selectedTomatoes.reserve(16); }

    // Timing, set again at the start of every throw sequence.
    float totalDuration = 6;
    float fadeInDuration = 0.2f;
    float fadeOutDuration = 0.3f;
    float holdDuration = 0.5f;
    float minInterval = 0.8f;
    int maxThrows = 3;

    // The tomatoes of the throw built last.
    std::vector<ObjectRef> selectedTomatoes;
    TweenSequence tomatoMainSequence;
    TweenSequence tomatoSubSequence;

    void ThrowTomatoes();
    // `count` distinct tomatoes in random order (all of them when there are fewer).
    std::vector<ObjectRef> SelectRandomTomatoes(int count);
    // The same choice into `tomatoes` (its room reused: a throw in play allocates nothing).
    void SelectRandomTomatoesInto(int count, std::vector<ObjectRef>& tomatoes);

  private:
    void ResetTomatoes();
    TweenSequence BuildThrow();
};

}  // namespace devour
