#pragma once
// A first-in first-out queue on one growing ring buffer: once it has held its largest count,
// pushing and popping never allocate (std::deque allocates and frees blocks as it cycles).
//
//   RingQueue<ObjectRef> idle;
//   idle.PushBack(obj);  ObjectRef next = idle.PopFront();
#include <cstddef>
#include <utility>
#include <vector>

namespace devour {

template <class T>
class RingQueue {
  public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    // The i-th element from the front.
    const T& operator[](size_t i) const { return items_[(head_ + i) % items_.size()]; }
    const T& front() const { return items_[head_]; }

    void PushBack(T value) {
        if (count_ == items_.size()) Grow();
        items_[(head_ + count_) % items_.size()] = std::move(value);
        ++count_;
    }
    T PopFront() {
        T value = std::move(items_[head_]);
        items_[head_] = T();
        head_ = (head_ + 1) % items_.size();
        --count_;
        return value;
    }
    void Clear() {
        while (!empty()) PopFront();
        head_ = 0;
    }

  private:
    void Grow() {
        std::vector<T> next(items_.empty() ? 8 : items_.size() * 2);
        for (size_t i = 0; i < count_; ++i)
            next[i] = std::move(items_[(head_ + i) % items_.size()]);
        items_ = std::move(next);
        head_ = 0;
    }
    std::vector<T> items_;
    size_t head_ = 0;
    size_t count_ = 0;
};

}  // namespace devour
