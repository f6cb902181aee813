/*
 * Plays the background music through one AudioSource, bgAudio, and keeps it in step with the saved
 * sound switch. The scene-specific methods set the clip and then call SoundCheck, which starts or
 * stops the source. The instance shared through instSound outlives scene loads, so the switch is
 * read afresh at each check.
 */
#include "core/soundHandler.h"

#include "core/CreationOrder.h"
#include "core/PlayerPrefsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

Ref<soundHandler> soundHandler::instSound;

void soundHandler::Awake() {
  // A copy destroys its whole game object, not just this component, and returns before it can
  // replace the registered player.
  if (instSound) {
    Destroy(&gameObject());
    return;
  }
  instSound = this;
  DontDestroyOnLoad(gameObject());
}

// Only changes the clip; callers follow it with SoundCheck, so that playback starts with the new
// clip already in place.
void soundHandler::SelectClip(const AssetRef<AudioClip>& clip) { bgAudio->clip = clip; }

void soundHandler::MainMenuSoundPlay() {
  SelectClip(MainMenuSound);
  SoundCheck();
}

void soundHandler::SplashSoundPlay() {
  SelectClip(MainMenuSound);
  SoundCheck();
}

void soundHandler::LevelSelectionSoundPlay() {
  SelectClip(LevelSelectionSound);
  SoundCheck();
}

void soundHandler::GamePlaySoundPlay() {
  SelectClip(GamePlaySound);
  SoundCheck();
}

void soundHandler::GamePlayTensionSoundPlay() {
  SelectClip(GamePlayTensionSound);
  SoundCheck();
}

void soundHandler::SoundCheck() {
  const int pref = PlayerPrefsManager::SoundPref();
  if (pref == 0)
    bgAudio->Play();
  else if (pref == 1)
    bgAudio->Stop();
}

// Neither this nor stopAudio touches the saved switch, so the next SoundCheck goes by the stored
// value again.
void soundHandler::playAudio() { bgAudio->Play(); }

void soundHandler::stopAudio() { bgAudio->Stop(); }

// Tests for 1 alone, so a stored 2 takes the else branch: the music stops and 1 is stored, and the
// following call turns it on.
void soundHandler::playStop() {
  if (PlayerPrefsManager::SoundPref() == 1) {
    bgAudio->Play();
    PlayerPrefsManager::SoundPref(0);
  } else {
    bgAudio->Stop();
    PlayerPrefsManager::SoundPref(1);
  }
}

void soundHandler::Describe(TypeBuilder<soundHandler>& t) {
  t.CreationOrder(kEarlyCreation)
      .Field("On", &soundHandler::On)            // audio-button sprite while the music is on
      .Field("Off", &soundHandler::Off)          // audio-button sprite while the music is off
      .Field("bgAudio", &soundHandler::bgAudio)  // the source that plays the music
      .Field("MainMenuSound", &soundHandler::MainMenuSound)  // menu and splash music
      .Field("LevelSelectionSound", &soundHandler::LevelSelectionSound)
      .Field("GamePlaySound", &soundHandler::GamePlaySound)
      .Field("GamePlayTensionSound", &soundHandler::GamePlayTensionSound)  // bomb, arrests
      .Op("MainMenuSoundPlay", &soundHandler::MainMenuSoundPlay)
      .Op("SplashSoundPlay", &soundHandler::SplashSoundPlay)
      .Op("LevelSelectionSoundPlay", &soundHandler::LevelSelectionSoundPlay)
      .Op("GamePlaySoundPlay", &soundHandler::GamePlaySoundPlay)
      .Op("GamePlayTensionSoundPlay", &soundHandler::GamePlayTensionSoundPlay)
      .Op("SoundCheck", &soundHandler::SoundCheck)
      .Op("playAudio", &soundHandler::playAudio)
      .Op("stopAudio", &soundHandler::stopAudio)
      .Op("playStop", &soundHandler::playStop);
}

}  // namespace cp
