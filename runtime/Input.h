#pragma once
// Touches as the game reads them. On a desktop the mouse is touch 0.
//
// Backends (SDL events, scripted headless input, tests) report raw pointer changes with
// Press / MoveTo / Release / Cancel between frames; BeginFrame turns them into this frame's
// phases: a touch reported pressed reads Began for one frame, then Moved or Stationary, and
// Ended or Cancelled for one frame before it disappears. A press and release within one frame
// still show Began this frame and Ended the next.
//
// Keys work the same way: a backend reports PressKey between frames and the key reads down for
// the one frame that follows. Back is the one key the game knows: Esc on a keyboard, the Back
// key on a phone. The first reader that acts on it takes it (TakeKeyDown), so an overlay above
// the game and the screen under it never both answer one press.
#include <array>
#include <cstdint>

#include "runtime/Vector3.h"

namespace devour {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Cancelled };

enum class Key : uint8_t { Back };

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
    // Whether a press is under way: a finger is down, or its release has not been reported
    // as Ended or Cancelled yet (the widgets under it have not seen it end).
    bool AnyFingerDown() const;

    void PressKey(Key key);
    // Pressed for this frame and not yet taken.
    bool GetKeyDown(Key key) const { return (keysDown_ & Bit(key)) != 0; }
    // GetKeyDown, and the press is used up for the rest of the frame.
    bool TakeKeyDown(Key key);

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
    static constexpr uint32_t Bit(Key key) { return 1u << static_cast<uint32_t>(key); }

    std::array<Raw, kMaxTouches> raw_{};
    std::array<Touch, kMaxTouches> touches_{};
    int count_ = 0;
    uint32_t keysPending_ = 0;  // pressed since the last BeginFrame
    uint32_t keysDown_ = 0;     // down this frame, not yet taken
};

}  // namespace devour
