/*
 * Switches the shared music player between its tense and calm gameplay tracks, judging the current
 * mood by the clip set on its source rather than by a flag of its own.
 */
#include "core/MusicMood.h"

#include "core/soundHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"

namespace cp {
namespace {

// The music player and its source, or null (logged) when there is none to ask.
soundHandler* Player() {
  soundHandler* player = soundHandler::instSound.Get();
  // Tense and Calm read bgAudio->clip unchecked, so a player without a source counts as none.
  if (!player || !player->bgAudio) {
    Debug::Log("MusicMood: no music player to change the music");
    return nullptr;
  }
  return player;
}

}  // namespace

void MusicMood::Tense() {
  soundHandler* player = Player();
  if (!player || !player->GamePlayTensionSound) return;
  if (player->bgAudio->clip == player->GamePlayTensionSound) return;
  player->GamePlayTensionSoundPlay();
}

void MusicMood::Calm() {
  soundHandler* player = Player();
  // Without the clip check, a missing tension clip would equal an empty source's clip below and
  // request the calm track.
  if (!player || !player->GamePlayTensionSound) return;
  if (!(player->bgAudio->clip == player->GamePlayTensionSound)) return;
  player->GamePlaySoundPlay();
}

void MusicMood::OnEnable() {
  if (tenseWhileActive) Tense();
}

void MusicMood::OnDisable() {
  // The flag is read afresh here, so clearing it while active skips the return to calm.
  if (tenseWhileActive) Calm();
}

void MusicMood::Validate(const MusicMood&, ValidationReport& report) {
  if (!report.Holds<soundHandler>())
    report.Breach("",
                  "no soundHandler (the music player) in the scene or kept from an earlier one");
}

void MusicMood::Describe(TypeBuilder<MusicMood>& t) {
  t.Field("tenseWhileActive", &MusicMood::tenseWhileActive)  // tense music while active
      .Op("Tense", &MusicMood::Tense)
      .Op("Calm", &MusicMood::Calm);
}

}  // namespace cp
