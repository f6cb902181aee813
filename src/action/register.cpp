/*
 * Makes the action components known to the type registry, each under a string equal to its class
 * name. The one function adds them in alphabetical order and keeps no state. HealthSteps has no
 * entry because it is a namespace of functions and not a component.
 */
#include "action/AICarHealth.h"
#include "action/AISecurityGuard.h"
#include "action/AITrigger.h"
#include "action/AttackEvent.h"
#include "action/AutomaticDestroy.h"
#include "action/BombDiffuse.h"
#include "action/BombTimer.h"
#include "action/CarTrigger.h"
#include "action/CheckActivePlayer.h"
#include "action/GangsterArrestTimer.h"
#include "action/GangsterCarRunAway.h"
#include "action/GangsterEnterInPoliceRange.h"
#include "action/GuardHealth.h"
#include "action/InRangeOfHijackers.h"
#include "action/ManagerRunAway.h"
#include "action/PeopleHealth.h"
#include "action/PickCard.h"
#include "action/PickMoney.h"
#include "action/PlayerHealth.h"
#include "action/RestaurantModelsTerrified.h"
#include "core/GameTypes.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

// A new action component needs its header included above and a line here. The name is a plain
// string that the compiler does not compare with the type, so the two must be kept equal by hand.
// Types whose Describe is empty, such as PickCard, are added like the others.
void RegisterActionTypes(TypeRegistry& registry) {
  registry.Add<AICarHealth>("AICarHealth");
  registry.Add<AISecurityGuard>("AISecurityGuard");
  registry.Add<AITrigger>("AITrigger");
  registry.Add<AttackEvent>("AttackEvent");
  registry.Add<AutomaticDestroy>("AutomaticDestroy");
  registry.Add<BombDiffuse>("BombDiffuse");
  registry.Add<BombTimer>("BombTimer");
  registry.Add<CarTrigger>("CarTrigger");
  registry.Add<CheckActivePlayer>("CheckActivePlayer");
  registry.Add<GangsterArrestTimer>("GangsterArrestTimer");
  registry.Add<GangsterCarRunAway>("GangsterCarRunAway");
  registry.Add<GangsterEnterInPoliceRange>("GangsterEnterInPoliceRange");
  registry.Add<GuardHealth>("GuardHealth");
  registry.Add<InRangeOfHijackers>("InRangeOfHijackers");
  registry.Add<ManagerRunAway>("ManagerRunAway");
  registry.Add<PeopleHealth>("PeopleHealth");
  registry.Add<PickCard>("PickCard");
  registry.Add<PickMoney>("PickMoney");
  registry.Add<PlayerHealth>("PlayerHealth");
  registry.Add<RestaurantModelsTerrified>("RestaurantModelsTerrified");
}

}  // namespace cp
