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
#include <array>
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
    int targetCount() const { return static_cast<int>(inlineCount_ + moreTargets_.size()); }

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

    // The targets: the first kInlineTargets in place (a monster model's fit, so a model made
    // in play takes nothing from the heap), any more after them.
    static constexpr size_t kInlineTargets = 24;
    void AddTarget(Target t);
    template <class Fn>
    void ForEachTarget(Fn&& fn) const {
        for (size_t i = 0; i < inlineCount_; ++i) fn(inlineTargets_[i]);
        for (const Target& t : moreTargets_) fn(t);
    }
    std::array<Target, kInlineTargets> inlineTargets_{};
    size_t inlineCount_ = 0;
    std::vector<Target> moreTargets_;
};

}  // namespace devour
