/*
 * Drives a scene holding one MenuManager through the fixture's boot, then checks what the player
 * would notice: time scale, music clip, audio sprite, logged events, scene loads and opened links.
 * Stored preferences and device settings are put in place before the menu scene loads, because the
 * start-up checks depend on them. Scene changes are followed through the fixture's timed wait,
 * while links are read back from the device's record.
 */
#include "menus/MenuManager.h"

#include <functional>

#include "menus/MenuControllerFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/scene/SceneManager.h"

namespace cp {
namespace {

class MenuManagerTest : public test::MenuControllerFixture {
 protected:
  // The base set-up goes first because it prepares the boot scenes that Open loads. The controller
  // JSON must end in its closing brace, which WriteMenuScene strips to append the wiring; its type
  // also names the audio button's call, here MenuManager.AudioButtonFunction.
  void SetUp() override {
    MenuControllerFixture::SetUp();
    WriteMenuScene("Menu", R"({"type": "MenuManager"})");
  }
  MenuManager& Menu() { return Controller<MenuManager>(); }
};

// Repeats Open's steps by hand, because the time scale has to be set to 0 between the boot scene
// and the menu, where Open offers no hook.
TEST_F(MenuManagerTest, TheFirstFrameResumesTimeStartsTheMenuMusicAndLogsTheEvent) {
  StartEmpty();
  PlayerPrefs::SetInt("soundpref", 0);
  ASSERT_TRUE(engine_->Scenes().LoadNow("Boot"));
  Run(0.5);
  Time::SetTimeScale(0);  // as a paused level leaves it
  ASSERT_TRUE(engine_->Scenes().LoadNow("Menu"));
  Frame();
  EXPECT_EQ(Time::timeScale(), 1);
  const soundHandler& music = *soundHandler::instSound;
  EXPECT_EQ(music.bgAudio->clip->path, "sounds/music_menu.ogg");
  EXPECT_TRUE(music.bgAudio->isPlaying());
  EXPECT_EQ(AudioSprite(), "sprites/audio_on.png");
  EXPECT_EQ(Events(), std::vector<std::string>{"MainMenu"});
}

// A soundpref of 1 means music off and 0 means on, so one press takes 1 to 0 and starts the clip
// that was already assigned.
TEST_F(MenuManagerTest, WithTheMusicOffTheMenuStartsSilentWithTheOffSprite) {
  Open("Menu", [] { PlayerPrefs::SetInt("soundpref", 1); });
  EXPECT_EQ(soundHandler::instSound->bgAudio->clip->path, "sounds/music_menu.ogg");
  EXPECT_FALSE(soundHandler::instSound->bgAudio->isPlaying());
  EXPECT_EQ(AudioSprite(), "sprites/audio_off.png");
  PressAudio();
  EXPECT_EQ(PlayerPrefs::GetInt("soundpref", -1), 0);
  EXPECT_EQ(AudioSprite(), "sprites/audio_on.png");
  EXPECT_TRUE(soundHandler::instSound->bgAudio->isPlaying());
}

TEST_F(MenuManagerTest, TheShortcutsLoadTheirScenesBehindTheLoadingPanel) {
  struct Case {
    const char* name;
    std::function<void(MenuManager&)> op;
    const char* scene;
    int adverts;
  } cases[] = {
      {"Play", &MenuManager::Play, "GamePlay", 1},
      {"LevelSelection", &MenuManager::LevelSelection, "LevelSelection", 0},
      {"CharacterSelection", &MenuManager::CharacterSelection, "CharacterSelection", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open("Menu", [] { PlayerPrefs::SetInt("CurrentLevel", 4); });
    c.op(Menu());
    EXPECT_EQ(AdvertRequests(), c.adverts);  // the advert is asked for during the wait
    ExpectLoad(c.scene);
    // The fallback of -1 tells a deleted key from a kept one: only a stored 4 passes.
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", -1), 4);  // the stored level, unchanged
  }
}

TEST_F(MenuManagerTest, PlayOnAFreshInstallStartsLevelZeroAndAFailingAdvertIsIgnored) {
  Open(
      "Menu", [] { PlayerPrefs::SetInt("Show_Ads", 1); }, "BootNoAds");
  // Drops whatever booting and opening the menu logged, so the fault found below must come from
  // Play itself.
  Debug::Clear();
  Menu().Play();
  EXPECT_TRUE(Debug::ContainsFragment("Fault: "));
  ExpectLoad("GamePlay");
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 0), 0);
  // The read above falls back to 0 and would pass either way; this shows that Play writes no key
  // at all.
  EXPECT_FALSE(PlayerPrefs::HasKey("CurrentLevel"));
}

TEST_F(MenuManagerTest, WithoutAnAnalyticsLoggerTheMenuStillStarts) {
  Open("Menu", {}, "BootNoAnalytics");
  EXPECT_TRUE(Debug::ContainsFragment("Fault: "));
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(soundHandler::instSound->bgAudio->isPlaying());
}

TEST_F(MenuManagerTest, TheLinksOpenTheirSettingsAndNothingElse) {
  {
    SCOPED_TRACE("the game's own settings");
    Open("Menu");
    Menu().MoreGames();
    Menu().RateUs();
    Menu().PrivacyPolicy();
    ASSERT_EQ(Device::OpenedLinks().size(), 3u);
    EXPECT_EQ(Device::OpenedLinks()[1], Device::StorePageURL());
    // rfind with position 0 can match only at the start, so a result of 0 means the link begins
    // with https.
    for (const std::string& link : Device::OpenedLinks()) EXPECT_EQ(link.rfind("https://", 0), 0u);
  }
  {
    SCOPED_TRACE("settings of the test's own");
    // The identifier holds a space on purpose: it replaces {id} in the template and must come out
    // as %20.
    WriteSettings("device", R"({"applicationIdentifier": "com.example.a b",
      "storePageTemplate": "https://store.example.com/app?id={id}",
      "otherStoreDeveloperPageURL": "https://apps.example.com/dev/42",
      "privacyPolicyURL": "https://example.com/privacy"})");
    Open("Menu");
    Menu().MoreGames();
    Menu().RateUs();
    Menu().PrivacyPolicy();
    EXPECT_EQ(Device::OpenedLinks(),
              (std::vector<std::string>{"https://apps.example.com/dev/42",
                                        "https://store.example.com/app?id=com.example.a%20b",
                                        "https://example.com/privacy"}));
  }
  {
    SCOPED_TRACE("missing, empty or disallowed links open nothing");
    // The j delimiter is needed because the text contains a parenthesis followed by a quote, which
    // would end a plain raw string early. The store template is left out, which covers the missing
    // link for RateUs.
    WriteSettings("device", R"j({"otherStoreDeveloperPageURL": "",
      "privacyPolicyURL": "javascript:alert(1)"})j");
    Open("Menu");
    Menu().MoreGames();
    Menu().RateUs();
    Menu().PrivacyPolicy();
    EXPECT_TRUE(Device::OpenedLinks().empty());
    EXPECT_TRUE(Debug::ContainsFragment("OpenURL: "));
  }
}

}  // namespace
}  // namespace cp
