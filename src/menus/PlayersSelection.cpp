/*
 * Handles the buttons of the character-selection scene: a choice is written to the preferences and
 * the next scene is loaded, while the back button loads the main menu without writing anything.
 * The audio methods only forward the button to AudioButtonControl.
 */
#include "menus/PlayersSelection.h"

#include "core/AudioButtonControl.h"
#include "core/PlayerPrefsManager.h"
#include "core/SceneLoading.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/ui/Button.h"

namespace cp {

void PlayersSelection::Start() { SoundStartCheck(); }

void PlayersSelection::PLay(int CharcaterPref) {
  // Stored before the load starts, so whatever reads the current character in the next scene finds
  // the new choice.
  PlayerPrefsManager::CharacterPref(CharcaterPref);
  StartRoutine("loadScene", SceneLoading::Run(Loading, SceneLoading::kLevelSelection));
}

void PlayersSelection::BackFun() {
  StartRoutine("loadScene", SceneLoading::Run(Loading, SceneLoading::kMainMenu));
}

void PlayersSelection::SoundStartCheck() { AudioButtonControl::SoundStartCheck(AudioButton); }

void PlayersSelection::AudioButtonFunction() {
  AudioButtonControl::AudioButtonFunction(AudioButton);
}

void PlayersSelection::Validate(const PlayersSelection&, ValidationReport& report) {
  AudioButtonControl::ValidateMusicPlayer(report);
}

void PlayersSelection::Describe(TypeBuilder<PlayersSelection>& t) {
  // PLay is registered with Op<int> because it takes the character number as its argument.
  t.Field("AudioButton", &PlayersSelection::AudioButton)  // music on/off
      .Field("Loading", &PlayersSelection::Loading)       // shown while the next scene loads
      .Op<int>("PLay", &PlayersSelection::PLay)
      .Op("BackFun", &PlayersSelection::BackFun)
      .Op("SoundStartCheck", &PlayersSelection::SoundStartCheck)
      .Op("AudioButtonFunction", &PlayersSelection::AudioButtonFunction);
}

}  // namespace cp
