// Sound through SDL2_mixer on SDL's dummy audio driver (set by the test main), and the silent
// fallback when no sound device can be opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/present/MixerAudioBackend.h"
#include "platform/present/Presenter.h"
#include "platform/storage/PrefStore.h"
#include "support/RenderFixture.h"

namespace cp {
namespace {

class AudioTest : public test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    WriteScene("Radio", R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/music_menu.wav", "loop": true}]},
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
  // The 80 ms blip ends by itself in real time.
  for (int i = 0; i < 100 && m->PlayingChannels() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(m->PlayingChannels(), 0);

  // Music restarts from the beginning with Play; a looping clip keeps playing.
  Source("Music").Play();
  Source("Music").Play();
  EXPECT_EQ(m->PlayingChannels(), 1);
  AudioListener::SetVolume(0.25f);
  EXPECT_TRUE(Source("Music").isPlaying());
  engine_->SetAudioBackend(std::make_unique<SilentAudioBackend>());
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
  EXPECT_EQ(silent->Events().back().clip, "sounds/music_menu.wav");
}

}  // namespace
}  // namespace cp
