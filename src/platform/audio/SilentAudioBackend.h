#pragma once
// The sound backend of headless runs and tests: it plays nothing but keeps a record of every
// request, and knows which voices would still be sounding (by their clips' lengths).
#include <string>
#include <utility>
#include <vector>

#include "platform/core/AudioBackend.h"

namespace cp {

/// Plays nothing; keeps a record of every request, in order.
class SilentAudioBackend final : public AudioBackend {
 public:
  struct Event {
    std::string what;  // "play", "stop", "oneshot", "volume", "pitch"
    std::string clip;  // the clip's asset path
    ObjectHandle source;
    bool loop = false;
    float volume = 1;
    float pitch = 1;  // the source's pitch when the request was made
  };
  void Play(ObjectHandle source, const AudioClip* clip, bool loop, float volume) override;
  void Stop(ObjectHandle source) override;
  void PlayOneShot(ObjectHandle source, const AudioClip* clip, float volume) override;
  bool IsPlaying(ObjectHandle source) const override;
  void SetMasterVolume(float volume) override;
  void SetPitch(ObjectHandle source, float pitch) override;
  /// The pitch `source` plays at (1 unless set).
  float PitchOf(ObjectHandle source) const;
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
  std::vector<std::pair<ObjectHandle, float>> pitches_;
};

}  // namespace cp
