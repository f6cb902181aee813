#pragma once
// Sound through SDL2_mixer: each audio source plays its clip on a mixer channel of its own (the
// music player's looping clip is the music), one-shot sounds take any free channel, and the
// master volume scales everything. Clips are decoded once and kept.
//
// Pitch: SDL2_mixer cannot resample a playing channel, so a source's pitch picks the nearest of
// a ladder of copies of its clip resampled in steps of a sixth of an octave (two semitones,
// from two octaves down to two up), made on first use and kept. A looping sound (an engine)
// moving to another rung goes on with the new copy from the start of the loop; a sound that
// plays once keeps its rung to the end.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/AudioBackend.h"

struct Mix_Chunk;

namespace cp {

class MixerAudioBackend final : public AudioBackend {
 public:
  /// Opens the sound device; nullptr with `error` set when there is none.
  static std::unique_ptr<MixerAudioBackend> Open(std::filesystem::path assetsRoot,
                                                 std::string& error);
  ~MixerAudioBackend() override;

  void Play(ObjectHandle source, const AudioClip* clip, bool loop, float volume) override;
  void Stop(ObjectHandle source) override;
  void PlayOneShot(ObjectHandle source, const AudioClip* clip, float volume) override;
  bool IsPlaying(ObjectHandle source) const override;
  void SetMasterVolume(float volume) override;
  void SetPitch(ObjectHandle source, float pitch) override;
  /// The rung of the pitch ladder nearest to `pitch`: 0 normal, +6 an octave up, -6 down.
  static int PitchStep(float pitch);
  /// Decodes the sound file `path` (under the assets root) in full, as playing it would; false
  /// with `error` when it cannot be decoded. Nothing is kept or played.
  bool Decodes(const std::string& path, std::string& error) const;
  /// Mixer channels playing now (tests use it to see that sound is really mixed).
  int PlayingChannels() const;
  /// Holds every channel (the app went to the background) or lets them go on.
  void SetPaused(bool paused);
  /// The device's own clock: seconds of sound the mixer has mixed for it since it opened
  /// (advanced by the audio thread as the device takes the sound).
  double MixedSeconds() const;

 private:
  explicit MixerAudioBackend(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {}
  Mix_Chunk* Chunk(const AudioClip* clip, int step = 0);
  int ChannelOf(ObjectHandle source) const;
  struct Resampled {
    std::vector<unsigned char> samples;
    Mix_Chunk* chunk = nullptr;
  };
  struct ChannelState {
    ObjectHandle owner;  // the source whose clip it plays
    const AudioClip* clip = nullptr;
    bool loop = false;
    int step = 0;
  };
  std::filesystem::path root_;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::pair<std::string, int>, Resampled> pitched_;
  std::vector<ObjectHandle> owners_;  // per channel: the source whose clip it plays
  std::vector<ChannelState> channels_;
  std::vector<std::pair<ObjectHandle, int>> steps_;  // per source: its pitch rung
  std::atomic<uint64_t> mixedBytes_{0};              // counted on the audio thread
  int bytesPerSecond_ = 0;
};

}  // namespace cp
