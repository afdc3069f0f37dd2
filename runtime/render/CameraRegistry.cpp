/*
 * Keeps the list of enabled cameras free of duplicates, sweeping out empty references at each
 * removal.
 */
#include "runtime/render/CameraRegistry.h"

#include <algorithm>

#include "runtime/render/Camera.h"

namespace devour {

void CameraRegistry::Add(Camera& camera) {
    // Adding a camera already listed moves it to the end.
    Remove(camera);
    cameras_.emplace_back(&camera);
}

void CameraRegistry::Remove(const Camera& camera) {
    std::erase_if(cameras_, [&](const Ref<Camera>& r) { return !r || r.get() == &camera; });
}

void CameraRegistry::ForgetComponent(const Component& component) {
    std::erase_if(cameras_, [&](const Ref<Camera>& r) {
        return !r || static_cast<const Component*>(r.get()) == &component;
    });
}

}  // namespace devour
