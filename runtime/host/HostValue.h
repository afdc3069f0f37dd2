#pragma once
// Values that cross the bridge to the host: arguments of a call and what a call answers.
// Arguments do not own their text or arrays, so making a call allocates nothing.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace devour {

// An object living on the host side (an activity, a system service, an effect). 0 is null.
struct HostObject {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const HostObject&) const = default;
};

// int32 is a Java int, int64 a Java long; the arrays are int[] and long[].
using HostValue = std::variant<int32_t, int64_t, std::string_view, std::span<const int64_t>,
                               std::span<const int32_t>, HostObject>;

// The outcome of one call: ok with an int, a text or an object (or nothing), or a failure with
// the host's message and stack trace. An object answered is held by the backend until the
// caller hands it back with HostBridge::Release.
struct HostResult {
    bool ok = false;
    int64_t intValue = 0;
    std::string text;
    HostObject object;
    std::string error;
    std::string stackTrace;

    static HostResult Done() {
        HostResult r;
        r.ok = true;
        return r;
    }
    static HostResult Int(int64_t value) {
        HostResult r = Done();
        r.intValue = value;
        return r;
    }
    static HostResult Text(std::string value) {
        HostResult r = Done();
        r.text = std::move(value);
        return r;
    }
    static HostResult Object(HostObject o) {
        HostResult r = Done();
        r.object = o;
        return r;
    }
    static HostResult Failure(std::string message, std::string trace = {}) {
        HostResult r;
        r.error = std::move(message);
        r.stackTrace = std::move(trace);
        return r;
    }
};

}  // namespace devour
