#pragma once
// The place the fleeing bank manager runs for: an AI-driven character ("AI") reaching it loses
// the level at once, so only the manager's route may cross it.
#include "platform/core/Component.h"

namespace cp {

class ManagerRunAway final : public Component {
 public:
  /// An "AI" collider calls the level manager's GameOver.
  void OnTriggerEnter(Collider& other) override;
  static void Describe(TypeBuilder<ManagerRunAway>& t);
};

}  // namespace cp
