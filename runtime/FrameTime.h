#pragma once
// Clocks of the frame loop. Game time advances by the frame time times the time scale; real
// time advances by the frame time alone.
#include <cstdint>

namespace devour {

struct FrameTime {
    float deltaTime = 0;          // game seconds this frame (0 while the time scale is 0)
    float unscaledDeltaTime = 0;  // real seconds this frame
    double time = 0;              // game seconds since start
    double unscaledTime = 0;      // real seconds since start
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;  // length of one physics step, game seconds
    double fixedTime = 0;          // game time at the last physics step
    uint64_t frameCount = 0;
    int maxPhysicsStepsPerFrame = 8;  // beyond this a slow frame drops physics time
};

}  // namespace devour
