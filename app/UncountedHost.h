#pragma once
// The desktop's stand-in host with its own work left out of the heap allocation count: on a
// phone the host's overlays and toasts are the phone's (Java), not the game's, so only the
// game's side of each call is held to no allocations.
#include "platform/hosts/SimulatedHost.h"

namespace devour {

class UncountedHost : public SimulatedHost {
  public:
    HostResult CurrentActivity() override;
    HostResult FindClass(std::string_view className) override;
    HostResult StaticIntField(std::string_view className, std::string_view field) override;
    HostResult CallStatic(std::string_view className, std::string_view method,
                          std::span<const HostValue> args) override;
    HostResult CallObject(HostObject target, std::string_view method,
                          std::span<const HostValue> args) override;
    void Update(Engine& engine) override;
};

}  // namespace devour
