#pragma once
// The few foundation services the match calls, in one place: the experience event, sounds,
// haptics (only when vibration is enabled) and the pooled hit / level-up effect.
#include <string_view>

#include "runtime/Ref.h"
#include "runtime/Vector3.h"

namespace devour {

class Engine;

class MatchServices {
  public:
    // Haptic kinds used by the match (values of VibrateType).
    static constexpr int kLightImpact = 4;
    static constexpr int kMediumImpact = 5;
    static constexpr int kHeavyImpact = 6;

    static void PublishExp(Engine& engine, bool immediate, bool levelUp, Vector3 position);
    static void PlaySound(Engine& engine, std::string_view clip, float volume);
    static void StopBackgroundMusic(Engine& engine);
    // Loops `clip` as the background music (silent while the music setting is off).
    static void PlayBackgroundMusic(Engine& engine, std::string_view clip);
    static void Haptic(Engine& engine, int vibrateType);
    // An effect from the pool tagged "EffectControl", or an empty handle; it returns itself.
    static ObjectRef SpawnEffect(Engine& engine);
};

}  // namespace devour
