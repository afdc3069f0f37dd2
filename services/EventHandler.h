#pragma once
// Relays the pointer events of a UI element to public callback lists, so screens can react to
// presses and releases of any element without a button. Every relayed event is logged with the
// name of the object under the pointer.
//
//   auto& relay = element.AddComponent<EventHandler>();
//   relay.ActionPointerClick.Add([this](const PointerEventData&) { onClickBack(); });
//
// ActionPointerEnter can be subscribed to but is never called: the relay does not take the
// enter event. When no object lies under the pointer (a release over empty space), the log
// names "(none)" and the list still runs, so a release is never lost.
#include <functional>
#include <string_view>
#include <vector>

#include "runtime/InlineFunction.h"
#include "runtime/ui/PointerEvents.h"

namespace devour {

class EventHandler : public PointerHandler {
  public:
    // A list of callbacks run in subscription order.
    class Action {
      public:
        using Callback = InlineFunction<void(const PointerEventData&), kCallbackRoom>;
        // Returns an id for Remove; a null callback adds nothing and returns 0.
        int Add(Callback callback);
        void Remove(int id);
        bool empty() const { return entries_.empty(); }
        int count() const { return static_cast<int>(entries_.size()); }
        void Invoke(const PointerEventData& e) const;

      private:
        struct Entry {
            int id;
            Callback callback;
        };
        std::vector<Entry> entries_;
        int nextId_ = 1;
    };

    EventHandler()
        : PointerHandler(kPointerClick | kPointerExit | kPointerDown | kPointerUp | kDrag |
                         kEndDrag) {}

    Action ActionDrag;
    Action ActionEndDrag;
    Action ActionPointerDown;
    Action ActionPointerUp;
    Action ActionPointerClick;
    Action ActionPointerEnter;
    Action ActionPointerExit;

    void OnPointerClick(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

  private:
    void Relay(std::string_view message, const PointerEventData& e, const Action& action);
};

}  // namespace devour
