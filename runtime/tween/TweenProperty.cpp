/*
 * Maps a TweenProperty to the getter, setter or field that holds its value, so a tween can work on
 * plain floats without knowing the type behind them. Read fetches the current value and Write
 * stores one in the same layout, with single values in the first slot. Transform properties and
 * component properties go through separate overloads, and each ignores the other's properties.
 */
#include "runtime/tween/TweenProperty.h"

#include "runtime/Transform.h"
#include "runtime/render/Camera.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"

namespace devour {

// Single values travel in x, and the transform Write in the header takes them from there. A
// property that is not a transform's returns the default vector.
Vector3 PropertyAccess::Read(TweenProperty property, const Transform& t) {
    Vector3 v;
    switch (property) {
        case TweenProperty::Position:
            v = t.position();
            break;
        case TweenProperty::LocalPosition:
        case TweenProperty::LocalX:
        case TweenProperty::LocalY:
            v = t.localPosition();
            // Moves y into the slot for single values: a local position of (3, 7, 0) reads as (7,
            // 7, 0). LocalX needs no move, and its Write ignores the y and z that come along.
            if (property == TweenProperty::LocalY) v.x = v.y;
            break;
        case TweenProperty::LocalScale:
            v = t.localScale();
            break;
        case TweenProperty::Rotation:
            v.x = t.rotation();
            break;
        case TweenProperty::LocalRotation:
            v.x = t.localRotation();
            break;
        default:
            break;
    }
    return v;
}

// The casts are unchecked, so the property must match the component's real type. The caller
// provides the room in `out`: four floats for colours, two for any anchored property, one for the
// rest. Slots a property does not use keep their old contents, and an unhandled property writes
// nothing.
void PropertyAccess::Read(TweenProperty property, Component& c, float* out) {
    switch (property) {
        case TweenProperty::GraphicAlpha:
            out[0] = static_cast<Graphic&>(c).color.a;
            break;
        case TweenProperty::GraphicColor: {
            const Color col = static_cast<Graphic&>(c).color;
            out[0] = col.r, out[1] = col.g, out[2] = col.b, out[3] = col.a;
            break;
        }
        case TweenProperty::GroupAlpha:
            out[0] = static_cast<CanvasGroup&>(c).alpha;
            break;
        case TweenProperty::SpriteAlpha:
            out[0] = static_cast<SpriteRenderer&>(c).color.a;
            break;
        case TweenProperty::SpriteColor: {
            const Color col = static_cast<SpriteRenderer&>(c).color;
            out[0] = col.r, out[1] = col.g, out[2] = col.b, out[3] = col.a;
            break;
        }
        case TweenProperty::AnchoredPosition:
        case TweenProperty::AnchoredX:
        case TweenProperty::AnchoredY: {
            const Vector2 p = static_cast<RectTransform&>(c).anchoredPosition();
            // At (3, 7) the position and AnchoredX give 3, 7 while AnchoredY gives 7, 7; a
            // single-axis tween needs just the first.
            out[0] = property == TweenProperty::AnchoredY ? p.y : p.x;
            out[1] = p.y;
            break;
        }
        case TweenProperty::FillAmount:
            out[0] = static_cast<Image&>(c).fillAmount;
            break;
        case TweenProperty::OrthoSize:
            out[0] = static_cast<Camera&>(c).orthographicSize;
            break;
        default:
            break;
    }
}

// Has the same type requirement as the component Read. Values are stored as given, with no
// clamping here, so an ease that overshoots passes its overshoot on.
void PropertyAccess::Write(TweenProperty property, Component& c, const float* v) {
    switch (property) {
        case TweenProperty::GraphicAlpha:
            // Touches alpha alone, so the red, green and blue set elsewhere survive a fade; the
            // colour case replaces all four.
            static_cast<Graphic&>(c).color.a = v[0];
            break;
        case TweenProperty::GraphicColor:
            static_cast<Graphic&>(c).color = {v[0], v[1], v[2], v[3]};
            break;
        case TweenProperty::GroupAlpha:
            static_cast<CanvasGroup&>(c).alpha = v[0];
            break;
        case TweenProperty::SpriteAlpha:
            static_cast<SpriteRenderer&>(c).color.a = v[0];
            break;
        case TweenProperty::SpriteColor:
            static_cast<SpriteRenderer&>(c).color = {v[0], v[1], v[2], v[3]};
            break;
        case TweenProperty::AnchoredPosition:
            static_cast<RectTransform&>(c).SetAnchoredPosition({v[0], v[1]});
            break;
        case TweenProperty::AnchoredX:
        case TweenProperty::AnchoredY: {
            auto& rect = static_cast<RectTransform&>(c);
            // Reads the position afresh on every write so that the other axis keeps its present
            // value, even if another tween just moved it. Writing 10 to AnchoredX at (3, 7) gives
            // (10, 7).
            Vector2 p = rect.anchoredPosition();
            (property == TweenProperty::AnchoredX ? p.x : p.y) = v[0];
            rect.SetAnchoredPosition(p);
            break;
        }
        case TweenProperty::FillAmount:
            static_cast<Image&>(c).fillAmount = v[0];
            break;
        case TweenProperty::OrthoSize:
            static_cast<Camera&>(c).orthographicSize = v[0];
            break;
        default:
            break;
    }
}

}  // namespace devour
