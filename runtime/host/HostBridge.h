#pragma once
// The game's one way to the host (the app around the game on a phone): calls by class and
// method name, calls on the current activity, the SDK level, and messages from the host to a
// named scene object. With no backend installed every call fails, as off a phone.
//
//   engine.Use<HostBridge>().SetBackend(std::make_unique<SimulatedHost>());   // app start-up
//   bridge.CallStatic("com.game.common.VantaMainActivity", "androidToast", {"hello"});
//   HostResult type = bridge.QueryActivityInt("getGGtype");
//
// Host messages may be posted from any thread; they are queued and handed over on the main
// thread in the Input phase of the next frame, to every HostMessageReceiver component of the
// first scene object bearing the message's object name. A thread that may outlive the bridge
// posts through mailbox(): its handle stays valid, and posts after shutdown are dropped.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/EngineSystem.h"
#include "runtime/host/HostBackend.h"
#include "runtime/host/HostMailbox.h"
#include "runtime/host/HostValue.h"

namespace devour {

class Log;

class HostBridge : public EngineSystem {
  public:
    // The class through which the runtime finds the host's current activity.
    static constexpr std::string_view kPlayerClass = "com.devour.runtime.DevourPlayer";
    static constexpr std::string_view kBuildVersionClass = "android.os.Build$VERSION";

    explicit HostBridge(Engine& engine);
    ~HostBridge() override;
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;

    // Replaces the backend (null: no host). The old one is detached first.
    void SetBackend(std::unique_ptr<HostBackend> backend);
    HostBackend* backend() const { return backend_.get(); }
    Engine& engine() const { return *engine_; }
    Log& log() const;

    bool IsAndroid() const { return backend_ && backend_->IsAndroid(); }
    HostResult CurrentActivity();
    HostResult FindClass(std::string_view className);
    HostResult CallStatic(std::string_view className, std::string_view method,
                          std::initializer_list<HostValue> args = {});
    HostResult CallObject(HostObject target, std::string_view method,
                          std::initializer_list<HostValue> args = {});
    // Finds the current activity, then calls it.
    HostResult CallActivity(std::string_view method, std::initializer_list<HostValue> args = {});
    // An int answer of the current activity ("getGGtype", "getLanguageType").
    HostResult QueryActivityInt(std::string_view method) { return CallActivity(method); }
    // Build.VERSION.SDK_INT.
    HostResult AndroidSdkLevel();
    // Hands back an object a call answered, once the game no longer needs it.
    void Release(HostObject object);

    // Thread-safe: queues a message for the next frame's delivery.
    void PostMessage(std::string objectName, std::string method, std::string argument);
    // The bridge's mailbox, for backends and their threads.
    std::shared_ptr<HostMailbox> mailbox() const { return mailbox_; }
    // Hands every queued message over now (the Input phase does this each frame). Messages
    // posted meanwhile wait for the next delivery. Returns how many were delivered.
    int DeliverMessages();
    size_t pendingMessages() const;

    void Step(FramePhase phase, Engine& engine) override;

  private:
    static HostResult NoHost();

    Engine* engine_;
    std::unique_ptr<HostBackend> backend_;
    std::shared_ptr<HostMailbox> mailbox_ = std::make_shared<HostMailbox>();
    std::vector<HostMessage> delivery_;  // main thread only; swapped with the mailbox's queue
};

}  // namespace devour
