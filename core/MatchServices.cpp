#include "core/MatchServices.h"

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"

namespace devour {

void MatchServices::PublishExp(Engine&, bool, bool, Vector3) {}
void MatchServices::PlaySound(Engine&, std::string_view, float) {}
void MatchServices::StopBackgroundMusic(Engine&) {}
void MatchServices::Haptic(Engine&, int) {}
ObjectRef MatchServices::SpawnEffect(Engine&) {
    return {};
}
void MatchServices::ReturnEffect(Engine&, SceneObject&) {}

}  // namespace devour
