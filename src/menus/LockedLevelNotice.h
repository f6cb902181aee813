#pragma once
// What a tap on a locked level says: the level's button gives a short shake and a notice names
// the level to finish first (the last open one), then hides by itself. The lock overlay's click
// list calls Refuse with its level button.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace cp {

class Text;

class LockedLevelNotice final : public Component {
 public:
  static constexpr float kShakeSeconds = 0.36f;
  static constexpr float kShakeDistance = 14;  // canvas units either side
  static constexpr float kShakeTurns = 3;      // swings left and right in one shake

  Ref<GameObject> Notice;                          // the notice panel, hidden at rest
  Ref<Text> NoticeText;                            // its line
  std::string Message = "Finish level {N} first";  // {N}: the last open level, counted from 1
  float ShowSeconds = 2;                           // how long the notice stays

  /// Shakes `button`, then shows the notice naming the last open level for ShowSeconds; a second
  /// tap restarts both.
  void Refuse(GameObject* button);
  /// The notice's line when the saved unlocked index is `unlocked` (0-based, clamped to 0..9).
  std::string LineFor(int unlocked) const;

  static void Describe(TypeBuilder<LockedLevelNotice>& t);

 private:
  Routine Shake(Ref<GameObject> button);
  Routine ShowNotice();

  Ref<GameObject> shaking_;  // the button a running shake moves, put back if another starts
  Vec2 rest_{};              // where that button stands at rest
};

}  // namespace cp
