#pragma once
// What the win panel tells the player they earned: the cash counts up from what it was when the
// level started to what it is now, and a line names the level the win opened. It lives on an
// object that is active from the scene's start, so it knows the cash before the level paid
// anything, and waits for the win panel to come up and for the advert over it to close. The count
// runs in unscaled time, because the game is paused behind the panel.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

namespace cp {

class LevelCompleteSummary final : public Component {
 public:
  Ref<GameObject> LevelCompletePanel;  // the win panel; the summary starts when it shows
  Ref<Text> CashText;                  // label: "before$ → now$", counted up
  Ref<Text> UnlockText;                // label: the level the win opened, or what comes next
  float countSeconds = 1.2f;           // unscaled s the count-up takes

  void Awake() override;
  void Start() override;

  /// The cash line for `shown`, counted up from `before`.
  static std::string CashLine(int before, int shown);
  /// The unlock line for level index `level`, with the unlocked index before and after the win.
  static std::string UnlockLine(int level, int unlockedBefore, int unlockedAfter);

  static void Describe(TypeBuilder<LevelCompleteSummary>& t);

 private:
  Routine Summary();

  int startCash_ = 0;      // the balance when the level started
  int startUnlocked_ = 0;  // the unlocked index when the level started
};

}  // namespace cp
