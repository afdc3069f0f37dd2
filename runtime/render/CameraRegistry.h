#pragma once
// The enabled cameras, in the order they were enabled, so Camera::Main needs no scene walk.
#include <vector>

#include "runtime/EngineSystem.h"
#include "runtime/Ref.h"

namespace devour {

class Camera;

class CameraRegistry : public EngineSystem {
  public:
    void Add(Camera& camera);
    void Remove(const Camera& camera);
    const std::vector<Ref<Camera>>& cameras() const { return cameras_; }
    void ForgetComponent(const Component& component) override;

  private:
    std::vector<Ref<Camera>> cameras_;
};

}  // namespace devour
