#include "action/AISecurityGuard.h"
#include "action/AITrigger.h"
#include "action/AttackEvent.h"
#include "action/AutomaticDestroy.h"
#include "action/BombDiffuse.h"
#include "action/BombTimer.h"
#include "action/GuardHealth.h"
#include "action/ManagerRunAway.h"
#include "action/PeopleHealth.h"
#include "action/PickCard.h"
#include "action/PickMoney.h"
#include "action/PlayerHealth.h"
#include "action/RestaurantModelsTerrified.h"
#include "core/GameTypes.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void RegisterActionTypes(TypeRegistry& registry) {
  registry.Add<AISecurityGuard>("AISecurityGuard");
  registry.Add<AITrigger>("AITrigger");
  registry.Add<AttackEvent>("AttackEvent");
  registry.Add<AutomaticDestroy>("AutomaticDestroy");
  registry.Add<BombDiffuse>("BombDiffuse");
  registry.Add<BombTimer>("BombTimer");
  registry.Add<GuardHealth>("GuardHealth");
  registry.Add<ManagerRunAway>("ManagerRunAway");
  registry.Add<PeopleHealth>("PeopleHealth");
  registry.Add<PickCard>("PickCard");
  registry.Add<PickMoney>("PickMoney");
  registry.Add<PlayerHealth>("PlayerHealth");
  registry.Add<RestaurantModelsTerrified>("RestaurantModelsTerrified");
}

}  // namespace cp
