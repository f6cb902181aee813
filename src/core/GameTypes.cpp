/*
 * Fans registration out by subsystem: component types go through seven lists in turn, data files
 * through the minigames' list alone.
 */
#include "core/GameTypes.h"

namespace cp {

void RegisterGameTypes(TypeRegistry& registry) {
  RegisterCoreTypes(registry);
  RegisterMenusTypes(registry);
  RegisterMissionTypes(registry);
  RegisterMinigamesTypes(registry);
  RegisterSecurityTypes(registry);
  RegisterActionTypes(registry);
  RegisterAdsTypes(registry);
}

void RegisterGameAssets(AssetDatabase& assets) { RegisterMinigamesAssets(assets); }

}  // namespace cp
