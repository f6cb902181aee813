#pragma once
// An armed guard's post: while the player is inside the zone the guard chases the player with its
// navigation agent, shows its health bar and swings every 2.5 s (the first swing 1 s after the
// player arrives); when the player leaves, the guard stops at once and walks back to its post.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace cp {

class Transform;

class AISecurityGuard final : public Component {
 public:
  static constexpr float kFirstSwingSeconds = 1.0f;
  static constexpr float kSwingSeconds = 0.25f;
  static constexpr float kRecoverSeconds = 1.25f;

  Ref<Transform> NewTarget;  // where the guard walks back to when the player is away
  bool Inrange = false;      // true while the attack loop runs
  Ref<GameObject> Model;     // the guard: its AI character controller and animator
  Ref<GameObject> Canvas;    // the guard's health bar

  /// A guard that cannot walk (no AI controller or navigation agent) or a post without a
  /// trigger zone is logged once; such a guard stands where it is and still swings.
  void Start() override;
  /// The player: chase, health bar shown, the attack loop started if it is not running.
  void OnTriggerEnter(Collider& other) override;
  /// The player: health bar hidden, the loop ended at once, back to NewTarget, "Attack" off.
  void OnTriggerExit(Collider& other) override;

  static void Validate(const AISecurityGuard& guard, ValidationReport& report);
  static void Describe(TypeBuilder<AISecurityGuard>& t);

 private:
  Routine Attack();
  void WalkTo(Transform* target);
  void SetAttack(bool on);

  bool canWalk_ = true;
};

}  // namespace cp
