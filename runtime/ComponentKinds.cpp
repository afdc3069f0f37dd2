#include "runtime/ComponentKinds.h"

namespace devour {

void ComponentKinds::Learn(ComponentTypeId exact, ComponentTypeId asked, int32_t value) {
    if (known_.size() <= exact) known_.resize(exact + 1);
    std::vector<int32_t>& row = known_[exact];
    if (row.size() <= asked) row.resize(asked + 1, kUnknown);
    row[asked] = value;
}

}  // namespace devour
