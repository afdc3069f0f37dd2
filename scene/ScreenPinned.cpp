/*
 * Works out the object's place and size afresh from the main camera on each pass, keeping no state
 * between frames. Without a main camera, the object stays where it last was.
 */
#include "scene/ScreenPinned.h"

#include "core/PlayerControl.h"
#include "runtime/SceneObject.h"
#include "runtime/render/Camera.h"

namespace devour {

void ScreenPinned::Pin() {
    Camera* cam = Camera::Main(engine());
    if (!cam || referenceOrthoSize <= 0) return;
    const Vector3 c = cam->transform().position();
    float y = c.y;
    if (avoidHalfHeight > 0)
        if (const PlayerControl* player = PlayerControl::Instance(); player && player->model()) {
            const Bounds b = player->VisibleBounds();
            // The share is of the full view height, hence the 2: 0.1 at orthographic size 3.84
            // gives 0.768 units.
            const float half = avoidHalfHeight * 2 * cam->orthographicSize;
            if (b.max().y > c.y - half && b.min().y < c.y + half)
                y = b.center.y > c.y ? c.y - cam->orthographicSize * 0.5f
                                     : c.y + cam->orthographicSize * 0.5f;
        }
    // Nearer than the arena's models, so it draws over them.
    transform().SetPosition({c.x, y, -5});
    const float s = baseScale * cam->orthographicSize / referenceOrthoSize;
    transform().SetLocalScale({s, s, 1});
}

}  // namespace devour
