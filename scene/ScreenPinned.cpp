#include "scene/ScreenPinned.h"

#include "runtime/SceneObject.h"
#include "runtime/render/Camera.h"

namespace devour {

void ScreenPinned::Pin() {
    Camera* cam = Camera::Main(engine());
    if (!cam || referenceOrthoSize <= 0) return;
    const Vector3 c = cam->transform().position();
    // Nearer than the arena's models, so it draws over them.
    transform().SetPosition({c.x, c.y, -5});
    const float s = baseScale * cam->orthographicSize / referenceOrthoSize;
    transform().SetLocalScale({s, s, 1});
}

}  // namespace devour
