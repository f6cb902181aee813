#pragma once
// The edge of the player's range: the gangster's car (tagged "EnemyCar") crossing it escapes.
// A message says so, and the level is lost shortly after, once.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace cp {

class GangsterCarRunAway final : public Component {
 public:
  static constexpr float kMessageSeconds = 4;
  static constexpr float kFadeSeconds = 0.75f;

  void OnTriggerEnter(Collider& other) override;
  static void Describe(TypeBuilder<GangsterCarRunAway>& t);

 private:
  Routine CarRunAway();
  bool CarRunAwayFromPolice = false;
};

}  // namespace cp
