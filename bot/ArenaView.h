#pragma once
// What a player sees of the arena: its own monster (place, size, level, health) and every
// monster and apple around it, read from the scene by name and from the level numbers over
// their heads. Refreshed once a frame; velocities come from the change since the last look.
#include <vector>

#include "runtime/Ref.h"
#include "runtime/Vector3.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/render/TextMesh.h"

namespace devour {

class Engine;
class SceneObject;

struct SeenThing {
    ObjectRef object;
    Vector2 position;
    Vector2 velocity;  // world units per game second
    Vector2 halfSize;  // of its contact box
    int level = 0;     // 0 for an apple
    Ref<BoxCollider2D> box;
    Ref<TextMesh> levelText;
};

class ArenaView {
  public:
    explicit ArenaView(Engine& engine) : engine_(engine) {}

    // Looks again; false when there is no arena with a player in it.
    bool Refresh();

    bool hasPlayer() const { return hasPlayer_; }
    const SeenThing& player() const { return player_; }
    int health() const { return health_; }  // hearts showing over the player
    const std::vector<SeenThing>& monsters() const { return monsters_; }
    const std::vector<SeenThing>& apples() const { return apples_; }
    // Monsters seen last time and gone now, with where they were.
    const std::vector<SeenThing>& vanished() const { return vanished_; }
    // Half the view's height in world units, and screen pixels per world unit.
    float viewHalfHeight() const { return viewHalfHeight_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vector2 screenSize() const { return screen_; }
    Vector2 viewCentre() const { return viewCentre_; }
    Vector2 WorldToScreen(Vector2 world) const;

  private:
    // Fills `out` for `o`; `known` (the same object's last look, or null) saves the searches.
    void Describe(SceneObject& o, const SeenThing* known, SeenThing& out) const;

    Engine& engine_;
    ObjectRef arena_;
    ObjectRef hearts_;
    bool hasPlayer_ = false;
    SeenThing player_;
    int health_ = 0;
    std::vector<SeenThing> monsters_, apples_, vanished_, previous_, previousApples_;
    std::vector<bool> kept_;
    double lastTime_ = -1;
    float viewHalfHeight_ = 1, pixelsPerUnit_ = 1;
    Vector2 screen_{1, 1}, viewCentre_;
};

}  // namespace devour
