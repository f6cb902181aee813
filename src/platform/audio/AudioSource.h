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
  float pitch = 1;  // 1 normal; 2 an octave higher and twice as fast; 0.5 an octave lower

  /// Sets the pitch, at once for what plays now (kept between 0.25 and 4).
  void SetPitch(float value);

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
