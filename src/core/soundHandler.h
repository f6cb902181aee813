#pragma once
// The music player: one per run. The first one created registers itself and survives scene
// loads; later copies in other scenes remove themselves. Each scene selects its clip and
// re-applies the saved music switch ("soundpref": 0 on, 1 off).
#include "platform/core/Component.h"
#include "platform/storage/Asset.h"

namespace cp {

class AudioSource;

class soundHandler final : public Component {
 public:
  /// The registered music player (reads null until one exists).
  static Ref<soundHandler> instSound;

  AssetRef<Sprite> On;
  AssetRef<Sprite> Off;
  Ref<AudioSource> bgAudio;
  AssetRef<AudioClip> MainMenuSound;
  AssetRef<AudioClip> LevelSelectionSound;
  AssetRef<AudioClip> GamePlaySound;
  AssetRef<AudioClip> GamePlayTensionSound;  // gameplay music while the game is tense

  void Awake() override;

  /// Makes the menu music the clip, then applies the switch.
  void MainMenuSoundPlay();
  /// Makes the menu music the clip (the splash shares it), then applies the switch.
  void SplashSoundPlay();
  void LevelSelectionSoundPlay();
  void GamePlaySoundPlay();
  /// Makes the tense gameplay music the clip, then applies the switch.
  void GamePlayTensionSoundPlay();
  /// Applies the switch: 0 plays the music from the beginning, 1 stops it, other values leave it.
  void SoundCheck();
  void playAudio();
  void stopAudio();
  /// Toggles the music: off (1) turns it on and stores 0; anything else stops it and stores 1.
  void playStop();

  static void Describe(TypeBuilder<soundHandler>& t);

 private:
  void SelectClip(const AssetRef<AudioClip>& clip);
};

}  // namespace cp
