#pragma once
// A sound emitter on a scene object: a clip it plays (looping or not) and one-shot sounds.
#include "platform/core/Component.h"
#include "platform/storage/Asset.h"

namespace cp {

class AudioSource final : public Component {
 public:
  AssetRef<AudioClip> clip;
  bool playOnAwake = false;
  bool loop = false;
  float volume = 1;

  /// Plays `clip` from the beginning (restarting it if it was playing).
  void Play();
  void Stop();
  /// Plays `oneShot` once without touching the current clip.
  void PlayOneShot(const AudioClip* oneShot);
  bool isPlaying() const;
  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<AudioSource>& t);
};

/// The master volume (0..1) of everything that plays; global, it survives scene loads.
class AudioListener {
 public:
  static float volume();
  static void SetVolume(float v);
};

}  // namespace cp
