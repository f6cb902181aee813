#pragma once
// A trigger zone at the desk that stops one walking passenger: when the collider of the object
// named exactly Name (case-sensitive, whole name) enters, the bool "Walk" of that object's
// animator goes false. Other colliders, and leaving the zone, do nothing.
#include <string>

#include "platform/core/Component.h"

namespace cp {

class PassengerAnimationControls final : public Component {
 public:
  std::string Name;  // the object name of the passenger this zone stops

  /// Stops the passenger named Name when its collider enters the zone.
  void OnTriggerEnter(Collider& other) override;
  /// An object of the scene has the name Name and an Animator.
  static void Validate(const PassengerAnimationControls& zone, ValidationReport& report);
  static void Describe(TypeBuilder<PassengerAnimationControls>& t);
};

}  // namespace cp
