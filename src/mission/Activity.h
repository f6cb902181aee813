#pragma once
// One story level: an object below the activity holder carrying the level's mission objects. It
// switches itself off at creation; each time it is switched on it waits its start delay and
// fires OnInit. Mission components end the level through ActivityComplete (which pays the level
// reward) or ActivityFailed.
#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace cp {

class Activity final : public Component {
 public:
  static constexpr int kReward = 1000;  // cash paid by ActivityComplete()

  float OnInitDelayTimer = 0;  // seconds of scaled time from switch-on to OnInit
  EventList OnInit;            // fired once per switch-on, after the delay
  EventList OnComplete;        // fired by ActivityComplete() after the reward is paid
  EventList OnFailed;          // fired by ActivityFailed()

  void Awake() override;
  void OnEnable() override;
  /// Starts another init routine, exactly as switching the activity on does.
  void OnActivityInit();
  /// Calls ActivityComplete() after `delay` seconds of scaled time.
  void ActivityComplete(float delay);
  /// Adds the level reward to the saved cash, then fires OnComplete.
  void ActivityComplete();
  /// Fires OnFailed.
  void ActivityFailed();
  static void Describe(TypeBuilder<Activity>& t);

 private:
  Routine OnActivityInitIEnumerator(float timer);
  Routine OnComlpleteIEnumerator(float delay);
};

}  // namespace cp
