#pragma once
// The arrest countdown: the time the player has to reach the gangster, shown on its panel as
// minutes ":" seconds. When it runs out the panel goes, the screen fades and the two event lists
// fire one after the other. It must not sit on or under its own panel: hiding the panel would
// abandon the lists.
#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/Routine.h"

namespace cp {

class GameObject;
class Text;

class GangsterArrestTimer final : public Component {
 public:
  static constexpr float kFirstDelay = 0.7f;
  static constexpr float kSecondDelay = 0.1f;

  Ref<Text> timerText;
  Ref<GameObject> TimerPanel;
  float GangsterArrestTime = 0;    // seconds allowed
  EventList SimpleEvents;          // 0.7 s after the time ran out
  EventList GansterRunAwayEvents;  // 0.1 s after SimpleEvents

  /// Shows the panel and restores the full time (the running flag stays as it was).
  void OnEnable() override;
  /// Hides the panel.
  void OnDisable() override;
  void Update() override;
  /// While running: stops, disables itself and starts the fade and the lists.
  void checkTime();
  /// Pauses (false) or resumes (true) the countdown without resetting it.
  void boolenbabled(bool setbool);

  static void Validate(const GangsterArrestTimer& timer, ValidationReport& report);
  static void Describe(TypeBuilder<GangsterArrestTimer>& t);

 private:
  Routine EventsCalling();
  float textCount = 0;
  bool setval = true;
};

}  // namespace cp
