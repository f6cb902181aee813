/*
 * Forwards a component's sound requests to the engine's audio backend under the component's own
 * handle, which is how the backend tells voices apart. Nothing about playback is kept here:
 * isPlaying() asks the backend each time. The listener's volume goes through the engine instead
 * and belongs to no source.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/core/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace cp {
namespace {
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4;
void SetPitchOf(AudioSource& source, float pitch) { source.SetPitch(pitch); }
}  // namespace

// The field can be filled without passing through SetPitch, so it is clamped again here: a stored
// 10 plays at 4. The pitch goes first so that the voice starts with it.
void AudioSource::Play() {
  AudioBackend& audio = Engine::Current().Audio();
  audio.SetPitch(Handle(), std::clamp(pitch, kMinPitch, kMaxPitch));
  audio.Play(Handle(), clip.get(), loop, volume);
}

void AudioSource::SetPitch(float value) {
  pitch = std::clamp(value, kMinPitch, kMaxPitch);
  Engine::Current().Audio().SetPitch(Handle(), pitch);
}

void AudioSource::Stop() { Engine::Current().Audio().Stop(Handle()); }

void AudioSource::PlayOneShot(const AudioClip* oneShot) {
  if (oneShot) Engine::Current().Audio().PlayOneShot(Handle(), oneShot, volume);
}

bool AudioSource::isPlaying() const { return Engine::Current().Audio().IsPlaying(Handle()); }

// Runs on every enable, so switching the component off and on restarts the clip from its
// beginning.
void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  if (isPlaying()) Stop();
}

float AudioListener::volume() { return Engine::Current().MasterVolume(); }

void AudioListener::SetVolume(float v) {
  Engine::Current().SetMasterVolume(std::clamp(v, 0.0f, 1.0f));
}

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)                   // sound played by Play()
      .Field("playOnAwake", &AudioSource::playOnAwake)  // starts when enabled
      .Field("loop", &AudioSource::loop)                // repeats until stopped
      .Field("volume", &AudioSource::volume)            // 0..1, default 1
      .Field("pitch", &AudioSource::pitch)              // 1 normal, 0.25..4: speed and pitch
      .Setter("pitch", &SetPitchOf)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop);
}

}  // namespace cp
