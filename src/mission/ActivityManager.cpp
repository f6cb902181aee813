#include "mission/ActivityManager.h"

#include <string>

#include "core/CreationOrder.h"
#include "core/LevelIndex.h"
#include "core/PlayerPrefsManager.h"
#include "core/SaveManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"

namespace cp {

Ref<ActivityManager> ActivityManager::instance_;

void ActivityManager::Awake() {
  // Only when no live manager is registered: after a reload of the gameplay scene the old one is
  // gone and the new scene's manager takes over. A second manager in one scene stays unregistered.
  if (!instance_) instance_ = this;
}

void ActivityManager::Init() {
  GetRefferences();
  GetActivites();
  NextActivity();
}

void ActivityManager::NextActivity() {
  const size_t count = Activity.size();
  for (size_t i = 0; i < count; ++i) Activity[i]->SetActive(false);
  const int index = EffectiveLevelIndex(saveManager->Activity());
  if (static_cast<size_t>(index) >= Activity.size()) {
    Debug::Log("NextActivity: no activity at index " + std::to_string(index) + " (" +
               std::to_string(Activity.size()) + " activities)");
    return;
  }
  Activity[static_cast<size_t>(index)]->SetActive(true);
}

void ActivityManager::NexActivityUnlock() {
  // Saturated: a stored index at the top of the int range must not overflow. A stored index
  // past the last level is read back as level 0 (EffectiveLevelIndex), so nobody is stuck.
  PlayerPrefsManager::ActivityPref(
      PlayerPrefsManager::SaturatingAdd(PlayerPrefsManager::ActivityPref(), 1));
}

void ActivityManager::NexActivityUnlock(int i) { PlayerPrefsManager::ActivityPref(i); }

void ActivityManager::GetRefferences() { saveManager = SaveManager::Instance(); }

void ActivityManager::GetActivites() {
  // A level always begins unpaused, whatever the previous scene left behind.
  Time::SetTimeScale(1);
  const int count = Activities->childCount();
  Activity.assign(static_cast<size_t>(count), nullptr);
  for (int i = 0; i < count; ++i) Activity[static_cast<size_t>(i)] = &Activities->GetChild(i);
}

// Child i of the holder is level i + 1: with fewer children, a saved level past them switches
// nothing on and the level never starts.
void ActivityManager::Validate(const ActivityManager& manager, ValidationReport& report) {
  if (report.Set("Activities", manager.Activities))
    report.Children("Activities", *manager.Activities, kLevelCount, "one activity per level");
}

void ActivityManager::Describe(TypeBuilder<ActivityManager>& t) {
  t.CreationOrder(kEarlyCreation)
      .Field("Activities", &ActivityManager::Activities)  // object: the activities' holder
      .Op("NextActivity", &ActivityManager::NextActivity)
      .Op("NexActivityUnlock",
          static_cast<void (ActivityManager::*)()>(&ActivityManager::NexActivityUnlock))
      .Op("NexActivityUnlock",
          static_cast<void (ActivityManager::*)(int)>(&ActivityManager::NexActivityUnlock));
}

}  // namespace cp
