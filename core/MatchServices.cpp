#include "core/MatchServices.h"

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "services/DataSaveKeys.h"
#include "services/EventListener.h"
#include "services/EventType.h"

namespace devour {

void MatchServices::PublishExp(Engine&, bool immediate, bool levelUp, Vector3 position) {
    EventListener::Dispatch<bool, bool, Vector3>(EventType::OnUpdateExp, immediate, levelUp,
                                                 position);
}

void MatchServices::PlaySound(Engine&, std::string_view, float) {}

void MatchServices::StopBackgroundMusic(Engine&) {}

void MatchServices::Haptic(Engine&, int) {
    if (!DataSaveKeys::IsVibrationEnabled()) return;
}

ObjectRef MatchServices::SpawnEffect(Engine&) {
    return {};
}

void MatchServices::ReturnEffect(Engine&, SceneObject&) {}

}  // namespace devour
