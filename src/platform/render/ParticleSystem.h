#pragma once
// A simple effect: coloured points that fly out of the object, fade from `startColor` to
// `endColor` and shrink from `startSize` to `endSize` over their lifetime; the renderer draws
// them as camera-facing squares. It runs in scaled time (frozen while the game is paused) unless
// `useUnscaledTime` is set. Each system draws from its own seeded sequence, so an effect looks
// the same on every run.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cp {

class ParticleSystem final : public Component {
 public:
  struct Particle {
    Vec3 position;  // world space
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
  };

  bool playOnAwake = true;
  bool loop = true;
  float duration = 2;       // seconds per emission cycle
  float rate = 20;          // particles per second
  int burst = 0;            // particles at the start of each cycle
  float lifetime = 1;       // seconds
  float speed = 2;          // units per second
  float spread = 25;        // cone half-angle around `direction`, degrees
  Vec3 direction{0, 1, 0};  // local emission direction
  float gravity = 0;        // downward acceleration, units/s²
  float startSize = 0.15f;
  float endSize = 0.05f;
  Color startColor{1, 0.9f, 0.4f, 1};
  Color endColor{1, 0.5f, 0.1f, 0};
  int maxParticles = 300;
  bool useUnscaledTime = false;
  int seed = 1;

  void OnEnable() override;
  void Update() override;
  /// Starts emitting from the beginning of a cycle (particles already out live on).
  void Play();
  /// Stops emitting; particles already out live on until their lifetime ends.
  void Stop();
  /// Removes every particle.
  void Clear();
  /// True while emitting.
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// The colour of a particle at its age.
  Color ColorAt(const Particle& p) const;
  /// The edge length of a particle's square at its age, in world units.
  float SizeAt(const Particle& p) const;
  /// Advances the effect by `dt` seconds (the frame's Update calls it with the frame's step).
  void Simulate(float dt);
  static void Describe(TypeBuilder<ParticleSystem>& t);

 private:
  void Emit();
  float Random01();
  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  uint32_t rng_ = 0;
};

}  // namespace cp
