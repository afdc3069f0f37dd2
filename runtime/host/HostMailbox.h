#pragma once
// Where host messages wait for the main thread. Shared: a host thread may keep its handle as
// long as it likes; once the bridge closes the mailbox (at shutdown), posts are dropped
// instead of reaching a bridge, or a backend, that is gone.
#include <mutex>
#include <string>
#include <vector>

namespace devour {

struct HostMessage {
    std::string objectName;
    std::string method;
    std::string argument;
};

class HostMailbox {
  public:
    // Messages a frame may bring without either queue growing: the two queues swap each frame,
    // so both keep this room.
    static constexpr size_t kRoom = 32;
    HostMailbox() { queue_.reserve(kRoom); }

    // Thread-safe. False (and the message dropped) once closed.
    bool Post(HostMessage message);
    void Close();
    // Swaps the waiting messages into `into` (cleared by the caller after use).
    void TakeAll(std::vector<HostMessage>& into);
    size_t size() const;

  private:
    mutable std::mutex mutex_;
    std::vector<HostMessage> queue_;  // guarded by mutex_
    bool closed_ = false;             // guarded by mutex_
};

}  // namespace devour
