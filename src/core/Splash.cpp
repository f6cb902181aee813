/*
 * Leaves the opening scene through SceneLoading::Run, passing no panel, so the wait before loading
 * switches nothing on.
 */
#include "core/Splash.h"

#include "core/PlayerPrefsManager.h"
#include "core/SceneLoading.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void Splash::Start() {
  StartRoutine("loadScene", SceneLoading::Run(nullptr, SceneLoading::kMainMenu));
}

// The flag is read once, when called; a change during the routine's wait does not alter the chosen
// scene.
void Splash::LoadingMainMenuScene() {
  const int tutorial = PlayerPrefsManager::TutorialHelp();
  if (tutorial == 0)
    StartRoutine("loadScene", SceneLoading::Run(nullptr, SceneLoading::kTutorialMainMenu));
  else if (tutorial == 1)
    StartRoutine("loadScene", SceneLoading::Run(nullptr, SceneLoading::kMainMenu));
}

void Splash::Describe(TypeBuilder<Splash>& t) {
  t.Op("LoadingMainMenuScene", &Splash::LoadingMainMenuScene);
}

}  // namespace cp
