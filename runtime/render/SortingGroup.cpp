#include "runtime/render/SortingGroup.h"
