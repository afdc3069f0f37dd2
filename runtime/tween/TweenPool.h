#pragma once
// The tween records, made up front and recycled. Internal to the tween library.
//
// A record keeps its address for life (callbacks run in place while others are made). A
// disposed record is retired first and only recycled when no step or callback is running,
// since its callbacks may still be on the stack.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace devour {

struct TweenRecord;

class TweenPool {
  public:
    TweenPool();
    ~TweenPool();
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;

    size_t size() const { return records_.size(); }
    TweenRecord& At(uint32_t index) const { return *records_[index]; }

    // Makes room for `tweens` records in all, the first `sequences` new ones with room for a
    // few sequence steps each (never shrinks).
    void Reserve(size_t tweens, size_t sequences);
    bool hasFree() const { return !free_.empty() || !freeSequences_.empty(); }
    size_t freeCount() const { return free_.size() + freeSequences_.size(); }
    size_t retiredCount() const { return dead_.size(); }
    // A free record (lowest index first), or a new one when none is free. A sequence gets one
    // with room for steps while there is one, other tweens get one without while there is one,
    // so plain tweens do not use up the sequences' room.
    uint32_t Take(bool sequence);
    // A disposed record, to recycle at the next Recycle.
    void Retire(uint32_t index) { dead_.push_back(index); }
    // Clears the retired records and puts them back in the free list.
    void Recycle();

  private:
    // Steps a reserved sequence holds without allocating; records with less count as plain.
    static constexpr size_t kStepRoom = 16;

    std::vector<uint32_t>& FreeList(const TweenRecord& r);

    // Records are made in blocks, side by side in memory, so a step over them in order streams.
    std::vector<std::unique_ptr<TweenRecord[]>> blocks_;
    std::vector<TweenRecord*> records_;
    std::vector<uint32_t> free_;           // free records without room for sequence steps
    std::vector<uint32_t> freeSequences_;  // free records with room for steps
    std::vector<uint32_t> dead_;           // disposed, waiting to be recycled
};

}  // namespace devour
