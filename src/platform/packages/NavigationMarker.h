#pragma once
// The on-screen navigation display's marker: the display shows whichever object carries an
// enabled marker, the player on foot or the vehicle the player drives. Getting into and out of
// a vehicle moves the enabled state between the two; the marker enabled last is the one shown.
#include <vector>

#include "platform/core/Component.h"

namespace cp {

class NavigationMarker final : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  /// The marker enabled last that is still enabled on an active object, or nullptr.
  static NavigationMarker* Current();
  static void Describe(TypeBuilder<NavigationMarker>& t);

 private:
  static std::vector<Ref<NavigationMarker>> enabled_;  // in the order they were enabled
};

}  // namespace cp
