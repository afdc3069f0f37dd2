#pragma once
// Orthographic camera looking along +z from its object's position.
//
// The view is 2 * orthographicSize world units high and aspect() times that wide; the screen
// (runtime/render/Screen.h) maps onto it with pixel (0, 0) at the bottom-left. Rotation of the
// camera object is ignored: the game only moves and zooms it.
//
//   Camera* cam = Camera::Main(engine);
//   Vector3 world = cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
#include "runtime/Component.h"
#include "runtime/Vector3.h"

namespace devour {

class Screen;

class Engine;

class Camera : public Component {
  public:
    // Half the view height in world units.
    float orthographicSize = 5.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    // Among several enabled cameras, the highest depth draws last.
    int depth = 0;

    // Width over height of the screen.
    float aspect() const;
    float pixelWidth() const;
    float pixelHeight() const;

    // Screen pixels (z = distance in front of the camera) to world; world z = camera z + z.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // World to screen pixels; z = distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // World to (0..1, 0..1) across the view; z as for WorldToScreenPoint.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    // The camera and the screen as they are now, read once to map many points; the two point
    // functions above give the same values through it.
    struct ScreenMap {
        Vector3 position;
        float halfWidth = 0, halfHeight = 0;  // world units
        float pixelWidth = 0, pixelHeight = 0;
        Vector3 WorldToViewport(Vector3 world) const;
        Vector3 WorldToScreen(Vector3 world) const;
    };
    ScreenMap screenMap() const;

    // The enabled camera whose object is tagged "MainCamera" (first in scene order), or null.
    static Camera* Main(Engine& engine);

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    // The engine's screen, found once: the point mappings read it for every point. A system
    // lives as long as its engine, so longer than any component.
    const Screen& screen() const;
    mutable const Screen* screen_ = nullptr;
};

}  // namespace devour
