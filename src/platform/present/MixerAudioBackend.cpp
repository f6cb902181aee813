#include "platform/present/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/storage/Asset.h"

namespace cp {
namespace {
constexpr int kChannels = 32;
int MixVolume(float v) {
  return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::filesystem::path assetsRoot,
                                                           std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(std::move(assetsRoot)));
  backend->owners_.resize(kChannels);
  return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::Chunk(const AudioClip* clip) {
  if (!clip) return nullptr;
  if (auto it = chunks_.find(clip->path); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV((root_ / clip->path).string().c_str());
  if (!chunk)
    Debug::Log("Audio: sound \"" + clip->path + "\" cannot be decoded (" + Mix_GetError() + ")");
  return chunks_[clip->path] = chunk;
}

void MixerAudioBackend::Play(ObjectHandle source, const AudioClip* clip, bool loop, float volume) {
  Stop(source);
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return;
  Mix_Volume(channel, MixVolume(volume));
  owners_[static_cast<size_t>(channel)] = source;
}

void MixerAudioBackend::Stop(ObjectHandle source) {
  for (int c = 0; c < kChannels; ++c)
    if (owners_[static_cast<size_t>(c)] == source && source.index != 0) {
      Mix_HaltChannel(c);
      owners_[static_cast<size_t>(c)] = {};
    }
}

void MixerAudioBackend::PlayOneShot(ObjectHandle, const AudioClip* clip, float volume) {
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  const int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0 || channel >= kChannels) return;
  Mix_Volume(channel, MixVolume(volume));
  // A one-shot belongs to no source: stopping the source does not cut it off.
  owners_[static_cast<size_t>(channel)] = {};
}

bool MixerAudioBackend::IsPlaying(ObjectHandle source) const {
  for (int c = 0; c < kChannels; ++c)
    if (owners_[static_cast<size_t>(c)] == source && source.index != 0 && Mix_Playing(c))
      return true;
  return false;
}

void MixerAudioBackend::SetMasterVolume(float volume) { Mix_MasterVolume(MixVolume(volume)); }

int MixerAudioBackend::PlayingChannels() const { return Mix_Playing(-1); }

void MixerAudioBackend::SetPaused(bool paused) {
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace cp
