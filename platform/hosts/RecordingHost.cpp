/*
 * Turns each host call into two strings: a line to log in calls, which includes any arguments, and
 * a key without them to look up in answers_. Record does both, so a call is logged whether or not
 * an answer was set. Host objects are ids into objectNames_, and the name given to an answered
 * object becomes the target in the lines and keys of later calls on it. The mutex covers only the
 * mailbox pointer; calls, answers_ and objectNames_ have no lock.
 */
#include "platform/hosts/RecordingHost.h"

#include <algorithm>
#include <utility>

#include "runtime/host/HostBridge.h"

namespace devour {

RecordingHost::RecordingHost() {
    // The answers chain by name: calls on the object named "activity" look up keys starting
    // "activity.", which is how getSystemService leads to "vibrator".
    AnswerObject("currentActivity", "activity");
    AnswerObject("activity.getSystemService", "vibrator");
    AnswerObject("android.os.VibrationEffect.createOneShot", "effect");
    AnswerObject("android.os.VibrationEffect.createWaveform", "effect");
    Answer(std::string(HostBridge::kBuildVersionClass) + ".SDK_INT", HostResult::Int(30));
}

void RecordingHost::Answer(std::string key, HostResult result) {
    answers_[std::move(key)] = std::move(result);
}

void RecordingHost::AnswerObject(std::string key, std::string_view objectName) {
    Answer(std::move(key), HostResult::Object(ObjectNamed(objectName)));
}

void RecordingHost::Fail(std::string key, std::string message, std::string trace) {
    Answer(std::move(key), HostResult::Failure(std::move(message), std::move(trace)));
}

void RecordingHost::Forget(const std::string& key) {
    answers_.erase(key);
}

std::vector<std::string> RecordingHost::CallsTo(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.starts_with(prefix)) out.push_back(c);
    return out;
}

// Counts whole lines that are equal, arguments included, while CallsTo matches only the start.
int RecordingHost::CountOf(std::string_view line) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), line));
}

bool RecordingHost::Post(std::string objectName, std::string method, std::string argument) {
    // This copy of the shared pointer keeps the mailbox alive even if Attach replaces it
    // meanwhile, and attachMutex_ is already released when the message is posted.
    const std::shared_ptr<HostMailbox> box = mailbox();
    return box && box->Post({std::move(objectName), std::move(method), std::move(argument)});
}

std::shared_ptr<HostMailbox> RecordingHost::mailbox() const {
    std::lock_guard lock(attachMutex_);
    return mailbox_;
}

// Ids are the index plus 1, which keeps 0 free for no object: the constructor's first name,
// "activity", gets 1. A known name returns its old id, so two answers with the same name give the
// same object.
HostObject RecordingHost::ObjectNamed(std::string_view name) {
    for (size_t i = 0; i < objectNames_.size(); ++i)
        if (objectNames_[i] == name) return HostObject{static_cast<uint32_t>(i + 1)};
    objectNames_.emplace_back(name);
    return HostObject{static_cast<uint32_t>(objectNames_.size())};
}

const std::string& RecordingHost::NameOf(HostObject object) const {
    // Static, because a reference to it is returned; it also serves ids beyond the names made so
    // far.
    static const std::string null = "null";
    if (!object || object.id > objectNames_.size()) return null;
    return objectNames_[object.id - 1];
}

std::string RecordingHost::Format(const HostValue& value) const {
    struct Formatter {
        const RecordingHost& host;
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(int64_t v) const { return std::to_string(v) + "L"; }
        std::string operator()(std::string_view v) const { return "\"" + std::string(v) + "\""; }
        std::string operator()(std::span<const int64_t> v) const {
            std::string s = "{";
            for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + std::to_string(v[i]) + "L";
            return s + "}";
        }
        std::string operator()(std::span<const int32_t> v) const {
            std::string s = "{";
            for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + std::to_string(v[i]);
            return s + "}";
        }
        std::string operator()(HostObject o) const { return host.NameOf(o); }
    };
    return std::visit(Formatter{*this}, value);
}

// Method vibrate on target "vibrator" with one int64_t 80 gives vibrator.vibrate(80L); no
// arguments leave empty parentheses.
std::string RecordingHost::Line(std::string_view target, std::string_view method,
                                std::span<const HostValue> args) const {
    std::string line = std::string(target) + "." + std::string(method) + "(";
    for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + Format(args[i]);
    return line + ")";
}

HostResult RecordingHost::Record(std::string key, std::string line) {
    // Logged before the lookup, so calls answered with a failure appear too. The answer is
    // returned as a copy and stays for the next call.
    calls.push_back(std::move(line));
    auto it = answers_.find(key);
    return it == answers_.end() ? HostResult::Done() : it->second;
}

HostResult RecordingHost::CurrentActivity() {
    return Record("currentActivity", "currentActivity");
}

HostResult RecordingHost::FindClass(std::string_view className) {
    std::string key = "class " + std::string(className);
    // The first lookup of a class makes an object named after it, while an answer or failure set
    // earlier is kept. After Forget, the next lookup therefore makes the object answer again.
    if (!answers_.contains(key)) AnswerObject(key, className);
    return Record(key, key);
}

HostResult RecordingHost::StaticIntField(std::string_view className, std::string_view field) {
    std::string key = std::string(className) + "." + std::string(field);
    return Record(key, key);
}

HostResult RecordingHost::CallStatic(std::string_view className, std::string_view method,
                                     std::span<const HostValue> args) {
    return Record(std::string(className) + "." + std::string(method),
                  Line(className, method, args));
}

HostResult RecordingHost::CallObject(HostObject target, std::string_view method,
                                     std::span<const HostValue> args) {
    // The reference points into objectNames_; Line and Record add no names, so it stays valid
    // through the call.
    const std::string& name = NameOf(target);
    return Record(name + "." + std::string(method), Line(name, method, args));
}

void RecordingHost::Attach(HostBridge* bridge, Engine*) {
    std::lock_guard lock(attachMutex_);
    // A null bridge detaches: mailbox() then returns null and Post returns false.
    mailbox_ = bridge ? bridge->mailbox() : nullptr;
}

}  // namespace devour
