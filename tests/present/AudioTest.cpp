// Sound through SDL2_mixer on SDL's dummy audio driver (set by the test main), and the silent
// fallback when no sound device can be opened.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/present/MixerAudioBackend.h"
#include "platform/present/Presenter.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/storage/PrefStore.h"
#include "support/RenderFixture.h"

namespace cp {
namespace {

class AudioTest : public test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    WriteScene("Radio", R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/music_menu.ogg", "loop": true}]},
      {"name": "Beeper", "components": [{"type": "AudioSource", "clip": "sounds/blip.wav"}]}]})");
    Start("Radio");
  }
  AudioSource& Source(const std::string& path) { return Get<AudioSource>(path); }
};

TEST_F(AudioTest, SourcesPlayOnTheirOwnChannelsAndStopAlone) {
  std::string error;
  std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::Open(dir_.Path(), error);
  if (!mixer) GTEST_SKIP() << "no SDL audio on this machine: " << error;
  MixerAudioBackend* m = mixer.get();
  engine_->SetAudioBackend(std::move(mixer));

  Source("Music").Play();
  Source("Beeper").PlayOneShot(Source("Beeper").clip.get());
  EXPECT_TRUE(Source("Music").isPlaying());
  EXPECT_FALSE(Source("Beeper").isPlaying()) << "a one-shot belongs to no source";
  EXPECT_EQ(m->PlayingChannels(), 2);
  Source("Beeper").Stop();
  EXPECT_EQ(m->PlayingChannels(), 2) << "stopping a source leaves others' sounds alone";
  Source("Music").Stop();
  EXPECT_FALSE(Source("Music").isPlaying());
  EXPECT_EQ(m->PlayingChannels(), 1);
  // The 80 ms blip ends by itself once the device has taken that much sound: the wait follows
  // the mixer's own clock, however slowly the machine runs it (a bound only against a device
  // that never takes any).
  const double end = m->MixedSeconds() + Source("Beeper").clip->duration + 0.1;
  for (int i = 0; i < 60000 && m->MixedSeconds() < end; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_GE(m->MixedSeconds(), end) << "the device took no sound";
  EXPECT_EQ(m->PlayingChannels(), 0);

  // Music restarts from the beginning with Play; a looping clip keeps playing.
  Source("Music").Play();
  Source("Music").Play();
  EXPECT_EQ(m->PlayingChannels(), 1);
  AudioListener::SetVolume(0.25f);
  EXPECT_TRUE(Source("Music").isPlaying());
  engine_->SetAudioBackend(std::make_unique<SilentAudioBackend>());
}

TEST_F(AudioTest, PitchPicksTheNearestRungAndALoopingSoundGoesOnAtTheNewPitch) {
  struct Case {
    const char* name;
    float pitch;
    int step;
  } cases[] = {{"normal", 1, 0},
               {"an octave up", 2, 6},
               {"an octave down", 0.5f, -6},
               {"a little sharp", 1.04f, 0},
               {"two semitones", 1.12f, 1},
               {"far too high", 100, 12},
               {"zero", 0, 0},
               {"negative", -2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MixerAudioBackend::PitchStep(c.pitch), c.step);
  }
  std::string error;
  std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::Open(dir_.Path(), error);
  if (!mixer) GTEST_SKIP() << "no SDL audio on this machine: " << error;
  MixerAudioBackend* m = mixer.get();
  engine_->SetAudioBackend(std::move(mixer));
  Source("Music").SetPitch(1.5f);
  Source("Music").Play();
  EXPECT_TRUE(Source("Music").isPlaying());
  for (float pitch : {0.8f, 1.8f, 1.0f, 0.3f}) {
    Source("Music").SetPitch(pitch);
    EXPECT_TRUE(Source("Music").isPlaying()) << pitch;
    EXPECT_EQ(m->PlayingChannels(), 1) << "the new rung replaces the old one on its channel";
  }
  Source("Music").Stop();
  EXPECT_EQ(m->PlayingChannels(), 0);
  engine_->SetAudioBackend(std::make_unique<SilentAudioBackend>());
}

TEST_F(AudioTest, ASourcesPitchIsKeptInRangeAndGoesWithEveryPlay) {
  auto silent = std::make_unique<SilentAudioBackend>();
  SilentAudioBackend* s = silent.get();
  engine_->SetAudioBackend(std::move(silent));
  AudioSource& music = Source("Music");
  EXPECT_EQ(s->PitchOf(music.Handle()), 1.0f) << "normal until set";
  music.SetPitch(10);
  EXPECT_EQ(music.pitch, 4.0f);
  EXPECT_EQ(s->PitchOf(music.Handle()), 4.0f);
  music.SetPitch(0.01f);
  EXPECT_EQ(music.pitch, 0.25f);
  music.pitch = 1.5f;  // as scene data sets it
  music.Play();
  ASSERT_FALSE(s->Events().empty());
  EXPECT_EQ(s->Events().back().what, "play");
  EXPECT_EQ(s->Events().back().pitch, 1.5f);
  EXPECT_EQ(s->PitchOf(Source("Beeper").Handle()), 1.0f) << "each source has its own";
  engine_->SetAudioBackend(std::make_unique<SilentAudioBackend>());
}

TEST_F(AudioTest, TheMixerDecodesTheOggMusicAndStings) {
  std::string error;
  std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::Open(dir_.Path(), error);
  if (!mixer) GTEST_SKIP() << "no SDL audio on this machine: " << error;
  MixerAudioBackend* m = mixer.get();
  engine_->SetAudioBackend(std::move(mixer));
  for (const char* path : {"sounds/music_win.ogg", "sounds/music_fail.ogg",
                           "sounds/music_gameplay_tension.ogg", "sounds/helicopter.ogg"}) {
    SCOPED_TRACE(path);
    std::shared_ptr<const AudioClip> clip = engine_->Assets().Load<AudioClip>(path, error);
    ASSERT_NE(clip, nullptr) << error;
    Source("Beeper").clip.asset = clip;
    Source("Beeper").Play();
    EXPECT_TRUE(Source("Beeper").isPlaying()) << "an undecodable file never starts a channel";
    EXPECT_FALSE(Debug::ContainsFragment("cannot be decoded"));
    Source("Beeper").Stop();
    EXPECT_EQ(m->PlayingChannels(), 0);
  }
  engine_->SetAudioBackend(std::make_unique<SilentAudioBackend>());
}

// SDL's "disk" driver writes what the mixer mixes to a file: the music and an effect played
// together are heard, and nothing played is silence.
TEST_F(AudioTest, TheDiskDriverRecordsTheMixAndSilenceWhenNothingPlays) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  const struct {
    const char* what;
    bool play;
    bool heard;
  } cases[] = {{"music and an effect", true, true}, {"nothing played", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file = dir_.Path() / (std::string(c.play ? "on" : "off") + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.string().c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);  // write as fast as the mixer mixes
    std::string error;
    std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::Open(dir_.Path(), error);
    if (!mixer) {
      setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
      GTEST_SKIP() << "no disk audio driver in this SDL: " << error;
    }
    engine_->SetAudioBackend(std::move(mixer));
    if (c.play) {
      Source("Music").Play();
      Source("Beeper").PlayOneShot(Source("Beeper").clip.get());
    }
    // The driver writes from the moment the device opens, so on a busy machine the file may
    // already hold silence from before the sounds started: only what it records after that
    // point counts. Half a second of 44.1 kHz 16-bit stereo, waited for in small sleeps with a
    // bound.
    constexpr std::uintmax_t kBytes = 44100 * 2 * 2 / 2;
    std::error_code sizeError;
    std::uintmax_t start = std::filesystem::file_size(file, sizeError);
    if (sizeError) start = 0;
    start -= start % 4;  // a whole stereo frame
    for (int i = 0; i < 2000; ++i) {
      std::error_code ec;
      if (std::filesystem::file_size(file, ec) >= start + kBytes && !ec) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    engine_->SetAudioBackend(std::make_unique<SilentAudioBackend>());  // closes the file
    std::ifstream in(file, std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(raw.size(), start + kBytes);
    raw.erase(0, static_cast<size_t>(start));
    double sum = 0;
    const size_t samples = raw.size() / 2;
    for (size_t i = 0; i < samples; ++i) {
      int16_t v;
      std::memcpy(&v, raw.data() + 2 * i, 2);
      sum += static_cast<double>(v) * v;
    }
    const double rms = std::sqrt(sum / static_cast<double>(samples)) / 32768.0;
    if (c.heard)
      EXPECT_GT(rms, 0.001) << "the mix is heard (above -60 dBFS)";
    else
      EXPECT_EQ(rms, 0.0) << "nothing played is silence";
  }
  setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

// The silent backend times one-shots by the clip's length, read from the file's header.
TEST_F(AudioTest, ClipsKnowTheirLengthFromWavAndOggHeaders) {
  std::string win;
  std::string error;
  ASSERT_TRUE(engine_->Assets().ReadText("sounds/music_win.ogg", win, error)) << error;
  const std::string cut = WriteTestAsset("cut.ogg", win.substr(0, 4096));
  const std::string text = WriteTestAsset("text.ogg", std::string(200, 'x'));
  const struct {
    std::string path;
    float seconds;
  } cases[] = {
      {"sounds/blip.wav", 0.08f},
      {"sounds/music_win.ogg", 4.0f},
      {"sounds/music_menu.ogg", 96.0f},           // 40 bars at 100 beats a minute
      {"sounds/music_gameplay_calm.ogg", 80.0f},  // 32 bars at 96
      {cut, 0.0f},                                // no last page: length unknown
      {text, 0.0f},                               // not a sound at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::shared_ptr<const AudioClip> clip = engine_->Assets().Load<AudioClip>(c.path, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_NEAR(clip->duration, c.seconds, 0.001f);
  }
}

TEST_F(AudioTest, WithoutASoundDeviceTheGamePlaysSilentlyAndSaysSo) {
  // A driver that does not exist stands for a machine without sound.
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-device", 1);
  Presenter::Options options;
  options.width = 64;
  options.height = 64;
  options.hidden = options.offscreen = true;
  std::string error;
  std::unique_ptr<Presenter> presenter = Presenter::Open(*engine_, options, error);
  if (saved.empty())
    unsetenv("SDL_AUDIODRIVER");
  else
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  if (!presenter) GTEST_SKIP() << "no offscreen window on this machine: " << error;
  EXPECT_FALSE(presenter->hasSound());
  EXPECT_TRUE(Debug::ContainsFragment("Audio: no sound device")) << "said once, with the reason";
  auto* silent = dynamic_cast<SilentAudioBackend*>(&engine_->Audio());
  ASSERT_NE(silent, nullptr);
  Source("Music").Play();
  EXPECT_EQ(silent->Events().back().clip, "sounds/music_menu.ogg");
}

}  // namespace
}  // namespace cp
