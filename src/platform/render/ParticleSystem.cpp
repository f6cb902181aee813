#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Play() {
  if (rng_ == 0) rng_ = static_cast<uint32_t>(seed) * 2654435761u + 1u;
  playing_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  for (int i = 0; i < burst; ++i) Emit();
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

float ParticleSystem::Random01() {
  // xorshift32: small, fast and the same on every platform.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleSystem::Emit() {
  if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
  const Transform& t = transform();
  Vec3 axis = t.rotation().Rotate(direction);
  const float len = axis.Magnitude();
  axis = len > 0 ? axis / len : Vec3{0, 1, 0};
  // Two unit vectors perpendicular to the axis span the cone's base.
  Vec3 side =
      std::fabs(axis.y) < 0.9f ? Vec3::Cross(axis, {0, 1, 0}) : Vec3::Cross(axis, {1, 0, 0});
  side = side / side.Magnitude();
  const Vec3 up = Vec3::Cross(side, axis);
  const float cone = std::tan(std::clamp(spread, 0.0f, 89.0f) * 3.14159265f / 180.0f);
  const float angle = Random01() * 6.2831853f;
  const float radius = std::sqrt(Random01()) * cone;
  Vec3 dir = axis + side * (std::cos(angle) * radius) + up * (std::sin(angle) * radius);
  dir = dir / dir.Magnitude();
  Particle p;
  p.position = t.position();
  p.velocity = dir * (speed * (0.75f + 0.5f * Random01()));
  p.lifetime = std::max(0.01f, lifetime * (0.8f + 0.4f * Random01()));
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  cycleTime_ += dt;
  emitDebt_ += std::max(0.0f, rate) * dt;
  while (emitDebt_ >= 1.0f) {
    emitDebt_ -= 1.0f;
    Emit();
  }
  if (duration > 0 && cycleTime_ >= duration) {
    if (!loop) {
      playing_ = false;
      return;
    }
    cycleTime_ = std::fmod(cycleTime_, duration);
    for (int i = 0; i < burst; ++i) Emit();
  }
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  const float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return {startColor.r + (endColor.r - startColor.r) * k,
          startColor.g + (endColor.g - startColor.g) * k,
          startColor.b + (endColor.b - startColor.b) * k,
          startColor.a + (endColor.a - startColor.a) * k};
}

float ParticleSystem::SizeAt(const Particle& p) const {
  const float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return startSize + (endSize - startSize) * k;
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
  t.Field("playOnAwake", &ParticleSystem::playOnAwake)       // starts when enabled, default true
      .Field("loop", &ParticleSystem::loop)                  // repeats its cycle, default true
      .Field("duration", &ParticleSystem::duration)          // seconds per cycle, 2
      .Field("rate", &ParticleSystem::rate)                  // particles per second, 20
      .Field("burst", &ParticleSystem::burst)                // particles at each cycle start, 0
      .Field("lifetime", &ParticleSystem::lifetime)          // seconds a particle lives, 1
      .Field("speed", &ParticleSystem::speed)                // units per second, 2
      .Field("spread", &ParticleSystem::spread)              // cone half-angle, degrees, 25
      .Field("direction", &ParticleSystem::direction)        // local direction, up
      .Field("gravity", &ParticleSystem::gravity)            // downward pull, units/s², 0
      .Field("startSize", &ParticleSystem::startSize)        // size when born, units, 0.15
      .Field("endSize", &ParticleSystem::endSize)            // size at death, units, 0.05
      .Field("startColor", &ParticleSystem::startColor)      // colour when born
      .Field("endColor", &ParticleSystem::endColor)          // colour at death (alpha fades)
      .Field("maxParticles", &ParticleSystem::maxParticles)  // most alive at once, 300
      .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)  // runs while paused
      .Field("seed", &ParticleSystem::seed)  // picks the effect's random sequence
      .Op("Play", &ParticleSystem::Play)
      .Op("Stop", &ParticleSystem::Stop)
      .Op("Clear", &ParticleSystem::Clear);
}

}  // namespace cp
