#include "core/GameTypes.h"
#include "menus/BaseBallBatTexture.h"
#include "menus/CharacterSelection.h"
#include "menus/MainMenuCharacterSelection.h"
#include "menus/WeaponSelection.h"
#include "platform/TypeRegistry.h"

namespace cp {

void RegisterMenusTypes(TypeRegistry& registry) {
  registry.Add<BaseBallBatTexture>("BaseBallBatTexture");
  registry.Add<CharacterSelection>("CharacterSelection");
  registry.Add<MainMenuCharacterSelection>("MainMenuCharacterSelection");
  registry.Add<WeaponSelection>("WeaponSelection");
}

}  // namespace cp
