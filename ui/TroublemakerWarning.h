#pragma once
// The troublemaker's arrival on the HUD: a full-screen overlay whose alpha pulses for 3 s
// (1 -> 0.7 -> 1 -> 0.7 -> 1 -> 0, 0.6 s a step), then rests at 0. Sits on the HUD's
// `troublemakerWarming` image.
//
//   troublemakerWarming->object().GetComponent<TroublemakerWarning>()->PlayTroublemaker();
//
// A new warning while one pulses restarts it from alpha 1. However the pulse ends (finished,
// cut short, or killed with every other tween), the overlay is left transparent.
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/tween/TweenSequence.h"

namespace devour {

class Image;

class TroublemakerWarning : public Component {
  public:
    // The running pulse of the warning (so spelt), or an inactive handle.
    TweenSequence warmingSequence;

    void PlayTroublemaker();
    void StopTroublemakerWarning();

  private:
    void KillWarming();
    void HandleAnimationEnd(bool isCompleted);
    void SetAlpha(float alpha);
    Image* Overlay() const;
};

}  // namespace devour
