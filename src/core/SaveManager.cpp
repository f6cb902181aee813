#include "core/SaveManager.h"

#include "core/CreationOrder.h"
#include "core/PlayerPrefsManager.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

Ref<SaveManager> SaveManager::_Instance;

int SaveManager::Activity() const { return PlayerPrefsManager::ActivityPref(); }
void SaveManager::Activity(int value) { PlayerPrefsManager::ActivityPref(value); }

void SaveManager::Awake() {
  // Only when no live instance is registered: after a reload of the gameplay scene the old
  // instance is gone and the new scene's one takes over.
  if (!_Instance) _Instance = this;
}

void SaveManager::Describe(TypeBuilder<SaveManager>& t) {
  t.CreationOrder(kEarlyCreation).Op("Init", &SaveManager::Init);
}

}  // namespace cp
