#include "core/AudioButtonControl.h"

#include "core/PlayerPrefsManager.h"
#include "core/soundHandler.h"
#include "platform/ui/Button.h"

namespace cp {

void AudioButtonControl::SoundStartCheck(const Ref<Button>& AudioButton) {
  const int pref = PlayerPrefsManager::SoundPref();
  if (pref != 0 && pref != 1) return;
  Image* image = AudioButton->image();
  Check(image != nullptr, "the audio button has no image");
  const soundHandler& music = *soundHandler::instSound;
  image->sprite = pref == 0 ? music.On : music.Off;
}

void AudioButtonControl::AudioButtonFunction(const Ref<Button>& AudioButton) {
  soundHandler::instSound->playStop();
  SoundStartCheck(AudioButton);
}

}  // namespace cp
