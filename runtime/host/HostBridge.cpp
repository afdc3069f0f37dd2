/*
 * Forwards game calls to the installed backend and turns host messages into calls on scene
 * components. Without a backend, calls come back as failed results. Messages travel the other way:
 * PostMessage queues them in the mailbox from whichever thread, and Step hands them out on the
 * main thread during the Input phase.
 */
#include "runtime/host/HostBridge.h"

#include <span>
#include <utility>

#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/SceneObject.h"
#include "runtime/host/HostMessageReceiver.h"

namespace devour {

namespace {
// The span only views the caller's argument list, which ends with the call expression, so a
// backend that needs arguments later must copy them.
std::span<const HostValue> AsSpan(std::initializer_list<HostValue> args) {
    return {args.begin(), args.size()};
}
}  // namespace

HostBridge::HostBridge(Engine& engine) : engine_(&engine) {
    delivery_.reserve(HostMailbox::kRoom);
}

HostBridge::~HostBridge() {
    // Closed first: a host thread posting now is dropped, not queued into a bridge being freed.
    mailbox_->Close();
    // The backend is detached while the bridge's members still exist; backend_ itself is destroyed
    // after this body.
    if (backend_) backend_->Attach(nullptr, nullptr);
}

void HostBridge::SetBackend(std::unique_ptr<HostBackend> backend) {
    if (backend_) backend_->Attach(nullptr, nullptr);
    backend_ = std::move(backend);
    // Attached only once backend_ is set, so a backend that calls the bridge from Attach finds
    // itself installed.
    if (backend_) backend_->Attach(this, engine_);
}

Log& HostBridge::log() const {
    return engine_->log();
}

HostResult HostBridge::NoHost() {
    return HostResult::Failure("no host");
}

HostResult HostBridge::CurrentActivity() {
    return backend_ ? backend_->CurrentActivity() : NoHost();
}

HostResult HostBridge::FindClass(std::string_view className) {
    return backend_ ? backend_->FindClass(className) : NoHost();
}

HostResult HostBridge::CallStatic(std::string_view className, std::string_view method,
                                  std::initializer_list<HostValue> args) {
    return backend_ ? backend_->CallStatic(className, method, AsSpan(args)) : NoHost();
}

HostResult HostBridge::CallObject(HostObject target, std::string_view method,
                                  std::initializer_list<HostValue> args) {
    if (!backend_) return NoHost();
    if (!target) return HostResult::Failure("call of " + std::string(method) + " on null");
    return backend_->CallObject(target, method, AsSpan(args));
}

HostResult HostBridge::CallActivity(std::string_view method,
                                    std::initializer_list<HostValue> args) {
    HostResult activity = CurrentActivity();
    // An ok result also proves there is a backend, since NoHost() fails; that is why the call
    // below does not check backend_ again.
    if (!activity.ok) return activity;
    // A backend may answer ok with a null object, so this is checked separately.
    if (!activity.object) return HostResult::Failure("no current activity");
    return backend_->CallObject(activity.object, method, AsSpan(args));
}

HostResult HostBridge::AndroidSdkLevel() {
    return backend_ ? backend_->StaticIntField(kBuildVersionClass, "SDK_INT") : NoHost();
}

void HostBridge::Release(HostObject object) {
    if (backend_ && object) backend_->Release(object);
}

void HostBridge::PostMessage(std::string objectName, std::string method, std::string argument) {
    mailbox_->Post({std::move(objectName), std::move(method), std::move(argument)});
}

size_t HostBridge::pendingMessages() const {
    return mailbox_->size();
}

int HostBridge::DeliverMessages() {
    // Receivers can post while the loop runs, because new messages go to the mailbox and not to
    // delivery_. They must not call DeliverMessages themselves, which would change delivery_ under
    // the loop.
    mailbox_->TakeAll(delivery_);
    if (delivery_.empty()) return 0;
    int delivered = 0;
    for (const HostMessage& m : delivery_) {
        SceneObject* target = engine_->scene().FindObject(m.objectName);
        if (!target) {
            log().Warning("host message " + m.method + " for a missing object: " + m.objectName);
            continue;
        }
        // By index: a receiver may add components to its object while handling the message.
        bool received = false;
        for (int i = 0; i < target->componentCount(); ++i) {
            Component* c = target->GetComponentAt(i);
            auto* receiver = ComponentCast<HostMessageReceiver>(c);
            // Skips a component that an earlier receiver marked for destruction during this same
            // message.
            if (!receiver || c->destroyPending()) continue;
            received = true;
            receiver->OnHostMessage(m.method, m.argument);
        }
        // Counts messages, not receivers: one message handled by three components adds 1.
        if (received)
            ++delivered;
        else
            log().Warning("host message " + m.method + " has no receiver on " + m.objectName);
    }
    delivery_.clear();  // keeps its capacity for the next swap
    return delivered;
}

void HostBridge::Step(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::Input) return;
    // Runs before delivery, so messages the backend posts in Update arrive in this same frame.
    if (backend_) backend_->Update(engine);
    DeliverMessages();
}

}  // namespace devour
