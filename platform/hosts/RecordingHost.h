#pragma once
// A host for tests: records every call as one line of text and answers as the test says.
//
//   auto& host = InstallRecordingHost(engine);          // see below
//   host.Answer("activity.getGGtype", HostResult::Int(1));
//   host.AnswerObject("activity.getSystemService", "vibrator");
//   ... game code runs ...
//   EXPECT_THAT(host.calls, Contains("vibrator.vibrate(80L)"));
//   host.Post("ADManager", "onVideoComplete");          // delivered at the next frame
//
// Lines read "<target>.<method>(<args>)": the target is a class name or the name of a host
// object; ints print plainly, longs with an L, strings in quotes, arrays in braces, objects by
// name. Lookups read "currentActivity", "class <name>" and "<class>.<field>". Answers are keyed
// "<target>.<method>" (or the lookup text) and stay until replaced; a call without an answer
// succeeds with 0 and no object. Defaults: the activity, a "vibrator" service, "effect"
// objects from VibrationEffect, SDK level 30, every class found.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/host/HostBackend.h"
#include "runtime/host/HostMailbox.h"

namespace devour {

class RecordingHost : public HostBackend {
  public:
    RecordingHost();

    bool android = true;
    std::vector<std::string> calls;

    void Answer(std::string key, HostResult result);
    // Answers with a host object of this name (made on first mention).
    void AnswerObject(std::string key, std::string_view objectName);
    void Fail(std::string key, std::string message, std::string trace = {});
    // Removes an answer: the call then succeeds with nothing.
    void Forget(const std::string& key);

    // Calls whose line starts with `prefix`.
    std::vector<std::string> CallsTo(std::string_view prefix) const;
    int CountOf(std::string_view line) const;
    // Posts a host message through the bridge this host is attached to (any thread, while
    // this host lives; a thread that may outlive it posts through mailbox()). True when the
    // message was queued for delivery, false when dropped (detached, or the bridge shut down).
    bool Post(std::string objectName, std::string method, std::string argument = {});
    // The mailbox of the bridge this host is attached to (null when detached).
    std::shared_ptr<HostMailbox> mailbox() const;
    HostObject ObjectNamed(std::string_view name);
    const std::string& NameOf(HostObject object) const;

    bool IsAndroid() const override { return android; }
    HostResult CurrentActivity() override;
    HostResult FindClass(std::string_view className) override;
    HostResult StaticIntField(std::string_view className, std::string_view field) override;
    HostResult CallStatic(std::string_view className, std::string_view method,
                          std::span<const HostValue> args) override;
    HostResult CallObject(HostObject target, std::string_view method,
                          std::span<const HostValue> args) override;
    void Attach(HostBridge* bridge, Engine* engine) override;

  private:
    HostResult Record(std::string key, std::string line);
    std::string Format(const HostValue& value) const;
    std::string Line(std::string_view target, std::string_view method,
                     std::span<const HostValue> args) const;

    mutable std::mutex attachMutex_;
    std::shared_ptr<HostMailbox> mailbox_;  // guarded by attachMutex_
    std::map<std::string, HostResult> answers_;
    std::vector<std::string> objectNames_;  // id - 1
};

}  // namespace devour
