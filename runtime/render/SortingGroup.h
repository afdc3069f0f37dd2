#pragma once
// Draws everything under its object as one unit among the world's drawables: the group sorts by
// its own sortingOrder and its object's depth, and the parts inside keep their order among
// themselves. Monster models carry one so that a whole monster lies in front or behind.
#include "runtime/Component.h"

namespace devour {

class SortingGroup : public Component {
  public:
    int sortingOrder = 0;
};

}  // namespace devour
