#pragma once
// Marks the root of the toast panel. The toast has no behaviour of its own: the panel manager
// animates its child "Bg" and writes the message into "Bg/Text".
#include "runtime/Component.h"

namespace devour {

class MessageToast : public Component {};

}  // namespace devour
