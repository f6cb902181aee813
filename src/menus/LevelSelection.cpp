/*
 * Opens the level buttons that saved progress allows and turns button taps into scene loads. The
 * unlocked index is read once, in Start, so the buttons reflect the store as it stood then. PLay
 * writes the chosen level to the preferences and then starts the load; BackFun loads without
 * writing anything.
 */
#include "menus/LevelSelection.h"

#include <algorithm>

#include "ads/AddsCalling.h"
#include "ads/Analytics.h"
#include "ads/GuardedCall.h"
#include "core/AudioButtonControl.h"
#include "core/PlayerPrefsManager.h"
#include "core/SceneLoading.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/ui/Button.h"

namespace cp {

namespace {
constexpr int kLockOverlay = 0;
constexpr int kUnlockedLook = 1;
}  // namespace

void LevelSelection::Start() {
  SoundStartCheck();
  ShowUnlockedLevels();
  GuardedCall(this, "LevelSelection event", [] { Analytics::instance->Quenta("LevelSelection"); });
}

void LevelSelection::ShowUnlockedLevels() {
  // The saved index comes from the store as found: level 0 is always open, and an index past
  // the last button opens every button there is.
  const int last =
      std::min(std::max(PlayerPrefsManager::UnlockedActivityPref(), 0), levels->childCount() - 1);
  // With ten buttons, a saved 4 opens 0 to 4, a saved 25 is cut to 9 and a saved -1 is raised to
  // 0. Without buttons `last` is -1 and the loop does not run.
  for (int i = 0; i <= last; ++i) {
    GameObject& button = levels->GetChild(i);
    button.GetChild(kLockOverlay).SetActive(false);
    button.GetChild(kUnlockedLook).SetActive(true);
  }
}

void LevelSelection::PLay(int Level) {
  // Stored before the load starts, so the preference already holds this level when the next scene
  // comes up.
  PlayerPrefsManager::ActivityPref(Level);
  StartRoutine("loadScene", SceneLoading::Run(Loading, SceneLoading::kGamePlay));
  GuardedCall(this, "LevelSelection advert", [] { AddsCalling::Show_Ads(); });
}

void LevelSelection::BackFun() {
  StartRoutine("loadScene", SceneLoading::Run(Loading, SceneLoading::kMainMenu));
}

void LevelSelection::SoundStartCheck() { AudioButtonControl::SoundStartCheck(AudioButton); }

void LevelSelection::AudioButtonFunction() { AudioButtonControl::AudioButtonFunction(AudioButton); }

void LevelSelection::Validate(const LevelSelection& selection, ValidationReport& report) {
  AudioButtonControl::ValidateMusicPlayer(report);
  // The loop below dereferences `levels`, so an unset reference ends the check here.
  if (!report.Set("levels", selection.levels)) return;
  for (const auto& button : selection.levels->children())
    report.Children("levels", *button, kUnlockedLook + 1, "the lock overlay and the unlocked look");
}

void LevelSelection::Describe(TypeBuilder<LevelSelection>& t) {
  t.Field("levels", &LevelSelection::levels)  // child i: level i's button (0: lock, 1: open look)
      .Field("AudioButton", &LevelSelection::AudioButton)  // music on/off
      .Field("Loading", &LevelSelection::Loading)          // shown while the next scene loads
      .Op<int>("PLay", &LevelSelection::PLay)
      .Op("BackFun", &LevelSelection::BackFun)
      .Op("SoundStartCheck", &LevelSelection::SoundStartCheck)
      .Op("AudioButtonFunction", &LevelSelection::AudioButtonFunction);
}

}  // namespace cp
