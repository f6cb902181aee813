#include "core/GameTypes.h"
#include "platform/core/TypeRegistry.h"
#include "security/BagInsideItems.h"
#include "security/CheckPassenger.h"
#include "security/Items.h"
#include "security/PassengerAnimationControls.h"
#include "security/SingUpAndLogin.h"

namespace cp {

void RegisterSecurityTypes(TypeRegistry& registry) {
  registry.Add<BagInsideItems>("BagInsideItems");
  registry.Add<CheckPassenger>("CheckPassenger");
  registry.Add<Items>("Items");
  registry.Add<PassengerAnimationControls>("PassengerAnimationControls");
  registry.Add<SingUpAndLogin>("SingUpAndLogin");
}

}  // namespace cp
