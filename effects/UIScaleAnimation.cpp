/*
 * Tweens the object's scale in answer to input. OnCreated chooses one of two paths: pointer down
 * and up each start their own 0.04 s tween, or a button click runs the whole bounce by itself.
 */
#include "effects/UIScaleAnimation.h"

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/Button.h"
#include "services/EventHandler.h"

namespace devour {

void UIScaleAnimation::OnCreated() {
    eventHandler = object().GetComponent<EventHandler>();
    // The listeners hold a Ref instead of this, so an event after the component is gone does
    // nothing.
    Ref<UIScaleAnimation> self(this);
    if (!eventHandler) {
        engine().log().Error("UIScaleAnimation requires an EventHandler component.");
        if (Button* button = object().GetComponent<Button>())
            button->AddClickListener([self] {
                if (self) self->ClickDown();
            });
        return;
    }
    eventHandler->ActionPointerDown.Add([self](const PointerEventData& data) {
        if (self) self->ClickDown(data);
    });
    eventHandler->ActionPointerUp.Add([self](const PointerEventData& data) {
        if (self) self->ClickUp(data);
    });
}

void UIScaleAnimation::ClickDown(const PointerEventData&) {
    engine().Use<TweenManager>().Scale(transform(), 0.8f, 0.04f);
}

void UIScaleAnimation::ClickUp(const PointerEventData&) {
    engine().Use<TweenManager>().Scale(transform(), 1.0f, 0.04f);
}

void UIScaleAnimation::ClickDown() {
    engine().log().Info("ClickDown called on " + object().name());
    auto& tweens = engine().Use<TweenManager>();
    // A bounce still running is killed and the scale put back to 1, so quick clicks don't bounce
    // from a half-shrunk size.
    tweens.KillByTarget(transform());
    tweens.Scale(transform(), 1.0f, 0);
    tweens.Scale(transform(), 0.8f, 0.08f).SetLoops(2, LoopType::Yoyo);
}

}  // namespace devour
