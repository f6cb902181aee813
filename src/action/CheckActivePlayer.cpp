#include "action/CheckActivePlayer.h"

#include "core/PlayerPrefsManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void CheckActivePlayer::Awake() {
  int index = PlayerPrefsManager::CharacterPref();
  const int count = transform().childCount();
  Check(count > 0, "the holder has no character models");
  if (index < 0 || index >= count) {
    // A saved choice the holder has no model for shows the first model; the stored choice is
    // left for the next mode or shop choice to repair.
    Debug::Log("CheckActivePlayer on \"" + gameObject().Path() + "\": no model " +
               std::to_string(index) + " among " + std::to_string(count) +
               " children, showing model 0");
    index = 0;
  }
  transform().GetChild(index).gameObject().SetActive(true);
}

void CheckActivePlayer::Describe(TypeBuilder<CheckActivePlayer>&) {}

}  // namespace cp
