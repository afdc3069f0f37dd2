#pragma once
// The head-up group of a monster model: the "LV n" tag and the hit-point bar above its head.
//
// The tag tells at a glance how the monster stands to the player: the player's own plate, a
// smooth green pill with a tick for one it can eat (its level or lower), a jagged red plate with
// a warning sign for one that hurts it. Colour and shape both differ, so the difference reads
// without colour vision. As the camera zooms out with the player's growth, the group grows by
// the same factor, so it keeps its size on screen; it grows upwards from the model's head.
//
// It sits on the model's "LevelText" object; the scene's monster template adds it and gives it
// `headTop`. The player and the enemies call Show and SetZoom whenever the player's level or
// the camera changes.
#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

class SpriteRenderer;
class TextMesh;

class LevelTag : public Component {
  public:
    enum class Look { Own, Edible, Danger };

    // The model's head top, in the model's local units: the group scales about it.
    float headTop = 0;

    // The look of a monster of `monsterLevel` seen by a player of `playerLevel`.
    static Look LookFor(int monsterLevel, int playerLevel) {
        return monsterLevel > playerLevel ? Look::Danger : Look::Edible;
    }
    // The camera's zoom over its first match size, for a player of growth `scaleSize`.
    static float ZoomFor(float scaleSize);

    void Show(Look look);
    void SetZoom(float zoom);

    Look look() const { return look_; }
    float zoom() const { return zoom_; }
    // Local y of the tag's upper edge in the model, at the present zoom.
    float TopY() const;

  protected:
    void OnCreated() override;

  private:
    Ref<SpriteRenderer> plate_;
    Ref<TextMesh> text_;
    ObjectRef hpBar_;
    float tagGap_ = 0;  // from the head top to the tag's centre, at zoom 1
    float barGap_ = 0;  // from the head top to the bar's centre, at zoom 1
    Look look_ = Look::Own;
    float zoom_ = 1;
};

}  // namespace devour
