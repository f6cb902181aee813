/*
 * Drives the main menu: the start step resets the time scale and sets up the music, and the button
 * handlers then either start a scene load or hand a link to the device. The scene loads all run as
 * a routine named "loadScene" and are given the same Loading object. No music state is kept here;
 * both audio methods pass the button on to AudioButtonControl.
 */
#include "menus/MenuManager.h"

#include <nlohmann/json.hpp>
#include <string>

#include "ads/AddsCalling.h"
#include "ads/Analytics.h"
#include "ads/GuardedCall.h"
#include "core/AudioButtonControl.h"
#include "core/SceneLoading.h"
#include "core/soundHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/device/Device.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/ui/Button.h"

namespace cp {

namespace {
// A link from settings/device.json; empty when the setting is missing or not text, which
// Device::OpenURL turns into "nothing opened" with a log line.
std::string LinkSetting(const char* key) {
  std::string error;
  const nlohmann::json* settings = Engine::Current().Assets().Settings("device", error);
  // The order of the tests matters: indexing a const json object with a missing key is undefined
  // behaviour, and get<std::string>() throws on a value that is not text.
  if (!settings || !settings->contains(key) || !(*settings)[key].is_string()) return "";
  return (*settings)[key].get<std::string>();
}
}  // namespace

void MenuManager::Start() {
  // Done first, so the menu runs at normal speed whatever scale was in force before it.
  Time::SetTimeScale(1);
  SoundStartCheck();
  soundHandler::instSound->MainMenuSoundPlay();
  GuardedCall(this, "MainMenu event", [] { Analytics::instance->Quenta("MainMenu"); });
}

void MenuManager::Play() {
  // The saved level index is used as it is; the level manager bounds it when the level starts.
  StartRoutine("loadScene", SceneLoading::Run(Loading, SceneLoading::kGamePlay));
  // Requested only after the load routine has been started, so starting the load does not wait for
  // the advert call.
  GuardedCall(this, "MainMenu advert", [] { AddsCalling::Show_Ads(); });
}

void MenuManager::LevelSelection() {
  StartRoutine("loadScene", SceneLoading::Run(Loading, SceneLoading::kLevelSelection));
}

void MenuManager::CharacterSelection() {
  StartRoutine("loadScene", SceneLoading::Run(Loading, SceneLoading::kCharacterSelection));
}

void MenuManager::MoreGames() { Device::OpenURL(LinkSetting(kMoreGamesKey)); }

void MenuManager::RateUs() { Device::OpenURL(Device::StorePageURL()); }

void MenuManager::PrivacyPolicy() { Device::OpenURL(LinkSetting(kPrivacyPolicyKey)); }

void MenuManager::SoundStartCheck() { AudioButtonControl::SoundStartCheck(AudioButton); }

void MenuManager::AudioButtonFunction() { AudioButtonControl::AudioButtonFunction(AudioButton); }

void MenuManager::Validate(const MenuManager&, ValidationReport& report) {
  // Only the music player is checked, which is why the menu parameter has no name.
  AudioButtonControl::ValidateMusicPlayer(report);
}

void MenuManager::Describe(TypeBuilder<MenuManager>& t) {
  // Fields and operations are registered under these strings, so renaming a C++ member does not
  // change the name it is looked up by.
  t.Field("Loading", &MenuManager::Loading)             // shown while the next scene loads
      .Field("AudioButton", &MenuManager::AudioButton)  // music on/off
      .Op("Play", &MenuManager::Play)
      .Op("LevelSelection", &MenuManager::LevelSelection)
      .Op("CharacterSelection", &MenuManager::CharacterSelection)
      .Op("MoreGames", &MenuManager::MoreGames)
      .Op("RateUs", &MenuManager::RateUs)
      .Op("PrivacyPolicy", &MenuManager::PrivacyPolicy)
      .Op("SoundStartCheck", &MenuManager::SoundStartCheck)
      .Op("AudioButtonFunction", &MenuManager::AudioButtonFunction);
}

}  // namespace cp
