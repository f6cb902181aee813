#pragma once
// The player's health in a fight: each guard's swing ("EnemyWeapon") that reaches the player
// takes 0.1 off, moves the health bar and plays "Hit"; the tenth knocks the player down, and
// 2.5 s later the bar is removed and the level is lost.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace cp {

class Slider;

class PlayerHealth final : public Component {
 public:
  static constexpr float kHealthReduce = 0.1f;
  static constexpr float kDeathSeconds = 2.5f;

  Ref<Slider> GuardHealthSlider;  // the player's health bar (the name is the scene data's)
  float Health = 1.0f;

  /// A health value from scene data outside 0..1 is clamped, with one log line.
  void Awake() override;
  /// Full health, shown on the bar.
  void Start() override;
  /// An "EnemyWeapon" collider is one hit while the health is 0 or more.
  void OnTriggerEnter(Collider& other) override;
  /// True once the death routine has started.
  bool IsDead() const { return death; }

  static void Validate(const PlayerHealth& player, ValidationReport& report);
  static void Describe(TypeBuilder<PlayerHealth>& t);

 private:
  Routine Death();

  bool death = false;
};

}  // namespace cp
