/*
 * Plans a whole show up front and leaves the tween runtime to play it. ThrowTomatoes ends a
 * running show, hides the tomatoes, then has BuildThrow make one sub-sequence per throw and chains
 * them into tomatoMainSequence with pauses between. Each BuildThrow refills selectedTomatoes, so
 * after planning it holds only the last throw. The reset must come before the building, since
 * BuildThrow activates the tomatoes it picks.
 */
#include "ui/TomatoThrower.h"

#include <algorithm>
#include <utility>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/CanvasGroup.h"

namespace devour {

namespace {

// The tween's accessors hold a Ref, so a group destroyed during its fade reads as 0 and is no
// longer written.
TweenHandle FadeGroup(TweenManager& tweens, CanvasGroup& group, float alpha, float duration) {
    Ref<CanvasGroup> g(group);
    return tweens
        .To([g] { return g ? g->alpha : 0.0f; },
            [g](float a) {
                if (g) g->alpha = a;
            },
            alpha, duration)
        .SetTarget(group);
}

}  // namespace

void TomatoThrower::ResetTomatoes() {
    for (int i = 0; i < object().childCount(); ++i) {
        SceneObject* tomato = object().GetChild(i);
        tomato->SetActive(false);
        if (auto* group = tomato->GetComponent<CanvasGroup>()) group->alpha = 1;
    }
}

void TomatoThrower::ThrowTomatoes() {
    // The HUD normally kills every tween first; without that, the running show ends here.
    if (TweenSequence running = tomatoMainSequence; running.IsActive()) running.Kill();
    ResetTomatoes();
    // Set before BuildThrow reads them; values assigned from outside last only until the next
    // call.
    totalDuration = 6;
    fadeInDuration = 0.2f;
    fadeOutDuration = 0.3f;
    holdDuration = 0.5f;
    minInterval = 0.8f;
    maxThrows = 3;

    auto& tweens = engine().Use<TweenManager>();
    tomatoMainSequence = tweens.Sequence();
    for (int i = 0; i < maxThrows; ++i) {
        tomatoSubSequence = BuildThrow();
        const float delay = engine().random().Range(0.0f, 0.3f);
        tomatoMainSequence.AppendInterval(delay)
            .Append(tomatoSubSequence)
            .AppendInterval(minInterval);
    }
    const float length = tomatoMainSequence.Duration();
    // Pads only a show shorter than totalDuration: three throws of two tomatoes already take at
    // least 3 * (2 * 1.0 + 0.8) = 8.4 s.
    if (totalDuration > length) tomatoMainSequence.AppendInterval(totalDuration - length);

    Ref<TomatoThrower> self(this);
    tomatoMainSequence.SetTarget(object())
        .OnComplete([self] {
            if (self) self->ResetTomatoes();
        })
        .OnKill([self] {
            if (!self) return;
            for (const ObjectRef& tomato : self->selectedTomatoes)
                if (tomato) tomato->SetActive(false);
        });
}

TweenSequence TomatoThrower::BuildThrow() {
    auto& tweens = engine().Use<TweenManager>();
    SelectRandomTomatoesInto(engine().random().RangeIntInclusive(2, 3), selectedTomatoes);
    TweenSequence sub = tweens.Sequence();
    for (const ObjectRef& tomato : selectedTomatoes) {
        tomato->SetActive(true);
        CanvasGroup* group = tomato->GetComponent<CanvasGroup>();
        if (!group) group = &tomato->AddComponent<CanvasGroup>();
        // Activated at planning time, the tomato must stay transparent until its turn comes.
        group->alpha = 0;
        // Shown again at its turn: an earlier throw's end may have hidden a tomato it shares.
        sub.AppendCallback([tomato] {
               if (tomato) tomato->SetActive(true);
           })
            .Append(FadeGroup(tweens, *group, 1, fadeInDuration))
            .AppendInterval(holdDuration)
            .Append(FadeGroup(tweens, *group, 0, fadeOutDuration));
    }
    if (!selectedTomatoes.empty()) {
        // Copied out because the next BuildThrow refills selectedTomatoes. Only this tomato is
        // switched off at the throw's end; the others stay active at alpha 0.
        ObjectRef last = selectedTomatoes.back();
        sub.OnComplete([last] {
            if (last) last->SetActive(false);
        });
    }
    return sub;
}

std::vector<ObjectRef> TomatoThrower::SelectRandomTomatoes(int count) {
    std::vector<ObjectRef> tomatoes;
    SelectRandomTomatoesInto(count, tomatoes);
    return tomatoes;
}

void TomatoThrower::SelectRandomTomatoesInto(int count, std::vector<ObjectRef>& tomatoes) {
    tomatoes.clear();
    tomatoes.reserve(static_cast<size_t>(object().childCount()));
    for (int i = 0; i < object().childCount(); ++i) tomatoes.emplace_back(object().GetChild(i));
    const int length = static_cast<int>(tomatoes.size());
    Random& random = engine().random();
    // A forward shuffle: place i draws from i to length - 1, so no tomato is picked twice.
    for (int i = 0; i < length; ++i)
        std::swap(tomatoes[static_cast<size_t>(i)],
                  tomatoes[static_cast<size_t>(random.RangeInt(i, length))]);
    // The front of the shuffled list is the choice: of 5 children, a count of 3 keeps 3, 8 keeps 5
    // and -1 keeps none.
    tomatoes.resize(static_cast<size_t>(std::clamp(count, 0, length)));
}

}  // namespace devour
