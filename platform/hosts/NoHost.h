#pragma once
// No host at all, as on a desktop without the stand-in: every query and call fails, so the
// game runs without ads and nothing vibrates.
#include "runtime/host/HostBackend.h"

namespace devour {

class NoHost : public HostBackend {
  public:
    bool IsAndroid() const override { return false; }
    HostResult CurrentActivity() override;
    HostResult FindClass(std::string_view className) override;
    HostResult StaticIntField(std::string_view className, std::string_view field) override;
    HostResult CallStatic(std::string_view className, std::string_view method,
                          std::span<const HostValue> args) override;
    HostResult CallObject(HostObject target, std::string_view method,
                          std::span<const HostValue> args) override;
};

}  // namespace devour
