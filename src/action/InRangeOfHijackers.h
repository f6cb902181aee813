#pragma once
// The hijackers' street: the player walking or driving in shows a warning, and the level is
// lost 4 s later. Each entry starts its own countdown; leaving does not stop it.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace cp {

class GameObject;

class InRangeOfHijackers final : public Component {
 public:
  static constexpr float kWarningSeconds = 4;

  Ref<GameObject> InRangePanel;

  void OnTriggerEnter(Collider& other) override;
  static void Validate(const InRangeOfHijackers& zone, ValidationReport& report);
  static void Describe(TypeBuilder<InRangeOfHijackers>& t);

 private:
  Routine InRange();
};

}  // namespace cp
