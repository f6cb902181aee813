#pragma once
// The AI character controller: walks its character with the navigation agent on the same object
// towards the `target` transform (following it as it moves), lets the character motor (if any)
// face the way and animate, and stands still when its own object is the target. Without an agent
// it does nothing. Without a motor, a character that has arrived turns to face its target (a guard
// squaring up to the player), as fast as the agent may turn.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace cp {

class AICharacterControl final : public Component {
 public:
  Ref<Transform> target;

  /// Walks to `newTarget` from now on (its own transform: stand still).
  void SetTarget(Transform* newTarget);
  /// The motor turns the character, so the agent must not.
  void Awake() override;
  /// Steers the agent to the target and hands the agent's wish to the motor.
  void Update() override;
  static void Describe(TypeBuilder<AICharacterControl>& t);

 private:
  void Face(const Transform& goal, float degreesPerSecond);
  bool Near(const Transform& goal, float distance) const;
};

}  // namespace cp
