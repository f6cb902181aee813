/*
 * Runs the PlayersSelection controller in a small written scene, checking that a pick is stored
 * before level selection loads, that going back keeps the stored character, and that the audio
 * button flips the music preference.
 */
#include "menus/PlayersSelection.h"

#include "menus/MenuControllerFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cp {
namespace {

class PlayersSelectionTest : public test::MenuControllerFixture {
 protected:
  void SetUp() override {
    MenuControllerFixture::SetUp();
    // The extra object starts with a comma because it is spliced in after the audio button's
    // object. Its click passes 3 to PLay on the Menu object.
    WriteMenuScene("Players", R"({"type": "PlayersSelection"})", R"(,
      {"name": "Pick3", "components": [{"type": "Image"}, {"type": "Button", "onClick": [
        {"target": "Menu", "call": "PlayersSelection.PLay", "arg": 3}]}]})");
  }
  PlayersSelection& Menu() { return Controller<PlayersSelection>(); }
};

TEST_F(PlayersSelectionTest, ACharacterButtonStoresItsCharacterEvenUnownedAndLoadsLevelSelection) {
  // Starts from 1 so that reading 3 afterwards proves the click wrote it.
  Open("Players", [] { PlayerPrefs::SetInt("CurrentCharacter", 1); });
  ASSERT_EQ(PlayerPrefs::GetInt("Character3", 0), 0);  // not bought
  Get<Button>("Pick3").Click();
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentCharacter", -1), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("Character3", 0), 0);  // ownership is left to the shops
  ExpectLoad("LevelSelection");
  EXPECT_EQ(AdvertRequests(), 0);
}

TEST_F(PlayersSelectionTest, BackLoadsTheMainMenuAndLeavesTheCharacter) {
  Open("Players", [] { PlayerPrefs::SetInt("CurrentCharacter", 2); });
  Menu().BackFun();
  ExpectLoad("MainMenu");
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentCharacter", -1), 2);
}

TEST_F(PlayersSelectionTest, TheAudioButtonShowsAndTogglesTheMusicSwitch) {
  // No preference is stored here, so the first sprite shows that music is on by default; the press
  // then stores 1.
  Open("Players");
  EXPECT_EQ(AudioSprite(), "sprites/audio_on.png");
  PressAudio();
  EXPECT_EQ(PlayerPrefs::GetInt("soundpref", -1), 1);
  EXPECT_EQ(AudioSprite(), "sprites/audio_off.png");
  EXPECT_FALSE(soundHandler::instSound->bgAudio->isPlaying());
}

}  // namespace
}  // namespace cp
