#include "core/LevelCompleteSummary.h"

#include <algorithm>
#include <cmath>

#include "core/LevelIndex.h"
#include "core/NumberFormat.h"
#include "core/PlayerPrefsManager.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/packages/AdOverlay.h"

namespace cp {

void LevelCompleteSummary::Awake() {
  startCash_ = PlayerPrefsManager::CashPref();
  startUnlocked_ = PlayerPrefsManager::UnlockedActivityPref();
}

void LevelCompleteSummary::Start() { StartRoutine("Summary", Summary()); }

std::string LevelCompleteSummary::CashLine(int before, int shown) {
  return "Cash: " + NumberFormat::Cash(before) + "  \xE2\x86\x92  " + NumberFormat::Cash(shown);
}

std::string LevelCompleteSummary::UnlockLine(int level, int unlockedBefore, int unlockedAfter) {
  if (unlockedAfter > unlockedBefore)
    return "Level " + std::to_string(unlockedAfter + 1) + " unlocked!";
  if (level + 1 < kLevelCount) return "Next up: level " + std::to_string(level + 2);
  return "Every level is open: play any of them again.";
}

// ---- Routines ---------------------------------------------------------------------------------

// The panel's handles are checked after every wait: the scene may be going away behind it.
Routine LevelCompleteSummary::Summary() {
  Ref<GameObject> panel = LevelCompletePanel;
  co_await WaitUntil([panel] { return panel && panel->activeInHierarchy(); });
  // The unlock rule is applied, and the advert asked for, just after the panel comes up.
  co_await NextFrame();
  // The count starts when the player can see it: not behind the advert that the win brings.
  co_await WaitUntil([] { return !AdOverlay::FullScreenShowing(); });
  const int level = EffectiveLevelIndex();
  if (UnlockText)
    UnlockText->SetText(
        UnlockLine(level, startUnlocked_, PlayerPrefsManager::UnlockedActivityPref()));
  const int before = startCash_;
  const int after = PlayerPrefsManager::CashPref();
  const double from = Time::realtimeSinceStartup();
  int shown = before - 1;
  for (;;) {
    const double share =
        countSeconds > 0 ? (Time::realtimeSinceStartup() - from) / countSeconds : 1.0;
    const double t = std::clamp(share, 0.0, 1.0);
    const int now = before + static_cast<int>(std::lround((after - before) * t));
    if (now != shown && CashText) CashText->SetText(CashLine(before, now));
    shown = now;
    if (t >= 1) break;
    co_await NextFrame();
  }
}

void LevelCompleteSummary::Describe(TypeBuilder<LevelCompleteSummary>& t) {
  t.Field("LevelCompletePanel", &LevelCompleteSummary::LevelCompletePanel)  // object: win panel
      .Field("CashText", &LevelCompleteSummary::CashText)           // label: cash before and after
      .Field("UnlockText", &LevelCompleteSummary::UnlockText)       // label: the level opened
      .Field("countSeconds", &LevelCompleteSummary::countSeconds);  // s, default 1.2: count-up
}

}  // namespace cp
