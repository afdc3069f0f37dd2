/*
 * Maps points between world units, the 0..1 viewport and screen pixels for an orthographic view,
 * and finds the main camera. World-to-screen calls go through a ScreenMap snapshot, while the
 * opposite direction reads the camera and the screen at each call. Enabling and disabling a camera
 * update the CameraRegistry, and Main searches that list.
 */
#include "runtime/render/Camera.h"

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/render/CameraRegistry.h"
#include "runtime/render/Screen.h"

namespace devour {

const Screen& Camera::screen() const {
    if (!screen_) screen_ = &engine().Use<Screen>();
    return *screen_;
}
float Camera::aspect() const {
    return screen().aspect();
}
float Camera::pixelWidth() const {
    return static_cast<float>(screen().width());
}
float Camera::pixelHeight() const {
    return static_cast<float>(screen().height());
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector3 p = transform().position();
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * aspect();
    // With orthographicSize 5 and aspect 2, viewport (1, 0.5) lands 10 units right of the camera
    // and level with it.
    return {p.x + (viewport.x * 2 - 1) * halfW, p.y + (viewport.y * 2 - 1) * halfH,
            p.z + viewport.z};
}

Camera::ScreenMap Camera::screenMap() const {
    return {transform().position(), orthographicSize * aspect(), orthographicSize, pixelWidth(),
            pixelHeight()};
}

Vector3 Camera::ScreenMap::WorldToViewport(Vector3 world) const {
    const Vector3 p = position;
    // A view of zero extent has no inverse, so the point goes to the middle, 0.5, instead of
    // dividing by zero.
    const float vx = halfWidth != 0 ? ((world.x - p.x) / halfWidth + 1) * 0.5f : 0.5f;
    const float vy = halfHeight != 0 ? ((world.y - p.y) / halfHeight + 1) * 0.5f : 0.5f;
    return {vx, vy, world.z - p.z};
}

Vector3 Camera::ScreenMap::WorldToScreen(Vector3 world) const {
    const Vector3 v = WorldToViewport(world);
    return {v.x * pixelWidth, v.y * pixelHeight, v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    return screenMap().WorldToViewport(world);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return screenMap().WorldToScreen(world);
}

Camera* Camera::Main(Engine& engine) {
    CameraRegistry* registry = engine.FindSystem<CameraRegistry>();
    if (!registry) return nullptr;
    // The list is in enabling order, so of several tagged cameras the one enabled earliest wins;
    // depth plays no part.
    for (const Ref<Camera>& r : registry->cameras())
        if (Camera* c = r.get();
            c && c->isActiveAndEnabled() && c->object().CompareTag("MainCamera"))
            return c;
    return nullptr;
}

void Camera::OnEnabled() {
    engine().Use<CameraRegistry>().Add(*this);
}
void Camera::OnDisabled() {
    if (auto* registry = engine().FindSystem<CameraRegistry>()) registry->Remove(*this);
}

}  // namespace devour
