#pragma once
// Sound through SDL2_mixer: each audio source plays its clip on a mixer channel of its own (the
// music player's looping clip is the music), one-shot sounds take any free channel, and the
// master volume scales everything. Clips are decoded once and kept.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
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
  /// Mixer channels playing now (tests use it to see that sound is really mixed).
  int PlayingChannels() const;
  /// Holds every channel (the app went to the background) or lets them go on.
  void SetPaused(bool paused);

 private:
  explicit MixerAudioBackend(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {}
  Mix_Chunk* Chunk(const AudioClip* clip);
  std::filesystem::path root_;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::vector<ObjectHandle> owners_;  // per channel: the source whose clip it plays
};

}  // namespace cp
