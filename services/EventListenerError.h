#pragma once
// The error the event bus raises to its caller when a callback's signature does not match the
// one its event name holds. The message names the event and both signatures.
#include <stdexcept>

namespace devour {

class EventListenerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace devour
