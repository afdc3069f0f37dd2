#include "runtime/ComponentKinds.h"

#include <algorithm>

namespace devour {

void ComponentKinds::Learn(ComponentTypeId exact, ComponentTypeId asked, int32_t value) {
    // Rows are made with room for every class the game has, so a class first asked about in
    // play (the boss banner's at the first surge) finds its row ready.
    if (known_.size() <= exact) known_.resize(std::max<size_t>(exact + 1, kRoom));
    std::vector<int32_t>& row = known_[exact];
    if (row.size() <= asked) row.resize(std::max<size_t>(asked + 1, kRoom), kUnknown);
    row[asked] = value;
}

void ComponentKinds::Prepare(ComponentTypeId exact) {
    if (exact == 0) return;
    if (known_.size() <= exact) known_.resize(std::max<size_t>(exact + 1, kRoom));
    std::vector<int32_t>& row = known_[exact];
    if (row.size() < kRoom) row.resize(kRoom, kUnknown);
}

}  // namespace devour
