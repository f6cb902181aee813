/*
 * Simulates voices by bookkeeping alone: requests are appended to a log, while a separate list
 * holds at most one voice per source with its start time and length. Clearing the log leaves
 * voices and pitches as they were.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/storage/Asset.h"

namespace cp {

void SilentAudioBackend::Play(ObjectHandle source, const AudioClip* clip, bool loop, float volume) {
  events_.push_back({"play", clip ? clip->path : "", source, loop, volume, PitchOf(source)});
  // The old voice goes before the null check, so playing a null clip silences the source.
  std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
  if (!clip) return;
  double length = loop || clip->duration <= 0 ? 0 : clip->duration;
  voices_.push_back({source, Engine::Current().Clock().realTime, length});
}

void SilentAudioBackend::Stop(ObjectHandle source) {
  events_.push_back({"stop", "", source, false, 1});
  std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
}

void SilentAudioBackend::PlayOneShot(ObjectHandle source, const AudioClip* clip, float volume) {
  events_.push_back({"oneshot", clip ? clip->path : "", source, false, volume});
}

bool SilentAudioBackend::IsPlaying(ObjectHandle source) const {
  const double now = Engine::Current().Clock().realTime;
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) {
    // A 2 s clip started at 10 counts as playing at 11.9 but not at 12; its entry stays listed
    // until the source's next Play or Stop.
    return v.source == source && (v.length == 0 || now - v.startedAt < v.length);
  });
}

void SilentAudioBackend::SetMasterVolume(float volume) {
  events_.push_back({"volume", "", {}, false, volume});
}

void SilentAudioBackend::SetPitch(ObjectHandle source, float pitch) {
  // An unchanged pitch logs nothing, so a source played at the default 1 adds no pitch event.
  if (PitchOf(source) == pitch) return;
  std::erase_if(pitches_, [&](const auto& p) { return p.first == source; });
  pitches_.emplace_back(source, pitch);
  events_.push_back({"pitch", "", source, false, 1, pitch});
}

float SilentAudioBackend::PitchOf(ObjectHandle source) const {
  for (const auto& [s, pitch] : pitches_)
    if (s == source) return pitch;
  return 1;
}

}  // namespace cp
