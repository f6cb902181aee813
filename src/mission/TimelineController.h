#pragma once
// Starts a cutscene from scene wiring: one of the cutscene player's timelines by id, or its own
// timeline on a director of the caller's choice, with its own skip button.
#include "mission/Cutscene.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/storage/Asset.h"

namespace cp {

class Button;
class PlayableDirector;
class TimelineAsset;

class TimelineController final : public Component {
 public:
  // The member shares its name with the enumeration, so the type is written cp::Cutscene here.
  cp::Cutscene Cutscene = cp::Cutscene::Level1StartingTimeLine;
  AssetRef<TimelineAsset> OverideThisTimeline;
  Ref<Button> SkipButton;

  /// Plays this controller's cutscene on the cutscene player.
  void Play();
  /// Plays it after `Time` seconds of scaled time (routine "PlayTimeLine"; abandoned when this
  /// object is deactivated first).
  void Play(float Time);
  /// Plays OverideThisTimeline on `director`, remembers the director and wires SkipButton to
  /// this controller's SkipCutscene (no button: logs "NoSkipButtton").
  void PlayThisTimeline(PlayableDirector* director);
  /// Jumps the remembered director to 0.2 s (single precision) before its end (none: logged).
  void SkipCutscene();

  static void Describe(TypeBuilder<TimelineController>& t);

 private:
  Routine PlayTimeLine(float t);

  Ref<PlayableDirector> playableDirector;
};

}  // namespace cp
