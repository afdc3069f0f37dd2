/*
 * Maps SDL pointer events to numbered touches at game pixels. Handle finds or takes a slot in
 * slots_ for the mouse or finger, and the slot's index is the touch id given to Input from press
 * to release. SetGeometry has to follow changes of the window or viewport, since positions are
 * worked out from the sizes it stored.
 */
#include "platform/sdl/SdlInputTranslator.h"

namespace devour {

void SdlInputTranslator::SetGeometry(int windowW, int windowH, int outputW, int outputH,
                                     ViewportRect viewport) {
    // Sizes of zero or less become 1, so FromWindowPoint never divides by zero.
    windowW_ = windowW > 0 ? windowW : 1;
    windowH_ = windowH > 0 ? windowH : 1;
    outputW_ = outputW > 0 ? outputW : 1;
    outputH_ = outputH > 0 ? outputH : 1;
    viewport_ = viewport;
}

// Scales to output pixels, moves the origin to the viewport's corner and turns y upwards. With a
// 1080x1920 output filled by the viewport, (0.5, 0.25) gives px 540 and py 480, so the result is
// (540, 1440). Points over the bars fall outside the viewport and are not clamped.
Vector2 SdlInputTranslator::FromNormalised(float x, float y) const {
    const float px = x * static_cast<float>(outputW_) - static_cast<float>(viewport_.x);
    const float py = y * static_cast<float>(outputH_) - static_cast<float>(viewport_.y);
    return {px, static_cast<float>(viewport_.height) - py};
}

Vector2 SdlInputTranslator::FromWindowPoint(float x, float y) const {
    return FromNormalised(x / static_cast<float>(windowW_), y / static_cast<float>(windowH_));
}

int SdlInputTranslator::Find(int64_t key) const {
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i)
        if (slots_[static_cast<size_t>(i)].used && slots_[static_cast<size_t>(i)].key == key)
            return i;
    return -1;
}

// A key already held keeps its slot, so a repeated press reuses the same touch id. With every slot
// taken the result is -1; that press is dropped, and its later motion and release find no slot.
int SdlInputTranslator::Acquire(int64_t key) {
    if (int i = Find(key); i >= 0) return i;
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i)
        if (!slots_[static_cast<size_t>(i)].used) {
            slots_[static_cast<size_t>(i)] = {true, key};
            return i;
        }
    return -1;
}

bool SdlInputTranslator::Handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            if (int id = Acquire(kMouseKey); id >= 0)
                input.Press(id, FromWindowPoint(static_cast<float>(e.button.x),
                                                static_cast<float>(e.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            // Motion without a held button finds no slot, so hovering makes no touch, though the
            // event still counts as handled.
            if (int id = Find(kMouseKey); id >= 0)
                input.MoveTo(id, FromWindowPoint(static_cast<float>(e.motion.x),
                                                 static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            if (int id = Find(kMouseKey); id >= 0) {
                input.Release(id, FromWindowPoint(static_cast<float>(e.button.x),
                                                  static_cast<float>(e.button.y)));
                // The slot is freed after Release has used its id; from here the next press may
                // take it.
                slots_[static_cast<size_t>(id)] = {};
            }
            return true;
        case SDL_FINGERDOWN:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            if (int id = Acquire(e.tfinger.fingerId); id >= 0)
                input.Press(id, FromNormalised(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERMOTION:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            if (int id = Find(e.tfinger.fingerId); id >= 0)
                input.MoveTo(id, FromNormalised(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            if (int id = Find(e.tfinger.fingerId); id >= 0) {
                input.Release(id, FromNormalised(e.tfinger.x, e.tfinger.y));
                slots_[static_cast<size_t>(id)] = {};
            }
            return true;
        default:
            return false;
    }
}

// Forgetting the keys as well means that a later motion or release of a finger still down is
// ignored until it presses again.
void SdlInputTranslator::CancelAll(Input& input) {
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i)
        if (slots_[static_cast<size_t>(i)].used) {
            input.Cancel(i);
            slots_[static_cast<size_t>(i)] = {};
        }
}

}  // namespace devour
