#pragma once
// The cutscene player of the gameplay scene: owns the scene's cutscene director and the game's
// timelines (indexed by Cutscene), switches the scene between play mode and cutscene mode, and
// lets the player skip. The first live one registers itself at creation; the level manager
// hands it the chosen player model during its own creation, so this class is created early.
#include <vector>

#include "mission/Cutscene.h"
#include "platform/core/Component.h"
#include "platform/storage/Asset.h"

namespace cp {

class Button;
class Camera;
class CanvasGroup;
class PlayableDirector;
class TimelineAsset;

class TimelineManager final : public Component {
 public:
  /// The registered cutscene player (reads null until one exists, and once it is destroyed).
  static Ref<TimelineManager> Instance() { return instance_; }

  Ref<Camera> CutsceneCamera;
  std::vector<Ref<CanvasGroup>> Fade;
  Ref<Button> SkipButton;
  Ref<PlayableDirector> playableDirector;
  std::vector<AssetRef<TimelineAsset>> Custscens;
  std::vector<Ref<GameObject>> CutscenesShowObject;
  std::vector<Ref<GameObject>> CutscenesHideObjects;
  /// The player's character model; written by the level manager at its creation.
  Ref<GameObject> Player;

  void Awake() override;
  void OnDestroy() override;

  /// Puts the scene in play mode (the gameplay scene's start); the same as isTimeLine(false).
  void Init();
  /// Cutscene mode (true) or play mode (false): player, cutscene camera, UI groups, object lists.
  void isTimeLine(bool status);
  /// Plays the timeline of `CurrentCutscene` (values past the list play its last timeline) and
  /// wires the skip button to SkipCutscene. Does not change mode.
  void PlayFromTimelines(cp::Cutscene CurrentCutscene);
  /// The same with the cutscene's value as a plain number (negative or empty list: logged only).
  void PlayFromTimelines(int index);
  /// Jumps the running timeline to 0.1 s (single precision) before its end; it plays on from there.
  void SkipCutscene();

  /// A timeline per cutscene id; the player set, or a level manager in the scene to set it; a
  /// first UI group for the level manager to hide.
  static void Validate(const TimelineManager& manager, ValidationReport& report);
  static void Describe(TypeBuilder<TimelineManager>& t);

 private:
  static Ref<TimelineManager> instance_;
};

}  // namespace cp
