#pragma once
// The on-screen navigation display: a small round radar in a corner of the HUD. Its centre is
// whatever carries the enabled navigation marker (the player on foot, or the vehicle the player
// drives), with the way it faces pointing up; each target (the gangster's car, the place of the
// arrest) is a dot at its bearing and distance, held on the rim when it is out of range and
// hidden while the target is not in play.
#include <vector>

#include "platform/core/Component.h"

namespace cp {

class GameObject;
class RectTransform;
class ValidationReport;

class NavigationDisplay final : public Component {
 public:
  float range = 120;                     // metres from the centre to the rim
  std::vector<Ref<GameObject>> targets;  // what the dots stand for
  std::vector<Ref<RectTransform>> dots;  // one per target, children of the display

  void LateUpdate() override;
  static void Validate(const NavigationDisplay& display, ValidationReport& report);
  static void Describe(TypeBuilder<NavigationDisplay>& t);
};

}  // namespace cp
