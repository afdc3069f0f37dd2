/*
 * Passes pointer events on to subscribers: each handler hands its event and its own Action to
 * Relay, which logs it and then runs the callbacks. An Action keeps its callbacks in the order
 * they were added and knows each by the id that Add returned.
 */
#include "services/EventHandler.h"

#include <array>
#include <string>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"

namespace devour {

// An empty callback is not stored and gives 0, so Invoke never meets an empty entry.
int EventHandler::Action::Add(Callback callback) {
    if (!callback) return 0;
    const int id = nextId_++;
    entries_.push_back({id, std::move(callback)});
    return id;
}

// An id that is not in the list, such as one already removed, changes nothing.
void EventHandler::Action::Remove(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void EventHandler::Action::Invoke(const PointerEventData& e) const {
    // A callback may subscribe or unsubscribe others: run copies of the list as it stood, on
    // the stack for the usual few (callbacks are kept inline, so no heap).
    constexpr size_t kOnStack = 8;
    if (entries_.size() <= kOnStack) {
        std::array<Callback, kOnStack> snapshot;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) snapshot[i] = entries_[i].callback;
        // Since the copies run, a callback removed by an earlier one still gets this event, and
        // one added now waits for the next.
        for (size_t i = 0; i < n; ++i) snapshot[i](e);
        return;
    }
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& entry : snapshot) entry.callback(e);
}

// The log line is written even when nobody subscribes, and it comes before the callbacks, so it
// names the object under the pointer before they can change anything. During a drag this means one
// line per event.
void EventHandler::Relay(std::string_view message, const PointerEventData& e,
                         const Action& action) {
    const SceneObject* under = e.pointerCurrentRaycast.get();
    engine().log().Info("{0}{1}", message, under ? std::string_view(under->name()) : "(none)");
    if (!action.empty()) action.Invoke(e);
}

void EventHandler::OnPointerClick(const PointerEventData& e) {
    Relay("Pointer Clicked: ", e, ActionPointerClick);
}
void EventHandler::OnPointerExit(const PointerEventData& e) {
    Relay("Pointer Exited: ", e, ActionPointerExit);
}
void EventHandler::OnPointerDown(const PointerEventData& e) {
    Relay("Pointer Down: ", e, ActionPointerDown);
}
void EventHandler::OnPointerUp(const PointerEventData& e) {
    Relay("Pointer Up: ", e, ActionPointerUp);
}
void EventHandler::OnDrag(const PointerEventData& e) {
    Relay("Dragging: ", e, ActionDrag);
}
void EventHandler::OnEndDrag(const PointerEventData& e) {
    Relay("Drag Ended: ", e, ActionEndDrag);
}

}  // namespace devour
