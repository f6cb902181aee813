#pragma once
// Where sound goes: the engine's one seam to a sound device. A new engine gets the silent backend
// (audio/SilentAudioBackend.h), which plays nothing but records what would be heard; the
// presentation layer swaps in the mixer backend.

#include "platform/core/Object.h"

namespace cp {

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Starts `clip` on the voice of `source` (replacing what it played).
  virtual void Play(ObjectHandle source, const AudioClip* clip, bool loop, float volume) = 0;
  virtual void Stop(ObjectHandle source) = 0;
  /// Plays `clip` once, alongside whatever the source plays.
  virtual void PlayOneShot(ObjectHandle source, const AudioClip* clip, float volume) = 0;
  virtual bool IsPlaying(ObjectHandle source) const = 0;
  /// Plays the voice of `source` faster and higher (pitch > 1) or slower and lower (< 1) from
  /// now on, and whatever it plays next at the same pitch.
  virtual void SetPitch(ObjectHandle source, float pitch) = 0;
  virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace cp
