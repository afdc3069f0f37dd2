/*
 * Hands messages between threads under one mutex; closing is final and discards what still waits.
 */
#include "runtime/host/HostMailbox.h"

#include <utility>

namespace devour {

bool HostMailbox::Post(HostMessage message) {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    queue_.push_back(std::move(message));
    return true;
}

void HostMailbox::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    queue_.clear();
}

void HostMailbox::TakeAll(std::vector<HostMessage>& into) {
    std::lock_guard lock(mutex_);
    // The caller's vector becomes the queue, so messages left in it would be delivered again.
    into.swap(queue_);
}

size_t HostMailbox::size() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace devour
