#pragma once
// Kinds of vibration the game asks for; VibrateHelper maps each to a pulse or a waveform.
#include <cstdint>

namespace devour {

enum class VibrateType : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    LightMoveImpact = 7,
};

}  // namespace devour
