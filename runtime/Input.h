#pragma once
// Touches as the game reads them. On a desktop the mouse is touch 0.
//
// Backends (SDL events, scripted headless input, tests) report raw pointer changes with
// Press / MoveTo / Release / Cancel between frames; BeginFrame turns them into this frame's
// phases: a touch reported pressed reads Began for one frame, then Moved or Stationary, and
// Ended or Cancelled for one frame before it disappears. A press and release within one frame
// still show Began this frame and Ended the next.
#include <array>
#include <cstdint>

#include "runtime/Vector3.h"

namespace devour {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left, y up
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    static constexpr int kMaxTouches = 10;

    int touchCount() const { return count_; }
    const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
    // The touch with this finger id, or null.
    const Touch* FindTouch(int fingerId) const;

    void Press(int fingerId, Vector2 position);
    void MoveTo(int fingerId, Vector2 position);
    void Release(int fingerId, Vector2 position);
    void Cancel(int fingerId);
    void BeginFrame();

  private:
    struct Raw {
        bool used = false;
        bool down = false;
        bool pressedThisFrame = false;
        bool releasePending = false;
        bool cancelled = false;
        bool ended = false;  // reported Ended/Cancelled last frame: drop now
        int fingerId = 0;
        Vector2 position, lastPosition;
    };
    Raw* Slot(int fingerId, bool create);

    std::array<Raw, kMaxTouches> raw_{};
    std::array<Touch, kMaxTouches> touches_{};
    int count_ = 0;
};

}  // namespace devour
