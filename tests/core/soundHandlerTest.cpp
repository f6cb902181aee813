/*
 * Checks the one music player that outlives scene changes, together with the audio button that
 * switches it. The test scenes contain the player, a button and a MusicOwner, which picks the clip
 * on its first frame; a press travels from the button through the owner to the shared button code,
 * which changes the music, the stored switch and the sprite. In the store 0 means music on and 1
 * means off.
 */
#include "core/soundHandler.h"

#include "core/AudioButtonControl.h"
#include "core/PlayerPrefsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/AudioBackend.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"

namespace cp {
namespace {

// An owner of the audio button, as each menu and the level manager are: it selects its scene's
// music on its first frame and wires the button to the shared operations.
class MusicOwner final : public Component {
 public:
  Ref<Button> AudioButton;
  std::string clip = "menu";
  // Any clip value other than "menu" selects the gameplay music. The button check comes along in
  // the same frame, so the sprite already matches the stored switch when Boot returns.
  void Start() override {
    if (clip == "menu")
      soundHandler::instSound->MainMenuSoundPlay();
    else
      soundHandler::instSound->GamePlaySoundPlay();
    SoundStartCheck();
  }
  void SoundStartCheck() { AudioButtonControl::SoundStartCheck(AudioButton); }
  void AudioButtonFunction() { AudioButtonControl::AudioButtonFunction(AudioButton); }
  // The scene text finds the fields and the button's call by these names, so they must match it
  // letter for letter.
  static void Describe(TypeBuilder<MusicOwner>& t) {
    t.Field("AudioButton", &MusicOwner::AudioButton)
        .Field("clip", &MusicOwner::clip)
        .Op("AudioButtonFunction", &MusicOwner::AudioButtonFunction);
  }
};

// A printf format with a single %s for the clip; another percent sign in this text would have to
// be doubled.
constexpr const char* kScene = R"({"objects": [
  {"name": "Music", "prefab": "prefabs/MusicPlayer.json"},
  {"name": "Owner", "components": [{"type": "MusicOwner", "AudioButton": "AudioButton", "clip": "%s"}]},
  {"name": "AudioButton", "components": [{"type": "Image"},
    {"type": "Button", "onClick": [{"target": "Owner", "call": "MusicOwner.AudioButtonFunction"}]}]}]})";

class soundHandlerTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // snprintf cuts longer text off instead of overrunning the buffer, so a scene of 2048
    // characters or more would arrive as broken JSON.
    char text[2048];
    std::snprintf(text, sizeof text, kScene, "menu");
    WriteScene("Menu", text);
    std::snprintf(text, sizeof text, kScene, "gameplay");
    WriteScene("Play", text);
  }
  void Boot(int soundpref) {
    StartEmpty();
    // The type belongs to the new engine's registry and must be there before a scene that names it
    // is loaded.
    engine_->Registry().Add<MusicOwner>("MusicOwner");
    // A negative argument leaves the key missing, which is how a fresh install looks.
    if (soundpref >= 0) PlayerPrefsManager::SoundPref(soundpref);
    ASSERT_TRUE(engine_->Scenes().LoadNow("Menu"));
    Frame();
  }
  bool MusicPlaying() { return soundHandler::instSound->bgAudio->isPlaying(); }
  std::string ButtonSprite() {
    const Sprite* s = Get<Image>("AudioButton").sprite.get();
    // An empty string stands for a button with no sprite, so tests need no null check.
    return s ? s->path : "";
  }
  void Press() { Get<Button>("AudioButton").Click(); }
  SilentAudioBackend& Audio() { return static_cast<SilentAudioBackend&>(engine_->Audio()); }
};

TEST_F(soundHandlerTest, FreshInstallPlaysMenuMusicAndOnePressTurnsItOff) {
  Boot(-1);
  EXPECT_TRUE(MusicPlaying());
  EXPECT_EQ(ButtonSprite(), "sprites/audio_on.png");
  Press();
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(PlayerPrefsManager::SoundPref(), 1);
  EXPECT_EQ(ButtonSprite(), "sprites/audio_off.png");
}

TEST_F(soundHandlerTest, SavedOffStartsSilentAndOnePressTurnsItOn) {
  Boot(1);
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(ButtonSprite(), "sprites/audio_off.png");
  Press();
  EXPECT_TRUE(MusicPlaying());
  EXPECT_EQ(PlayerPrefsManager::SoundPref(), 0);
  EXPECT_EQ(ButtonSprite(), "sprites/audio_on.png");
}

TEST_F(soundHandlerTest, EnteringGameplayRestartsTheMusicWithItsClip) {
  Boot(0);
  soundHandler* player = soundHandler::instSound.Get();
  // Drops the menu's sound events, so the last one read below comes from the scene change.
  Audio().Clear();
  engine_->Scenes().Request("Play");
  Frame();
  Frame();
  ASSERT_EQ(ActiveScene(), "Play");
  // The same music player survived; the gameplay scene's own copy removed itself.
  EXPECT_EQ(soundHandler::instSound.Get(), player);
  // The new scene's owner starts in this further frame and picks the gameplay clip.
  Frame();
  // One root means that no second music player was left in the persistent scene.
  EXPECT_EQ(engine_->PersistentScene().roots().size(), 1u);
  ASSERT_FALSE(Audio().Events().empty());
  EXPECT_EQ(Audio().Events().back().what, "play");
  EXPECT_EQ(Audio().Events().back().clip, "sounds/music_gameplay_calm.ogg");
  EXPECT_TRUE(MusicPlaying());
}

TEST_F(soundHandlerTest, AnUnknownSwitchValueLeavesMusicAndButtonAlone) {
  Boot(0);
  // With the sprite emptied first, a still empty one shows that the check assigned nothing.
  Get<Image>("AudioButton").sprite = {};
  PlayerPrefsManager::SoundPref(2);
  Audio().Clear();
  soundHandler::instSound->SoundCheck();
  Get<MusicOwner>("Owner").SoundStartCheck();
  EXPECT_TRUE(Audio().Events().empty());
  EXPECT_TRUE(MusicPlaying());
  EXPECT_EQ(ButtonSprite(), "");
  // The toggle treats it as "on": it stops the music and stores 1.
  soundHandler::instSound->playStop();
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(PlayerPrefsManager::SoundPref(), 1);
}

// Both calls act on the sound alone: playAudio starts the music although the stored switch says
// off, and the switch is still 1 at the end.
TEST_F(soundHandlerTest, PlayAndStopLeaveTheSwitchAlone) {
  Boot(1);
  soundHandler::instSound->playAudio();
  EXPECT_TRUE(MusicPlaying());
  soundHandler::instSound->stopAudio();
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(PlayerPrefsManager::SoundPref(), 1);
}

}  // namespace
}  // namespace cp
