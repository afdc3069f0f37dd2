/*
 * Defines the event name that publishers and subscribers share.
 */
#include "services/EventType.h"

namespace devour {

const std::string EventType::OnUpdateExp = "OnUpdateExp";

}  // namespace devour
