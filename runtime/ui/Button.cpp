#include "runtime/ui/Button.h"

#include <algorithm>
#include <array>

#include "runtime/SceneObject.h"
#include "runtime/ui/CanvasGroup.h"

namespace devour {

int Button::AddClickListener(Callback listener) {
    const int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Button::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Button::RemoveAllListeners() {
    listeners_.clear();
}

void Button::Click() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    // A listener may add or remove listeners (or destroy the button): run copies of the list
    // as it stood, on the stack for the usual few (callbacks are kept inline, so no heap).
    constexpr size_t kOnStack = 8;
    if (listeners_.size() <= kOnStack) {
        std::array<Callback, kOnStack> snapshot;
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) snapshot[i] = listeners_[i].call;
        for (size_t i = 0; i < n; ++i)
            if (snapshot[i]) snapshot[i]();
        return;
    }
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot)
        if (l.call) l.call();
}

void Button::SetInteractable(bool value) {
    interactable_ = value;
    if (!value) pressed_ = false;
    UpdateTint();
}

bool Button::IsInteractable() const {
    if (!interactable_) return false;
    for (const SceneObject* o = &object(); o; o = o->parent()) {
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>()) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

void Button::UpdateTint() {
    // The image may be added after the button: look for it until there is one.
    if (!targetGraphic) targetGraphic = object().GetComponent<Graphic>();
    Graphic* g = targetGraphic.get();
    if (!g) return;
    g->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Button::OnCreated() {
    if (!targetGraphic) targetGraphic = object().GetComponent<Graphic>();
    UpdateTint();
}

void Button::OnDisabled() {
    pressed_ = false;
    UpdateTint();
}

void Button::OnPointerDown(const PointerEventData& /*e*/) {
    pressed_ = IsInteractable();
    UpdateTint();
}

void Button::OnPointerUp(const PointerEventData& /*e*/) {
    pressed_ = false;
    UpdateTint();
}

void Button::OnPointerExit(const PointerEventData& /*e*/) {
    pressed_ = false;
    UpdateTint();
}

void Button::OnPointerClick(const PointerEventData& /*e*/) {
    Click();
}

}  // namespace devour
