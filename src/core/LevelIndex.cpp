#include "core/LevelIndex.h"

#include <optional>
#include <string>

#include "core/PlayerPrefsManager.h"
#include "platform/core/Debug.h"

namespace cp {

namespace {
// The bad value last reported. Every reader of one level load meets the same bad value, and the
// player needs one line about it, not one per reader.
std::optional<int> lastReported;
}  // namespace

bool IsLevelIndex(int index) { return index >= 0 && index < kLevelCount; }

int EffectiveLevelIndex(int stored) {
  if (IsLevelIndex(stored)) {
    lastReported.reset();
    return stored;
  }
  if (lastReported != stored) {
    Debug::Log("Level index " + std::to_string(stored) + " is outside 0.." +
               std::to_string(kLevelCount - 1) + "; playing level index 0");
    lastReported = stored;
  }
  return 0;
}

int EffectiveLevelIndex() { return EffectiveLevelIndex(PlayerPrefsManager::ActivityPref()); }

}  // namespace cp
