/*
 * Names the phases of a match, each with a fixed number.
 */
#pragma once
#include <cstdint>

namespace devour {

enum class GameState : int32_t { Init = 0, Home = 1, Playing = 2, Pause = 3, Finish = 4 };

}  // namespace devour
