#pragma once
// Runs the engine without a window or sound device: a fixed frame time, as fast as it can.
// Scripted input is given as a list of timed pointer actions (see ScriptedInput).
#include <functional>

#include "runtime/Engine.h"

namespace devour {

struct HeadlessDesc {
    float frameSeconds = 1.0f / 60;  // fixed frame time
    double seconds = 5;              // game-loop time to run
};

class HeadlessLoop {
  public:
    HeadlessLoop(Engine& engine, HeadlessDesc desc) : engine_(&engine), desc_(desc) {}
    // Called before every frame with the loop time reached so far (for scripted input).
    void SetBeforeFrame(std::function<void(double loopSeconds)> hook) {
        beforeFrame_ = std::move(hook);
    }
    // Runs until the loop time reaches desc.seconds, `stop` turns true or the game asks to quit;
    // returns frames run.
    long Run(const bool* stop = nullptr);

  private:
    Engine* engine_;
    HeadlessDesc desc_;
    std::function<void(double)> beforeFrame_;
};

}  // namespace devour
