#pragma once
// A level time limit shown as minutes ":" seconds; when it runs out the level is lost through
// the level manager's GameOver.
#include "platform/core/Component.h"

namespace cp {

class Text;

class MyTimer final : public Component {
 public:
  Ref<Text> timerText;  // shows the remaining time
  float levelTime = 0;  // seconds; the limit, restored each time the component is enabled

  void OnEnable() override;
  void Update() override;
  /// While running: calls the level manager's GameOver, stops the countdown, disables itself.
  void checkTime();
  /// Pauses (false) or resumes (true) the countdown without resetting it.
  void boolenbabled(bool setbool);
  static void Describe(TypeBuilder<MyTimer>& t);

 private:
  float textCount = 0;  // seconds left
  bool setval = true;   // the countdown runs while true
};

}  // namespace cp
