/*
 * Enters the security components in the type registry, each under a string that matches its class
 * name.
 */
#include "core/GameTypes.h"
#include "platform/core/TypeRegistry.h"
#include "security/BagInsideItems.h"
#include "security/CheckPassenger.h"
#include "security/DogInSuspectedPersonTrigger.h"
#include "security/Items.h"
#include "security/PassengerAnimationControls.h"
#include "security/SingUpAndLogin.h"
#include "security/SuspectedPersonAirport.h"
#include "security/SuspectedPersonCatchByDog.h"

namespace cp {

void RegisterSecurityTypes(TypeRegistry& registry) {
  // The string is independent of the template argument: renaming the class in C++ leaves the
  // registered name as it was, so the two have to be changed together deliberately.
  registry.Add<BagInsideItems>("BagInsideItems");
  registry.Add<CheckPassenger>("CheckPassenger");
  registry.Add<DogInSuspectedPersonTrigger>("DogInSuspectedPersonTrigger");
  registry.Add<Items>("Items");
  registry.Add<PassengerAnimationControls>("PassengerAnimationControls");
  registry.Add<SingUpAndLogin>("SingUpAndLogin");
  registry.Add<SuspectedPersonAirport>("SuspectedPersonAirport");
  registry.Add<SuspectedPersonCatchByDog>("SuspectedPersonCatchByDog");
}

}  // namespace cp
