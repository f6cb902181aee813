#include "action/BombDiffuse.h"
#include "action/BombTimer.h"
#include "core/GameTypes.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void RegisterActionTypes(TypeRegistry& registry) {
  registry.Add<BombDiffuse>("BombDiffuse");
  registry.Add<BombTimer>("BombTimer");
}

}  // namespace cp
