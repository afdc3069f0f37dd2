#pragma once
// The game's own toast, for a host message no host is there to show. The panel manager answers
// it when it is created; unanswered (no screens) the message is dropped.
//
//   engine.Use<FallbackToast>().Show("No advertising for the time being");
#include <functional>
#include <string_view>

#include "runtime/EngineSystem.h"

namespace devour {

class FallbackToast : public EngineSystem {
  public:
    std::function<void(std::string_view message)> show;

    void Show(std::string_view message) const {
        if (show) show(message);
    }
};

}  // namespace devour
