#pragma once
// The office work at the computer: the player holds the action button while the character types
// until the bar is full; the screen fades, the player leaves the desk and the scene's list goes
// on (the daily report).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace cp {

class Button;
class Slider;

class OfficeWork final : public Component {
 public:
  static constexpr float kFillRate = 0.075f;     // bar per second held (about 13.3 s)
  static constexpr float kFirstDelay = 2.0f;     // s from the first frame to the bar
  static constexpr float kCompleteDelay = 1.1f;  // s from the full bar to TaskComplete

  std::string AnimationBool;  // player animator bool of the work animation
  Ref<Button> ActionBtn;      // the hold button (press/release wired in the scene)
  Ref<Slider> WorkSlider;     // the progress bar, 0 to 1
  bool SliderStatus = false;  // true while the bar fills
  float SliderValue = 0;      // the bar's value
  EventList Taskcomplete;     // invoked when the work is done

  void Start() override;
  void Update() override;
  /// Shows the bar and the button.
  void TaskStart();
  /// Starts the work animation and, unless the bar is full, fills it.
  void WorkBtnDown();
  /// Stops the animation and the filling; the value stays.
  void WorkBtnUp();
  /// Switches the player's object off and invokes Taskcomplete.
  void TaskComplete();
  static void Validate(const OfficeWork& work, ValidationReport& report);
  static void Describe(TypeBuilder<OfficeWork>& t);
};

}  // namespace cp
