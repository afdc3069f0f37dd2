#pragma once
// Fades a whole scene object with all its visible parts as one: collects the colour-bearing
// components under it once, when created, and reads or writes their common alpha.
//
//   auto& fade = model.AddComponent<NodeAlpha>();
//   fade.SetAlpha(0);
//   fade.DOFade(1, 0.3f);   // returns the tween so a sequence can join it
//
// Collected kinds, in this order: sprite renderers, UI labels, world text labels, UI images,
// skeletal models (whose tint plays the part of a mesh's material colour). Parts under inactive
// objects are not collected, and nothing is collected later.
#include <vector>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/Vector3.h"
#include "runtime/tween/TweenHandle.h"

namespace devour {

class NodeAlpha : public Component {
  public:
    void CollectAlphaTargets();
    float alpha() const;
    void SetAlpha(float value);
    TweenHandle DOFade(float endValue, float duration);
    int targetCount() const { return static_cast<int>(alphaTargets_.size()); }

  protected:
    void OnCreated() override;

  private:
    enum class Kind : unsigned char { Sprite, UiLabel, WorldText, UiImage, Skeleton };
    struct Target {
        ComponentRef ref;
        Kind kind;
    };
    template <class T>
    void Collect(Kind kind);
    static Color* ColorOf(const Target& t);

    std::vector<Target> alphaTargets_;
};

}  // namespace devour
