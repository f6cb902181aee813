#pragma once
// On the gangster: the player reaching him on foot arrests him. He stops and cowers, the player
// aims at him, and the level is won.
#include "platform/core/Component.h"

namespace cp {

class GangsterEnterInPoliceRange final : public Component {
 public:
  static constexpr float kWinDelay = 3;

  void OnTriggerEnter(Collider& other) override;
  static void Validate(const GangsterEnterInPoliceRange& gangster, ValidationReport& report);
  static void Describe(TypeBuilder<GangsterEnterInPoliceRange>& t);

 private:
  bool GangsterCaught = false;
};

}  // namespace cp
