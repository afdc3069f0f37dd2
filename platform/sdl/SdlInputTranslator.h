#pragma once
// Turns SDL's mouse and finger events into the engine's touches.
//
// The mouse is a finger: its left button presses, moves and releases a touch. Fingers get the
// smallest free touch id, so the first finger down on a phone is touch 0 as the mouse is on a
// desktop. Positions become screen pixels of the game's viewport, origin bottom-left. SDL's
// synthetic mouse-from-touch and touch-from-mouse events must be off (SdlWindow sets the
// hints); events that still carry the touch mouse id are dropped.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "runtime/Input.h"
#include "runtime/Vector3.h"
#include "runtime/render/RenderBackend.h"

namespace devour {

class SdlInputTranslator {
  public:
    // Window size in points, output size in pixels and the game's viewport in output pixels.
    void SetGeometry(int windowW, int windowH, int outputW, int outputH, ViewportRect viewport);
    // Feeds one event to `input`. True when it was a pointer event.
    bool Handle(const SDL_Event& e, Input& input);
    // Cancels every touch (focus lost, app in background).
    void CancelAll(Input& input);

    // Window points to game screen pixels.
    Vector2 FromWindowPoint(float x, float y) const;
    // Normalised (0..1) window position to game screen pixels.
    Vector2 FromNormalised(float x, float y) const;

  private:
    static constexpr int64_t kMouseKey = INT64_MIN;
    struct Slot {
        bool used = false;
        int64_t key = 0;  // SDL finger id, or kMouseKey
    };
    int Acquire(int64_t key);
    int Find(int64_t key) const;

    std::array<Slot, Input::kMaxTouches> slots_{};
    int windowW_ = 1, windowH_ = 1, outputW_ = 1, outputH_ = 1;
    ViewportRect viewport_{0, 0, 1, 1};
};

}  // namespace devour
