/*
 * Spawns, ages and draws particles held in a pool allocated by the constructor. The live ones fill
 * [0, live_): spawning extends that range, and dying shrinks it. emitting_ says whether new
 * particles appear and playing_ whether OnFrame simulates, so a stopped emitter runs on until its
 * last particle dies. Draw derives size and colour from each particle's age.
 */
#include "runtime/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "runtime/Engine.h"
#include "runtime/Scene.h"
#include "runtime/SceneObject.h"
#include "runtime/Transform.h"
#include "runtime/render/Painter.h"

namespace devour {

// A capacity of zero or less still gives one slot; a negative one would otherwise convert to a
// huge size_t.
ParticleEmitter::ParticleEmitter(int capacity)
    : particles_(static_cast<size_t>(std::max(capacity, 1))) {}

void ParticleEmitter::Play() {
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleEmitter::Stop() {
    emitting_ = false;
    playing_ = live_ > 0;
}

// Turning on an emitter that still plays resumes emission without the burst and the cycle reset
// that Play brings.
void ParticleEmitter::SetEmitting(bool on) {
    if (!on)
        Stop();
    else if (!playing_)
        Play();
    else
        emitting_ = true;
}

void ParticleEmitter::Clear() {
    live_ = 0;
    emitting_ = false;
    playing_ = false;
}

void ParticleEmitter::Emit(int count) {
    // A full pool drops the rest of the count; live particles are not replaced.
    for (int i = 0; i < count && live_ < particles_.size(); ++i) SpawnOne();
}

void ParticleEmitter::SpawnOne() {
    Particle& p = particles_[live_++];
    const Vector2 offset = random_.InsideUnitCircle() * shapeRadius;
    const Vector3 origin = transform().position();
    p.position = {origin.x + offset.x, origin.y + offset.y, origin.z};
    const float half = spreadDegrees * 0.5f;
    // With directionDegrees 90 and spreadDegrees 30, the angle falls between 75 and 105 degrees
    // before the change to radians.
    const float angle =
        (directionDegrees + random_.Range(-half, half)) * std::numbers::pi_v<float> / 180.0f;
    const float speed = startSpeed * (1 + random_.Range(-speedJitter, speedJitter));
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
    p.age = 0;
    // The floor keeps the divisions by lifetime in ColorOf and SizeOf away from zero.
    p.lifetime = std::max(0.01f, lifetime * (1 + random_.Range(-lifetimeJitter, lifetimeJitter)));
    p.size = startSize;
    p.rotation = random_.Range(-startRotationJitter, startRotationJitter);
    p.angularVelocity = angularSpeed;
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
    return Color::Lerp(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

float ParticleEmitter::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return startSize + (endSize - startSize) * t;
}

void ParticleEmitter::Simulate(float dt) {
    // Age and move; dead ones are swapped out so [0, live_) stays packed.
    for (size_t i = 0; i < live_;) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, and i stays put so that the one moved in is
            // aged this frame too.
            p = particles_[--live_];
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
    if (emitting_) {
        cycleTime_ += dt;
        // The fraction carries over: rate 10 at dt 0.25 owes 2.5, so 2 spawn and 0.5 waits, making
        // 3 next frame.
        emitDebt_ += rate * dt;
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
        if (cycleTime_ >= duration) {
            if (loop) {
                // The overshoot is kept, so with duration 2 a time of 2.1 goes on from 0.1. A dt
                // spanning several cycles still gives one burst.
                cycleTime_ = std::fmod(cycleTime_, std::max(duration, 0.001f));
                if (burstCount > 0) Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && live_ == 0) playing_ = false;
}

void ParticleEmitter::OnCreated() {
    // A stream of its own per emitter, reproducible from the scene's history.
    const uint64_t h = std::hash<std::string>{}(object().name());
    random_.Seed(h ^ (engine().time().frameCount * 0x9E3779B97F4A7C15ull) ^
                 static_cast<uint64_t>(object().scene().componentCount()));
}

void ParticleEmitter::OnFirstFrame() {
    if (playOnAwake && !playing_) Play();
}

void ParticleEmitter::OnFrame() {
    if (playing_) Simulate(engine().time().deltaTime);
}

void ParticleEmitter::Draw(Painter& painter) {
    if (particleCount() == 0) return;  // an idle emitter needs no texture
    int texture = 0;
    UvRect uv;
    const SpriteInfo* info = sprite_.Resolve(engine());
    // An empty sprite name is not reported as missing: the quads are drawn with texture 0.
    if (!sprite().empty() && !painter.SpriteTexture(info, texture, uv)) {
        texture = painter.Missing(sprite());
        uv = {};
    }
    for (int i = 0; i < particleCount(); ++i) {
        const Particle& p = particle(i);
        const float half = SizeOf(p) * 0.5f;
        const Affine m = painter.worldToOut() * Affine::Trs(p.position, p.rotation, Vector3::One());
        painter.Quad(texture, m, -half, -half, half, half, uv, ColorOf(p));
    }
}

void ParticleEmitter::WantSprites(Painter& painter) {
    painter.Want(sprite_.Resolve(engine()), particleCount() > 0);
}

}  // namespace devour
