/*
 * Treats the coloured parts under an object as one fadeable whole. Creation gathers them into a
 * list of references tagged by kind, and reading, writing and fading alpha all walk that list.
 * Skeletal models go through their colour getter and setter, while the other kinds expose a colour
 * that ColorOf points to.
 */
#include "effects/NodeAlpha.h"

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextMesh.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"

namespace devour {

void NodeAlpha::OnCreated() {
    CollectAlphaTargets();
}

// The kind must match T, because ColorOf relies on it alone when it casts the stored component
// back.
template <class T>
void NodeAlpha::Collect(Kind kind) {
    object().ForEachComponentInChildren<T>([this, kind](T* c) {
        AddTarget({ComponentRef(c), kind});
    });
}

void NodeAlpha::AddTarget(Target t) {
    // The vector is used only once the array is full, so ForEachTarget visits the targets in the
    // order they were collected.
    if (inlineCount_ < kInlineTargets)
        inlineTargets_[inlineCount_++] = t;
    else
        moreTargets_.push_back(t);
}

// Adds to the list without emptying it, so it is meant to run once per component. The order of the
// calls also decides which part alpha() reads first.
void NodeAlpha::CollectAlphaTargets() {
    Collect<SpriteRenderer>(Kind::Sprite);
    Collect<Label>(Kind::UiLabel);
    Collect<TextMesh>(Kind::WorldText);
    Collect<Image>(Kind::UiImage);
    Collect<SkeletonAnimation>(Kind::Skeleton);
}

Color* NodeAlpha::ColorOf(const Target& t) {
    Component* c = t.ref.get();
    if (!c) return nullptr;
    switch (t.kind) {
        case Kind::Sprite:
            return &static_cast<SpriteRenderer*>(c)->color;
        case Kind::WorldText:
            return &static_cast<TextMesh*>(c)->color;
        case Kind::UiLabel:
            return &static_cast<Label*>(c)->color;
        case Kind::UiImage:
            return &static_cast<Image*>(c)->color;
        case Kind::Skeleton:
            break;  // its tint is read and written through its setter
    }
    return nullptr;
}

// The first target still alive answers for all of them; with none left the result is 1. The done
// flag skips the rest, since ForEachTarget cannot be stopped early.
float NodeAlpha::alpha() const {
    float found = 1;
    bool done = false;
    ForEachTarget([&](const Target& t) {
        if (done) return;
        if (t.kind == Kind::Skeleton) {
            if (auto* s = static_cast<SkeletonAnimation*>(t.ref.get())) {
                found = s->color().a;
                done = true;
            }
            return;
        }
        if (Color* c = ColorOf(t)) {
            found = c->a;
            done = true;
        }
    });
    return found;
}

void NodeAlpha::SetAlpha(float value) {
    ForEachTarget([value](const Target& t) {
        if (t.kind == Kind::Skeleton) {
            if (auto* s = static_cast<SkeletonAnimation*>(t.ref.get())) {
                // The tint is copied and set back with only its alpha changed, so the model's red,
                // green and blue stay.
                Color tint = s->color();
                tint.a = value;
                s->SetColor(tint);
            }
            return;
        }
        if (Color* c = ColorOf(t)) c->a = value;
    });
}

// Parts with different alphas are levelled by the first step: with a sprite at 1 read first and a
// label at 0.5, a fade to 0 starts both near 1.
TweenHandle NodeAlpha::DOFade(float endValue, float duration) {
    Ref<NodeAlpha> self(this);
    // The start is read once, when the tween starts playing (in a sequence: when it is reached).
    return engine()
        .Use<TweenManager>()
        .To([self] { return self ? self->alpha() : 1.0f; },
            [self](float v) {
                if (self) self->SetAlpha(v);
            },
            endValue, duration)
        .SetTarget(*this);
}

}  // namespace devour
