/*
 * Forwards the match's requests for events, sound, haptics and effects to the services that carry
 * them out. The audio and pool managers are looked up on each call, so a match without them runs
 * on silently and without effects.
 */
#include "core/MatchServices.h"

#include "effects/EffectControl.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "services/AudioManager.h"
#include "services/DataSaveKeys.h"
#include "services/EventListener.h"
#include "services/EventType.h"
#include "services/ObjectPoolManager.h"
#include "services/VibrateHelper.h"

namespace devour {

void MatchServices::PublishExp(Engine&, bool immediate, bool levelUp, Vector3 position) {
    EventListener::Dispatch<bool, bool, Vector3>(EventType::OnUpdateExp, immediate, levelUp,
                                                 position);
}

void MatchServices::PlaySound(Engine&, std::string_view clip, float volume) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect(clip, volume);
}

void MatchServices::StopBackgroundMusic(Engine&) {
    if (AudioManager* audio = AudioManager::Instance()) audio->StopBGaudio();
}

void MatchServices::PlayBackgroundMusic(Engine&, std::string_view clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGaudio(clip, true, 1);
}

void MatchServices::Haptic(Engine&, int vibrateType) {
    if (!DataSaveKeys::IsVibrationEnabled()) return;
    // The cast is unchecked: pass a value of VibrateType, such as the constants in the header.
    VibrateHelper::Haptic(static_cast<VibrateType>(vibrateType));
}

ObjectRef MatchServices::SpawnEffect(Engine&) {
    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    // Without a pool manager the handle is empty, so callers test it before use.
    return pools ? ObjectRef(pools->SpawnFromPool(EffectControl::effectName)) : ObjectRef();
}

}  // namespace devour
