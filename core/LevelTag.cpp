/*
 * Keeps a monster's level tag and hit-point bar at a steady distance above its head. OnCreated
 * measures both gaps at zoom 1, and SetZoom later places and scales the two from those gaps, so
 * repeated zooms don't add up.
 */
#include "core/LevelTag.h"

#include "content/AssetNames.h"
#include "runtime/SceneObject.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextMesh.h"

namespace devour {

namespace {

// The camera's growth at level 1 (the zoom rule: level x 0.125 + 1).
constexpr float kFirstMatchScale = 1.125f;
// The enemy plates carry their sign on the left: the number moves right to clear it.
constexpr float kSignedTextShift = 0.11f;

}  // namespace

float LevelTag::ZoomFor(float scaleSize) {
    // Growth up to 1.125 gives 1; growth 2.25 gives 2.
    return scaleSize > kFirstMatchScale ? scaleSize / kFirstMatchScale : 1.0f;
}

void LevelTag::OnCreated() {
    SceneObject& o = object();
    if (SceneObject* tag = o.Find("Canvas/Tag")) plate_ = tag->GetComponent<SpriteRenderer>();
    if (SceneObject* text = o.Find("Canvas/Text")) text_ = text->GetComponent<TextMesh>();
    if (SceneObject* parent = o.parent()) hpBar_ = parent->Find("HP_Bar");
    // Needs headTop set beforehand, and must run before the first SetZoom, which moves these
    // positions.
    tagGap_ = transform().localPosition().y - headTop;
    barGap_ = hpBar_ ? hpBar_->transform().localPosition().y - headTop : 0;
}

void LevelTag::Show(Look look) {
    look_ = look;
    if (plate_) {
        const std::string_view sprite = look == Look::Own      ? assets::kOwnTagSprite
                                        : look == Look::Edible ? assets::kEdibleTagSprite
                                                               : assets::kDangerTagSprite;
        if (plate_->sprite() != sprite) plate_->SetSprite(sprite);
    }
    if (text_) {
        Transform& t = text_->transform();
        const Vector3 p = t.localPosition();
        t.SetLocalPosition({look == Look::Own ? 0 : kSignedTextShift, p.y, p.z});
    }
}

void LevelTag::SetZoom(float zoom) {
    zoom_ = zoom;
    const Vector3 p = transform().localPosition();
    // With head top 2, gap 0.5 and zoom 1.5, the tag's centre lands at 2.75.
    transform().SetLocalPosition({p.x, headTop + tagGap_ * zoom, p.z});
    transform().SetLocalScale({zoom, zoom, 1});
    if (hpBar_) {
        Transform& bar = hpBar_->transform();
        const Vector3 b = bar.localPosition();
        bar.SetLocalPosition({b.x, headTop + barGap_ * zoom, b.z});
        bar.SetLocalScale({zoom, zoom, 1});
    }
}

float LevelTag::TopY() const {
    const float half = plate_ ? plate_->size().y * 0.5f : 0;
    // The plate's half height scales with the group, so it is multiplied by the zoom along with
    // the gap.
    return headTop + (tagGap_ + half) * zoom_;
}

}  // namespace devour
