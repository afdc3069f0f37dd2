/*
 * Hands out tween records by index and takes them back in two steps: Retire only queues an index,
 * and Recycle later wipes the record and makes it free again. Free records sit in two lists, split
 * by whether their step vector has room for kStepRoom items. Reserve fills the lists up front, and
 * Take falls back from the preferred list to the other before it makes a record.
 */
#include "runtime/tween/TweenPool.h"

#include <utility>

#include "runtime/tween/TweenRecord.h"

namespace devour {

// Defaulted here because destroying the blocks needs the complete TweenRecord, which the header
// only declares.
TweenPool::TweenPool() = default;
TweenPool::~TweenPool() = default;

// Counts the records that already have step room, in use or free, so a repeated call with the same
// numbers adds nothing.
void TweenPool::Reserve(size_t want, size_t sequences) {
    size_t roomy = 0;
    for (const TweenRecord* r : records_) roomy += r->items.capacity() >= kStepRoom ? 1 : 0;
    if (want > records_.size()) {
        const size_t first = records_.size();
        records_.reserve(want);
        blocks_.push_back(std::make_unique<TweenRecord[]>(want - first));
        for (size_t i = first; i < want; ++i) records_.push_back(&blocks_.back()[i - first]);
        // Sequences get room for a few steps each so building one allocates nothing.
        for (size_t i = first; i < want && roomy < sequences; ++i, ++roomy)
            records_[i]->items.reserve(kStepRoom);
        // Each list can hold every record's index, so handing indices back later does not
        // allocate.
        free_.reserve(want);
        freeSequences_.reserve(want);
        dead_.reserve(want);
        // Take pops from the back: growing from 4 to 7 records pushes 6, 5, 4, and 4 goes out
        // first.
        for (size_t i = want; i-- > first;) {  // lowest index handed out first
            records_[i]->pooled = true;
            FreeList(*records_[i]).push_back(static_cast<uint32_t>(i));
        }
    }
    // Records made before (tweens of the screens before a match) give free ones the room that
    // is still missing, and free ones with less room than that get the rest of it.
    auto give = [this, &roomy, sequences](std::vector<uint32_t>& list) {
        // Walking backwards keeps the erase from shifting entries not yet visited.
        for (size_t k = list.size(); k-- > 0 && roomy < sequences;) {
            TweenRecord& r = At(list[k]);
            if (r.items.capacity() >= kStepRoom) continue;
            r.items.reserve(kStepRoom);
            ++roomy;
            freeSequences_.push_back(list[k]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
        }
    };
    std::vector<uint32_t> small;
    for (size_t k = freeSequences_.size(); k-- > 0;)
        if (At(freeSequences_[k]).items.capacity() < kStepRoom) {
            small.push_back(freeSequences_[k]);
            freeSequences_.erase(freeSequences_.begin() + static_cast<std::ptrdiff_t>(k));
        }
    give(small);
    free_.insert(free_.end(), small.begin(), small.end());
    give(free_);
}

std::vector<uint32_t>& TweenPool::FreeList(const TweenRecord& r) {
    return r.items.capacity() >= kStepRoom ? freeSequences_ : free_;
}

// Leaves the pooled flag of a reused record set. The caller has to clear it, or Recycle will skip
// that record.
uint32_t TweenPool::Take(bool sequence) {
    std::vector<uint32_t>* list = sequence ? &freeSequences_ : &free_;
    if (list->empty()) list = sequence ? &free_ : &freeSequences_;
    if (list->empty()) {
        const auto index = static_cast<uint32_t>(records_.size());
        blocks_.push_back(std::make_unique<TweenRecord[]>(1));
        records_.push_back(blocks_.back().get());
        free_.reserve(records_.size());
        freeSequences_.reserve(records_.size());
        dead_.reserve(records_.size());
        return index;
    }
    const uint32_t index = list->back();
    list->pop_back();
    return index;
}

void TweenPool::Recycle() {
    for (uint32_t i : dead_) {
        TweenRecord& r = At(i);
        // An index queued twice is already pooled the second time; without this test it would
        // enter a free list twice and serve two tweens.
        if (r.alive || r.pooled) continue;
        r.id.clear();
        r.target = {};
        r.firstStepTarget = {};
        r.object = {};
        r.component = {};
        r.getFloat = nullptr;
        r.setFloat = nullptr;
        r.getInt = nullptr;
        r.setInt = nullptr;
        r.getVector = nullptr;
        r.setVector = nullptr;
        r.getColor = nullptr;
        r.setColor = nullptr;
        r.onStart = r.onUpdate = r.onStepComplete = r.onComplete = r.onKill = r.action = nullptr;
        r.nextUpdate = nullptr;
        r.updateRunning = r.updateReplaced = false;
        r.path.Clear();
        // Clearing keeps the capacity, so FreeList below files a record that grew its steps while
        // in use under the sequences.
        r.items.clear();
        r.pooled = true;
        FreeList(r).push_back(i);
    }
    dead_.clear();
}

}  // namespace devour
