#pragma once
// Pointer events of the user interface, as the UI event system delivers them.
//
// A component that wants pointer events derives from PointerHandler, says which events it takes
// (the flags given to its constructor) and overrides those handlers. An event goes to the
// topmost raycast target under the pointer, or the nearest ancestor of it with a handler that
// takes that event; objects without one let it pass up the tree.
//
//   class PressScale : public PointerHandler {
//   public:
//       PressScale() : PointerHandler(kPointerDown | kPointerUp) {}
//       void OnPointerDown(const PointerEventData& e) override { ... }
//   };
#include <cstdint>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/Vector3.h"

namespace devour {

struct PointerEventData {
    int pointerId = 0;                // the touch's finger id; the mouse is 0
    Vector2 position;                 // screen pixels, origin bottom-left
    Vector2 delta;                    // since the previous event of this pointer
    Vector2 pressPosition;            // where the press began
    ObjectRef pointerCurrentRaycast;  // the object under the pointer now (absent: none)
    ObjectRef pointerEnter;           // the object the pointer is over, as last entered
    ObjectRef pointerPress;           // the object that took the press
    ObjectRef pointerDrag;            // the object that takes drags of this press
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
};

enum PointerEventFlags : uint32_t {
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kPointerEnter = 1u << 3,
    kPointerExit = 1u << 4,
    kBeginDrag = 1u << 5,
    kDrag = 1u << 6,
    kEndDrag = 1u << 7,
};

class PointerHandler : public Component {
  public:
    explicit PointerHandler(uint32_t handledEvents) : handled_(handledEvents) {}
    uint32_t handledEvents() const { return handled_; }
    bool Takes(uint32_t flag) const { return (handled_ & flag) != 0; }

    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
    virtual void OnPointerEnter(const PointerEventData& /*e*/) {}
    virtual void OnPointerExit(const PointerEventData& /*e*/) {}
    virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& /*e*/) {}
    virtual void OnEndDrag(const PointerEventData& /*e*/) {}

  private:
    uint32_t handled_;
};

}  // namespace devour
