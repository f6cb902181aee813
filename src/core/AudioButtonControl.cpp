#include "core/AudioButtonControl.h"

#include "core/PlayerPrefsManager.h"
#include "core/soundHandler.h"
#include "platform/core/ValidationReport.h"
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

// The owners show the switch on their first frame through the music player registered at
// creation: it comes with the scene, or from an earlier one that kept it.
void AudioButtonControl::ValidateMusicPlayer(ValidationReport& report) {
  if (!report.Holds<soundHandler>())
    report.Breach("AudioButton",
                  "no soundHandler (the music player) in the scene or kept from an earlier one");
}

}  // namespace cp
