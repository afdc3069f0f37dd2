#pragma once
// Press feel for a button: shrinks to 0.8 while the pointer is down and springs back to 1 on
// release, through the pointer relay on the same object. Without a relay it logs an error and,
// on a button, bounces once on each click instead.
#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

class EventHandler;
struct PointerEventData;

class UIScaleAnimation : public Component {
  public:
    Ref<EventHandler> eventHandler;

    // The click bounce: down to 0.8 and back to 1 in 0.16 s.
    void ClickDown();
    void ClickDown(const PointerEventData& data);
    void ClickUp(const PointerEventData& data);

  protected:
    void OnCreated() override;
};

}  // namespace devour
