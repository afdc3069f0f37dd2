#pragma once
// What a host provides: calls by class and method name, calls on host objects (the current
// activity first of all), static int fields and classes by name. Three live in platform/hosts:
// none (every call fails, as off a phone), simulated (a desktop stand-in), recording (tests).
//
// Calls come from the main thread. A backend answers host messages by posting them to the
// bridge it is attached to, from any thread.
#include <span>
#include <string_view>

#include "runtime/host/HostValue.h"

namespace devour {

class Engine;
class HostBridge;

class HostBackend {
  public:
    virtual ~HostBackend() = default;

    // Whether the game runs on the phone's operating system (haptics need it).
    virtual bool IsAndroid() const = 0;
    virtual HostResult CurrentActivity() = 0;
    virtual HostResult FindClass(std::string_view className) = 0;
    virtual HostResult StaticIntField(std::string_view className, std::string_view field) = 0;
    virtual HostResult CallStatic(std::string_view className, std::string_view method,
                                  std::span<const HostValue> args) = 0;
    virtual HostResult CallObject(HostObject target, std::string_view method,
                                  std::span<const HostValue> args) = 0;
    // The caller is done with an object the backend answered: the backend lets go of it.
    virtual void Release(HostObject /*object*/) {}

    // The bridge that owns this backend from now on (null when it lets go).
    virtual void Attach(HostBridge* /*bridge*/, Engine* /*engine*/) {}
    // Once per frame on the main thread, before host messages are delivered.
    virtual void Update(Engine& /*engine*/) {}
};

}  // namespace devour
