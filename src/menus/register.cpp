/*
 * Enters the menu types in the type registry, each under a string equal to its class name.
 */
#include "core/GameTypes.h"
#include "menus/BaseBallBatTexture.h"
#include "menus/CharacterSelection.h"
#include "menus/DogCharacterTexture.h"
#include "menus/DogSelection.h"
#include "menus/LevelSelection.h"
#include "menus/LockedLevelNotice.h"
#include "menus/MainMenu.h"
#include "menus/MainMenuCharacterSelection.h"
#include "menus/MenuManager.h"
#include "menus/PlayersSelection.h"
#include "menus/WeaponSelection.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void RegisterMenusTypes(TypeRegistry& registry) {
  // The string is independent of the template argument: renaming a class leaves the registered
  // name as it was, and changing the string breaks whatever looks the type up by the old one. A
  // new menu type needs its own line here and its header above.
  registry.Add<BaseBallBatTexture>("BaseBallBatTexture");
  registry.Add<CharacterSelection>("CharacterSelection");
  registry.Add<DogCharacterTexture>("DogCharacterTexture");
  registry.Add<DogSelection>("DogSelection");
  registry.Add<LevelSelection>("LevelSelection");
  registry.Add<LockedLevelNotice>("LockedLevelNotice");
  registry.Add<MainMenu>("MainMenu");
  registry.Add<MainMenuCharacterSelection>("MainMenuCharacterSelection");
  registry.Add<MenuManager>("MenuManager");
  registry.Add<PlayersSelection>("PlayersSelection");
  registry.Add<WeaponSelection>("WeaponSelection");
}

}  // namespace cp
