#pragma once
// A bystander's health (the bank's crowd, its manager, people walking about): one swing of the
// bat or one ram of the player's car knocks the person down. The person drops money, plays
// "Death" and is removed 2.5 s later. The bank manager stops where he falls and the player is
// told to open the locker; someone walking about stops and no longer falls or blocks the way.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace cp {

class Transform;

class PeopleHealth final : public Component {
 public:
  static constexpr float kHealthReduce = 1.0f;
  static constexpr float kDeathSeconds = 2.5f;
  static constexpr float kMoneyHeight = 1.0f;  // m above the person

  float Health = 1.0f;
  Ref<GameObject> Money;
  Ref<GameObject> hitParticle;
  Ref<GameObject> DeathParticle;
  Ref<Transform> SpawnPoint;
  bool IsManager = false;
  bool IsEnvironmentAI = false;

  /// A health value from scene data outside 0..1 is clamped, with one log line.
  void Awake() override;
  /// Full health.
  void Start() override;
  /// A "Weapon" or "PlayerCar" collider is one hit while the health is 0 or more.
  void OnTriggerEnter(Collider& other) override;
  /// A copy of the hit effect at SpawnPoint.
  void HitEffect();
  /// A copy of the money drop 1 m above the person.
  void MoneySpawn();
  /// A copy of the death effect where the person stands.
  void DeathEffect();
  /// True once the death routine has started.
  bool IsDead() const { return death; }

  /// The templates and the spawn point are set; a manager or a walker carries ModelsAnimator.
  static void Validate(const PeopleHealth& person, ValidationReport& report);
  static void Describe(TypeBuilder<PeopleHealth>& t);

 private:
  Routine Death();
  void StopWalking();

  bool death = false;
};

}  // namespace cp
