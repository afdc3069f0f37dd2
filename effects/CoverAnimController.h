#pragma once
// The decorative loop of the home cover: figures slide in from the left and from the right in
// turn, then shrink away one by one with an effect shown while each shrinks; after the last
// pass everything is reset and the loop starts over.
//
// Its first three children are the left figures' holder, the right figures' holder and the
// effect; a figure is a direct child of a holder, and the i-th figure of each side belongs to
// pass i. They are bound at the first frame.
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/Routine.h"

namespace devour {

class CoverAnimController : public Component {
  public:
    ObjectRef left;
    ObjectRef right;
    ObjectRef VFX;

    float moveDuration = 3;
    float pauseDuration = 2;
    bool isLooping = true;
    float targetXLeft = 3;
    float targetXRight = -3;
    float hideParseDuration = 0.6f;

    void StartAnimation();
    void StopAnimation();
    void ResetAllObjects();
    void KillAllChildTweens();
    bool running() const { return static_cast<bool>(loop_); }

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;

  private:
    Routine PlayAnimationLoop();
    Routine Wait(float delayTime);
    void Slide(SceneObject& figure, float x);
    void Shrink(SceneObject& figure);

    RoutineHandle loop_;
};

}  // namespace devour
