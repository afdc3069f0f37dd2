#include "services/EventHandler.h"

#include <string>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"

namespace devour {

int EventHandler::Action::Add(Callback callback) {
    if (!callback) return 0;
    const int id = nextId_++;
    entries_.push_back({id, std::move(callback)});
    return id;
}

void EventHandler::Action::Remove(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void EventHandler::Action::Invoke(const PointerEventData& e) const {
    // A callback may subscribe or unsubscribe others: run the list as it stood.
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& entry : snapshot) entry.callback(e);
}

void EventHandler::Relay(std::string_view message, const PointerEventData& e,
                         const Action& action) {
    const SceneObject* under = e.pointerCurrentRaycast.get();
    std::string line(message);
    line += under ? under->name() : std::string("(none)");
    engine().log().Info(line);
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
