#pragma once
// An armed guard's health: each swing of the player's bat ("Weapon") that reaches the guard's
// trigger zone takes HealthReduce off, shows a hit effect, moves the health bar and plays "Hit";
// at zero the guard drops money, plays "Death" and is removed 2.5 s later, after its death list.
#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/Routine.h"

namespace cp {

class Slider;
class Transform;

class GuardHealth final : public Component {
 public:
  static constexpr float kDeathSeconds = 2.5f;

  Ref<Slider> GuardHealthSlider;
  float Health = 1.0f;
  EventList GuardDeathEvents;
  Ref<GameObject> Money;
  Ref<GameObject> hitParticle;
  Ref<GameObject> DeathParticle;
  Ref<Transform> SpawnPoint;
  Ref<Transform> MoneySpawnPoint;
  float HealthReduce = 0.1f;

  /// Health values from scene data outside 0..1 are clamped, with one log line.
  void Awake() override;
  /// Full health, shown on the bar.
  void Start() override;
  /// A "Weapon" collider is one hit while the health is 0 or more.
  void OnTriggerEnter(Collider& other) override;
  /// A copy of the hit effect at SpawnPoint.
  void HitEffect();
  /// A copy of the money drop at MoneySpawnPoint.
  void MoneySpawn();
  /// A copy of the death effect at MoneySpawnPoint.
  void DeathEffect();
  /// True once the death routine has started.
  bool IsDead() const { return death; }

  /// The bar, the templates and the two spawn points are set.
  static void Validate(const GuardHealth& guard, ValidationReport& report);
  static void Describe(TypeBuilder<GuardHealth>& t);

 private:
  Routine Death();

  bool death = false;
};

}  // namespace cp
