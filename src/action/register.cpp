#include "action/AICarHealth.h"
#include "action/AutomaticDestroy.h"
#include "action/BombDiffuse.h"
#include "action/BombTimer.h"
#include "action/CarTrigger.h"
#include "action/CheckActivePlayer.h"
#include "action/GangsterArrestTimer.h"
#include "action/GangsterCarRunAway.h"
#include "action/GangsterEnterInPoliceRange.h"
#include "action/InRangeOfHijackers.h"
#include "core/GameTypes.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void RegisterActionTypes(TypeRegistry& registry) {
  registry.Add<BombDiffuse>("BombDiffuse");
  registry.Add<BombTimer>("BombTimer");
  registry.Add<AICarHealth>("AICarHealth");
  registry.Add<AutomaticDestroy>("AutomaticDestroy");
  registry.Add<CarTrigger>("CarTrigger");
  registry.Add<CheckActivePlayer>("CheckActivePlayer");
  registry.Add<GangsterArrestTimer>("GangsterArrestTimer");
  registry.Add<GangsterCarRunAway>("GangsterCarRunAway");
  registry.Add<GangsterEnterInPoliceRange>("GangsterEnterInPoliceRange");
  registry.Add<InRangeOfHijackers>("InRangeOfHijackers");
}

}  // namespace cp
