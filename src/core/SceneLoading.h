#pragma once
// The loading routine every scene change goes through: show the owner's loading panel, wait 3 s
// of scaled game time, then load the next scene asynchronously and wait for it. Each owner starts
// it on itself with its own panel:
//   StartRoutine("loadScene", SceneLoading::Run(loading, SceneLoading::kGamePlay));
// The old scene (and with it the owner and the routine) is destroyed when the new one starts.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace cp {

class SceneLoading {
 public:
  static constexpr const char* kMainMenu = "MainMenu";
  static constexpr const char* kTutorialMainMenu = "TutorialMainMenu";
  static constexpr const char* kLevelSelection = "LevelSelection";
  static constexpr const char* kCharacterSelection = "CharacterSelection";
  static constexpr const char* kGamePlay = "GamePlay";
  static constexpr float kWaitSeconds = 3.0f;

  /// The routine: activates `panel` (none: skipped), waits kWaitSeconds, starts loading `scene`
  /// and yields once per frame until the load is done.
  static Routine Run(Ref<GameObject> panel, std::string scene);
};

}  // namespace cp
