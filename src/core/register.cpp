/*
 * Adds the core components to the registry it is given, pairing each class with a name. The names
 * are plain string literals, so renaming a class leaves its registered name as it was.
 */
#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "core/LevelCompleteSummary.h"
#include "core/MusicMood.h"
#include "core/SaveManager.h"
#include "core/Splash.h"
#include "core/soundHandler.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void RegisterCoreTypes(TypeRegistry& registry) {
  registry.Add<GameManager>("GameManager");
  registry.Add<LevelCompleteSummary>("LevelCompleteSummary");
  registry.Add<MusicMood>("MusicMood");
  registry.Add<SaveManager>("SaveManager");
  registry.Add<Splash>("Splash");
  registry.Add<soundHandler>("soundHandler");
}

}  // namespace cp
