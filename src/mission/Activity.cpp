#include "mission/Activity.h"

#include "core/PlayerPrefsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void Activity::Awake() {
  // Every activity is held active in the scene data so that this runs at scene load: all of them
  // are off before any first-frame work, and the activity manager switches on the level's one.
  gameObject().SetActive(false);
}

void Activity::OnEnable() {
  StartRoutine("OnActivityInitIEnumerator", OnActivityInitIEnumerator(OnInitDelayTimer));
}

void Activity::OnActivityInit() {
  StartRoutine("OnActivityInitIEnumerator", OnActivityInitIEnumerator(OnInitDelayTimer));
}

void Activity::ActivityComplete(float delay) {
  StartRoutine("OnComlpleteIEnumerator", OnComlpleteIEnumerator(delay));
}

void Activity::ActivityComplete() {
  PlayerPrefsManager::AddCash(kReward);
  OnComplete.Invoke();
}

void Activity::ActivityFailed() { OnFailed.Invoke(); }

Routine Activity::OnActivityInitIEnumerator(float timer) {
  co_await Seconds(timer);
  OnInit.Invoke();
}

Routine Activity::OnComlpleteIEnumerator(float delay) {
  co_await Seconds(delay);
  ActivityComplete();
}

void Activity::Describe(TypeBuilder<Activity>& t) {
  t.Field("OnInitDelayTimer", &Activity::OnInitDelayTimer)  // s, default 0: switch-on to OnInit
      .Field("OnInit", &Activity::OnInit)                   // calls when the level starts
      .Field("OnComplete", &Activity::OnComplete)           // calls after the reward is paid
      .Field("OnFailed", &Activity::OnFailed)               // calls when the level fails
      .Op("OnActivityInit", &Activity::OnActivityInit)
      .Op("ActivityComplete", static_cast<void (Activity::*)()>(&Activity::ActivityComplete))
      .Op("ActivityComplete", static_cast<void (Activity::*)(float)>(&Activity::ActivityComplete))
      .Op("ActivityFailed", &Activity::ActivityFailed);
}

}  // namespace cp
