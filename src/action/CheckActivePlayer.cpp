#include "action/CheckActivePlayer.h"

#include "core/PlayerPrefsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void CheckActivePlayer::Awake() {
  const int index = PlayerPrefsManager::CharacterPref();
  const int count = transform().childCount();
  if (index < 0 || index >= count)
    throw ScriptFault("no model " + std::to_string(index) + " among " + std::to_string(count) +
                      " children");
  transform().GetChild(index).gameObject().SetActive(true);
}

void CheckActivePlayer::Describe(TypeBuilder<CheckActivePlayer>&) {}

}  // namespace cp
