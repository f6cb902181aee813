// The gameplay music turns tense while the bomb counts down or an arrest is under way, and calm
// again afterwards, always through the music player, so the music switch keeps its say.
#include "core/MusicMood.h"

#include <string>
#include <vector>

#include "core/PlayerPrefsManager.h"
#include "core/soundHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/GameFixture.h"

namespace cp {
namespace {

constexpr const char* kCalm = "sounds/music_gameplay_calm.ogg";
constexpr const char* kTense = "sounds/music_gameplay_tension.ogg";

class MusicMoodTest : public test::GameFixture {
 protected:
  void Boot(int soundpref) {
    WriteScene("Play", R"({"objects": [
      {"name": "Music", "prefab": "prefabs/MusicPlayer.json"},
      {"name": "Mood", "components": [{"type": "MusicMood"}]},
      {"name": "Countdown", "active": false, "components": [
        {"type": "MusicMood", "tenseWhileActive": true}]}]})");
    StartEmpty();
    PlayerPrefsManager::SoundPref(soundpref);
    ASSERT_TRUE(engine_->Scenes().LoadNow("Play"));
    Frame();
    soundHandler::instSound->GamePlaySoundPlay();
    Audio().Clear();
  }
  SilentAudioBackend& Audio() { return static_cast<SilentAudioBackend&>(engine_->Audio()); }
  MusicMood& Mood() { return Get<MusicMood>("Mood"); }
  std::string Clip() { return soundHandler::instSound->bgAudio->clip->path; }
  bool Playing() { return soundHandler::instSound->bgAudio->isPlaying(); }
  /// The clips the music player started, in order.
  std::vector<std::string> Started() {
    std::vector<std::string> clips;
    for (const auto& e : Audio().Events())
      if (e.what == "play") clips.push_back(e.clip);
    return clips;
  }
};

TEST_F(MusicMoodTest, TenseAndCalmSwapTheClipAndEachStartsItOnce) {
  Boot(0);
  Mood().Tense();
  Mood().Tense();  // already tense: the track goes on
  EXPECT_EQ(Clip(), kTense);
  EXPECT_TRUE(Playing());
  Mood().Calm();
  Mood().Calm();  // already calm: the track goes on
  EXPECT_EQ(Clip(), kCalm);
  EXPECT_EQ(Started(), (std::vector<std::string>{kTense, kCalm}));
}

TEST_F(MusicMoodTest, WithTheMusicSwitchedOffTheMoodChangesTheClipButPlaysNothing) {
  Boot(1);
  Mood().Tense();
  EXPECT_EQ(Clip(), kTense);
  EXPECT_FALSE(Playing());
  soundHandler::instSound->playStop();  // the audio button turns the music on: the tense track
  EXPECT_TRUE(Playing());
  EXPECT_EQ(Started(), (std::vector<std::string>{kTense}));
  EXPECT_EQ(PlayerPrefsManager::SoundPref(), 0);
}

TEST_F(MusicMoodTest, TheCountdownIsTenseWhileItIsShown) {
  Boot(0);
  Find("Countdown").SetActive(true);
  EXPECT_EQ(Clip(), kTense);
  Find("Countdown").SetActive(false);
  EXPECT_EQ(Clip(), kCalm);
  EXPECT_TRUE(Playing());
  EXPECT_EQ(Started(), (std::vector<std::string>{kTense, kCalm}));
}

// Calm never replaces a clip the mood did not choose: the menu's music stays.
TEST_F(MusicMoodTest, CalmLeavesOtherMusicAlone) {
  Boot(0);
  soundHandler::instSound->MainMenuSoundPlay();
  Audio().Clear();
  Mood().Calm();
  EXPECT_EQ(Clip(), "sounds/music_menu.ogg");
  EXPECT_TRUE(Started().empty());
}

}  // namespace
}  // namespace cp
