/*
 * Offers two separate ways to start a cutscene. Play leaves everything to the TimelineManager,
 * including its skip button, while PlayThisTimeline drives a given director and remembers it for
 * SkipCutscene here.
 */
#include "mission/TimelineController.h"

#include "mission/TimelineManager.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/animation/TimelineAsset.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace cp {

// A TimelineManager must already be registered.
void TimelineController::Play() { TimelineManager::Instance()->PlayFromTimelines(Cutscene); }

void TimelineController::Play(float Time) { StartRoutine("PlayTimeLine", PlayTimeLine(Time)); }

void TimelineController::PlayThisTimeline(PlayableDirector* director) {
  Check(director != nullptr, "PlayThisTimeline needs a director");
  director->Play(OverideThisTimeline.asset);
  // Stored before the button check, so SkipCutscene works even without a button.
  playableDirector = director;
  if (!SkipButton) {
    Debug::Log("NoSkipButtton");
    return;
  }
  // Clearing first keeps repeated plays from stacking handlers; it also drops any listener others
  // added to this button.
  SkipButton->onClick.RemoveAllListeners();
  Ref<TimelineController> self = this;
  SkipButton->onClick.AddListener([self] { self->SkipCutscene(); });
}

void TimelineController::SkipCutscene() {
  if (!playableDirector) {
    Debug::Log("TimelineController " + gameObject().Path() +
               ": SkipCutscene with no timeline played here; nothing to skip");
    return;
  }
  // The constant is single precision, the subtraction double: 0.20000000298023224 s.
  playableDirector->SetTime(playableDirector->duration() - static_cast<double>(0.2f));
}

Routine TimelineController::PlayTimeLine(float t) {
  co_await Seconds(t);
  // Cutscene is read after the wait, so a change made meanwhile counts.
  Play();
}

// Play is overloaded, so each cast selects which version is registered.
void TimelineController::Describe(TypeBuilder<TimelineController>& t) {
  t.Field("Cutscene", &TimelineController::Cutscene)  // cutscene id (name or value)
      .Field("OverideThisTimeline", &TimelineController::OverideThisTimeline)  // timeline asset
      .Field("SkipButton", &TimelineController::SkipButton)  // button for PlayThisTimeline
      .Op("Play", static_cast<void (TimelineController::*)()>(&TimelineController::Play))
      .Op("Play", static_cast<void (TimelineController::*)(float)>(&TimelineController::Play))
      .Op("PlayThisTimeline", &TimelineController::PlayThisTimeline)
      .Op("SkipCutscene", &TimelineController::SkipCutscene);
}

}  // namespace cp
