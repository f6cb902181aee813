/*
 * Plays clips on a fixed set of SDL_mixer channels and remembers which source owns each one. Play,
 * Stop, SetPitch and IsPlaying find a source's channel through owners_, while channels_ keeps what
 * is needed to swap a loop's pitch. Chunk supplies decoded samples, cached by path, and resampled
 * copies cached by path and pitch step. The audio thread only adds to mixedBytes_, from which
 * MixedSeconds derives a clock. Open sets up the device before any other call, and the destructor
 * undoes it in reverse.
 */
#include "platform/present/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/storage/Asset.h"

namespace cp {
namespace {
constexpr int kChannels = 32;
constexpr int kStepsPerOctave = 6;
// Twelve steps is two octaves, so rates run from 0.25 to 4.
constexpr int kMaxStep = 2 * kStepsPerOctave;

// `chunk` played `rate` times as fast: every output frame reads the source at rate × its index,
// between two frames by linear interpolation. Only 16-bit samples are resampled.
std::vector<unsigned char> Resample(const Mix_Chunk& chunk, double rate) {
  int frequency = 0;
  int channels = 0;
  Uint16 format = 0;
  // The mixer converts clips to the device's format when loading, so the device's format also
  // describes the chunk's samples.
  Mix_QuerySpec(&frequency, &format, &channels);
  if ((format != AUDIO_S16SYS) || channels <= 0 || rate <= 0) return {};
  const auto* in = reinterpret_cast<const Sint16*>(chunk.abuf);
  const size_t frames = chunk.alen / (sizeof(Sint16) * static_cast<size_t>(channels));
  // Interpolation needs two frames, and frames - 2 below would wrap around for fewer.
  if (frames < 2) return {};
  // Five frames at rate 2 give 4 / 2 + 1 = 3 output frames, reading source frames 0, 2 and 4.
  const auto outFrames = static_cast<size_t>(static_cast<double>(frames - 1) / rate) + 1;
  std::vector<unsigned char> bytes(outFrames * static_cast<size_t>(channels) * sizeof(Sint16));
  auto* out = reinterpret_cast<Sint16*>(bytes.data());
  const auto ch = static_cast<size_t>(channels);
  for (size_t f = 0; f < outFrames; ++f) {
    const double at = static_cast<double>(f) * rate;
    // The last read can land exactly on the final frame. Holding i at frames - 2 keeps i + 1
    // inside the source, and t becomes 1: for position 4 of five frames, i is 3 and t is 1.
    const auto i = std::min(static_cast<size_t>(at), frames - 2);
    const double t = std::min(at - static_cast<double>(i), 1.0);
    for (size_t c = 0; c < ch; ++c) {
      const double a = in[i * ch + c];
      const double b = in[(i + 1) * ch + c];
      out[f * ch + c] = static_cast<Sint16>(std::lround(a + (b - a) * t));
    }
  }
  return bytes;
}
int MixVolume(float v) {
  // Adding 0.5 rounds to the nearest step; volumes outside 0 to 1 are clamped first.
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
  // Both tables are indexed by mixer channel number, so their size must match the channels
  // allocated.
  backend->owners_.resize(kChannels);
  backend->channels_.resize(kChannels);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  // For 44100 Hz, two channels and 16 bits this is 44100 × 2 × 2 = 176400.
  backend->bytesPerSecond_ = frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  // Every buffer the mixer hands the device passes here, on the audio thread.
  Mix_SetPostMix(
      [](void* self, Uint8*, int bytes) {
        static_cast<MixerAudioBackend*>(self)->mixedBytes_ += static_cast<uint64_t>(bytes);
      },
      backend.get());
  return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
  // The hook holds a pointer to this object, so it is removed before anything is torn down.
  // Playback is then halted before the chunks it reads are freed.
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  // The copies' samples belong to us; freeing the chunk leaves them alone.
  for (auto& [key, copy] : pitched_)
    if (copy.chunk) Mix_FreeChunk(copy.chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Gives null when the clip is null or cannot be decoded. The result must not be freed by the
// caller, since the caches keep it.
Mix_Chunk* MixerAudioBackend::Chunk(const AudioClip* clip, int step) {
  if (!clip) return nullptr;
  if (step != 0) {
    Mix_Chunk* original = Chunk(clip, 0);
    if (!original) return nullptr;
    // The entry is made even when resampling fails, so each path and step is tried once. The chunk
    // points into the entry's samples, which must live as long as it does.
    auto [it, made] = pitched_.try_emplace({clip->path, step});
    if (made) {
      it->second.samples =
          Resample(*original, std::exp2(static_cast<double>(step) / kStepsPerOctave));
      if (!it->second.samples.empty())
        it->second.chunk = Mix_QuickLoad_RAW(it->second.samples.data(),
                                             static_cast<Uint32>(it->second.samples.size()));
    }
    // A format we cannot resample plays at its own pitch.
    return it->second.chunk ? it->second.chunk : original;
  }
  if (auto it = chunks_.find(clip->path); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV((root_ / clip->path).string().c_str());
  if (!chunk)
    Debug::Log("Audio: sound \"" + clip->path + "\" cannot be decoded (" + Mix_GetError() + ")");
  // A failed load is stored as null, so the sound is not decoded or logged again.
  return chunks_[clip->path] = chunk;
}

double MixerAudioBackend::MixedSeconds() const {
  return bytesPerSecond_ > 0 ? static_cast<double>(mixedBytes_.load()) / bytesPerSecond_ : 0;
}

// Loads and frees the sound without touching the cache or writing to the log.
bool MixerAudioBackend::Decodes(const std::string& path, std::string& error) const {
  Mix_Chunk* chunk = Mix_LoadWAV((root_ / path).string().c_str());
  if (!chunk) {
    error = Mix_GetError();
    return false;
  }
  Mix_FreeChunk(chunk);
  return true;
}

void MixerAudioBackend::Play(ObjectHandle source, const AudioClip* clip, bool loop, float volume) {
  // Stopping first keeps a source to one channel at a time, and happens even if the new clip
  // cannot be played.
  Stop(source);
  int step = 0;
  for (const auto& [s, rung] : steps_)
    if (s == source) step = rung;
  Mix_Chunk* chunk = Chunk(clip, step);
  if (!chunk) return;
  // Channel -1 asks for a free one; when all are busy the result is -1 and nothing plays.
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return;
  // A channel keeps the volume of its last sound, so it is set on each new play.
  Mix_Volume(channel, MixVolume(volume));
  owners_[static_cast<size_t>(channel)] = source;
  channels_[static_cast<size_t>(channel)] = {source, clip, loop, step};
}

int MixerAudioBackend::PitchStep(float pitch) {
  // Written this way round, the test also catches NaN, which like zero and negative pitches gives
  // normal speed.
  if (!(pitch > 0)) return 0;
  // Pitch 2 gives step 6; pitch 1.5 gives 3.51, rounded to 4; pitch 8 gives 18, clamped to 12.
  const long step = std::lround(std::log2(static_cast<double>(pitch)) * kStepsPerOctave);
  return static_cast<int>(
      std::clamp(step, -static_cast<long>(kMaxStep), static_cast<long>(kMaxStep)));
}

int MixerAudioBackend::ChannelOf(ObjectHandle source) const {
  // An owner stays recorded after its sound ends, so the mixer is asked as well. A handle with
  // index 0 matches no channel.
  for (int c = 0; c < kChannels; ++c)
    if (owners_[static_cast<size_t>(c)] == source && source.index != 0 && Mix_Playing(c)) return c;
  return -1;
}

void MixerAudioBackend::SetPitch(ObjectHandle source, float pitch) {
  const int step = PitchStep(pitch);
  // A source has at most one entry, and none at normal pitch. Play reads it, so a pitch set while
  // silent counts for the next sound.
  std::erase_if(steps_, [&](const auto& s) { return s.first == source; });
  if (step != 0) steps_.emplace_back(source, step);
  const int channel = ChannelOf(source);
  if (channel < 0) return;
  ChannelState& state = channels_[static_cast<size_t>(channel)];
  // Swapping the chunk starts it from the beginning, so a sound that does not loop keeps its
  // current pitch until played again.
  if (state.step == step || !state.loop) return;
  Mix_Chunk* chunk = Chunk(state.clip, step);
  if (!chunk) return;
  // Playing on the same channel replaces the old copy and keeps the channel's volume.
  Mix_PlayChannel(channel, chunk, -1);
  state.step = step;
}

void MixerAudioBackend::Stop(ObjectHandle source) {
  for (int c = 0; c < kChannels; ++c)
    if (owners_[static_cast<size_t>(c)] == source && source.index != 0) {
      Mix_HaltChannel(c);
      owners_[static_cast<size_t>(c)] = {};
    }
}

// The source is ignored and steps_ is not consulted, so SetPitch has no effect on one-shots.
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
  // Channel -1 means every channel, one-shots included.
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace cp
