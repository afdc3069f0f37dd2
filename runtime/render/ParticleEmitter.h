#pragma once
// A small particle system: sprites that spawn at the emitter, fly outwards and fade.
//
// Particles live in a fixed pool (`capacity`, set at construction); when it is full new ones
// are skipped, so a running emitter never allocates. Particles are simulated in world space in
// the emitter's per-frame step, in game time.
//
//   auto& fx = obj.AddComponent<ParticleEmitter>();
//   fx.SetSprite("FX/star"); fx.burstCount = 12; fx.loop = false; fx.Play();
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Random.h"
#include "runtime/Vector3.h"
#include "runtime/render/Drawable.h"
#include "runtime/render/SpriteResolver.h"

namespace devour {

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.2f;
    float rotation = 0;
    float angularVelocity = 0;
};

class ParticleEmitter : public Drawable {
  public:
    explicit ParticleEmitter(int capacity = 64);

    // Starts emitting from the beginning of `duration`; plays at its first frame if playOnAwake.
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Stops and removes every live particle.
    void Clear();
    // Emission on (as Play, unless already playing) or off (as Stop).
    void SetEmitting(bool on);
    // Spawns `count` particles now (skipped beyond capacity).
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(live_); }
    int capacity() const { return static_cast<int>(particles_.size()); }
    const Particle& particle(int i) const { return particles_[static_cast<size_t>(i)]; }

    // Emission.
    bool playOnAwake = true;
    bool loop = true;
    float duration = 1.0f;     // seconds of one emission cycle
    float rate = 10.0f;        // particles per second while emitting
    int burstCount = 0;        // particles spawned at the start of each cycle
    float shapeRadius = 0.0f;  // spawn inside this circle around the emitter
    // Per particle.
    float lifetime = 1.0f;
    float lifetimeJitter = 0.0f;  // +- fraction of lifetime
    float startSize = 0.2f;
    float endSize = 0.2f;
    float startSpeed = 1.0f;
    float speedJitter = 0.0f;      // +- fraction of startSpeed
    float spreadDegrees = 360.0f;  // cone around `direction`
    float directionDegrees = 90.0f;
    float gravity = 0.0f;  // world units / s^2, downwards
    float startRotationJitter = 0.0f;
    float angularSpeed = 0.0f;  // degrees / s
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};

    std::string_view sprite() const { return sprite_.name(); }
    void SetSprite(std::string_view name) { sprite_.Set(name); }
    const SpriteResolver& spriteResolver() const { return sprite_; }

    // The colour and size of particle i at its age now.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // Advances by `dt` seconds (the per-frame step calls it with the frame's game time).
    void Simulate(float dt);

    void Draw(Painter& painter) override;
    void WantSprites(Painter& painter) override;

  protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    void SpawnOne();

    std::vector<Particle> particles_;  // [0, live_) are alive
    size_t live_ = 0;
    SpriteResolver sprite_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    // Its own random source, so effects never shift the game's seeded sequence.
    Random random_;
};

}  // namespace devour
