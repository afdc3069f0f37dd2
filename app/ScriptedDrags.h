#pragma once
// A finger for headless matches: drags the player toward the nearest thing it can eat and away
// from bigger monsters close by, so a seeded run moves, eats and grows like a played match.
//
//   ScriptedDrags drags(engine);
//   loop.SetBeforeFrame([&](double) { drags.BeforeFrame(); });
//
// It reads the arena through the match's own objects and presses touch 0 of engine.input();
// it allocates nothing after its first frames, so it can sit inside allocation checks.
#include "runtime/Ref.h"
#include "runtime/Vector3.h"

namespace devour {

class Engine;
class SceneObject;

class ScriptedDrags {
  public:
    explicit ScriptedDrags(Engine& engine) : engine_(engine) {}

    // Presses, moves or lifts the finger for the coming frame.
    void BeforeFrame();

    // Frames with the finger down, and times it was lifted and pressed again.
    long framesDragged() const { return framesDragged_; }
    int presses() const { return presses_; }

  private:
    // Picks the prey and the nearest threat; run every few frames.
    void Look(const SceneObject& arena, Vector3 me, int myLevel);
    void Lift();

    Engine& engine_;
    ObjectRef prey_;
    ObjectRef threat_;
    Vector2 finger_;
    bool down_ = false;
    long frame_ = 0;
    long framesDragged_ = 0;
    int presses_ = 0;
};

}  // namespace devour
