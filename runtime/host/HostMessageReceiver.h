#pragma once
// Implemented by a component that takes messages from the host. The bridge finds the scene
// object the message names and hands the method name and its one string to every receiver on
// it; the receiver decides which method names it knows.
//
//   class ADManager : public Component, public HostMessageReceiver { ... };
#include <string_view>

namespace devour {

class HostMessageReceiver {
  public:
    virtual ~HostMessageReceiver() = default;
    virtual void OnHostMessage(std::string_view method, std::string_view argument) = 0;
};

}  // namespace devour
