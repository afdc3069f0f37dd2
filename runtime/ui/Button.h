#pragma once
// A clickable widget: click listeners run when a press and release land on it while it is
// interactable (and every canvas group above it is). Its target graphic (the Graphic on the
// same object unless set) darkens while pressed and turns grey while not interactable.
//
//   int id = button.AddClickListener([this] { onStartClick(); });
#include <functional>
#include <vector>

#include "runtime/InlineFunction.h"
#include "runtime/Ref.h"
#include "runtime/Vector3.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/PointerEvents.h"

namespace devour {

class Button : public PointerHandler {
  public:
    Button() : PointerHandler(kPointerDown | kPointerUp | kPointerClick | kPointerExit) {}

    // Returns an id for RemoveListener.
    int AddClickListener(Callback listener);
    void RemoveListener(int id);
    void RemoveAllListeners();
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    // Runs the listeners as a click would (when interactable).
    void Click();

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // interactable, and no canvas group above says otherwise.
    bool IsInteractable() const;

    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.55f, 0.55f, 0.55f, 0.75f};

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;

    // Refreshes the target graphic's tint (the UI system runs this before every drawn frame).
    void UpdateTint();

  protected:
    void OnCreated() override;
    void OnDisabled() override;

  private:
    struct Listener {
        int id;
        Callback call;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace devour
