#pragma once
// One row of the main pool's list (ObjectPoolManager::pools), set by the scene set-up.
#include <string>

#include "runtime/Scene.h"

namespace devour {

struct Pool {
    std::string tag;        // key of the pool
    Template prefab;        // copied to make each pooled object
    int initialSize = 0;    // objects made when the pool is created
    bool canExpand = true;  // whether an empty pool may make a new object on demand
    int maxSize = 100;      // growth limit (compared with the idle count of an empty pool)
};

}  // namespace devour
