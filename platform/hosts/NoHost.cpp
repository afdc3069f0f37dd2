/*
 * Answers each lookup and call with the same failure, "no host", and ignores the arguments;
 * nothing is kept between calls, so their order and number make no difference.
 */
#include "platform/hosts/NoHost.h"

namespace devour {

namespace {
HostResult Unreachable() {
    return HostResult::Failure("no host");
}
}  // namespace

HostResult NoHost::CurrentActivity() {
    return Unreachable();
}
HostResult NoHost::FindClass(std::string_view) {
    return Unreachable();
}
HostResult NoHost::StaticIntField(std::string_view, std::string_view) {
    return Unreachable();
}
HostResult NoHost::CallStatic(std::string_view, std::string_view, std::span<const HostValue>) {
    return Unreachable();
}
HostResult NoHost::CallObject(HostObject, std::string_view, std::span<const HostValue>) {
    return Unreachable();
}

}  // namespace devour
