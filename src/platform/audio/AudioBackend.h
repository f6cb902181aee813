#pragma once
// Where sound goes. The engine starts with the silent backend, which plays nothing but records
// what would be heard (tests read it); the presentation layer swaps in the mixer backend.
#include <string>
#include <vector>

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
  virtual void SetMasterVolume(float volume) = 0;
};

/// Plays nothing; keeps a record of every request, in order.
class SilentAudioBackend final : public AudioBackend {
 public:
  struct Event {
    std::string what;  // "play", "stop", "oneshot", "volume"
    std::string clip;  // the clip's asset path
    ObjectHandle source;
    bool loop = false;
    float volume = 1;
  };
  void Play(ObjectHandle source, const AudioClip* clip, bool loop, float volume) override;
  void Stop(ObjectHandle source) override;
  void PlayOneShot(ObjectHandle source, const AudioClip* clip, float volume) override;
  bool IsPlaying(ObjectHandle source) const override;
  void SetMasterVolume(float volume) override;
  const std::vector<Event>& Events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  struct Voice {
    ObjectHandle source;
    double startedAt = 0;  // unscaled seconds
    double length = 0;     // 0: until stopped
  };
  std::vector<Event> events_;
  std::vector<Voice> voices_;
};

}  // namespace cp
