#pragma once
// The on-screen navigation display's marker: the display shows whichever object carries an
// enabled marker, the player on foot or the vehicle the player drives. Getting into and out of
// a vehicle moves the enabled state between the two. The display itself comes with the window;
// here the marker is only the switch it reads (the component's enabled flag).
#include "platform/core/Component.h"

namespace cp {

class NavigationMarker final : public Component {
 public:
  static void Describe(TypeBuilder<NavigationMarker>& t);
};

}  // namespace cp
