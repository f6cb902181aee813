/*
 * Checks the browser that steps through characters, shows or hides the play button, and runs
 * effects and events on a choice. Open() writes a scene with a browser, two particle effects and a
 * Probe that records event calls, then runs the first frame, so a test starts at entry 0. After
 * that the tests call the browser's methods directly and move time on with RunFor, checking both
 * sides of a delay. Playable entries come from saved flags, and the chosen character and the cash
 * go back to the same store.
 */
#include "menus/CharacterSelection.h"

#include "core/PlayerPrefsManager.h"
#include "mission/MissionFixture.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneManager.h"

namespace cp {
namespace {

class CharacterSelectionTest : public test::MissionFixture {
 protected:
  // The callback runs after the empty engine exists and before the scene loads, the only point
  // where saved values can be set in time for the browser's first frame.
  void Open(const std::function<void()>& beforeStart = {}) {
    WriteScene("Browser", R"({"objects": [
      {"name": "Browser", "components": [{"type": "AudioSource"},
        {"type": "CharacterSelection", "playbtn": "Play", "Left": "Left", "Right": "Right",
         "Particles": ["Fx0", "Fx1"], "EventTime": 0.5, "audioClip": "sounds/confirm.wav",
         "SelectCatEvents": [{"target": "Events", "call": "Probe.Ping"}],
         "SelectCatWaitEvents": [{"target": "Events", "call": "Probe.Pong"}]}]},
      {"name": "Play", "components": [{"type": "Button"}]},
      {"name": "Left"}, {"name": "Right"},
      {"name": "Fx0", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
      {"name": "Fx1", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
      {"name": "Events", "components": [{"type": "Probe"}]}]})");
    StartEmpty();
    // The scene names the Probe type, so it must be registered before the load.
    RegisterProbe();
    if (beforeStart) beforeStart();
    ASSERT_TRUE(engine_->Scenes().LoadNow("Browser"));
    Tick();
    Take();
  }
  CharacterSelection& Browser() { return Get<CharacterSelection>("Browser"); }
  bool PlayShown() { return Find("Play").activeSelf(); }
  // Counts only the confirm sound, so other audio events do not disturb the result.
  int OneShots() {
    int n = 0;
    for (const auto& e : static_cast<SilentAudioBackend&>(engine_->Audio()).Events())
      if (e.what == "oneshot" && e.clip == "sounds/confirm.wav") ++n;
    return n;
  }
};

TEST_F(CharacterSelectionTest, FirstFrameStartsAtEntryZeroWithThePlayButtonByTheDogFlag) {
  struct Case {
    int dog0;
    bool playShown;
  };
  for (const Case c : {Case{0, false}, Case{1, true}}) {
    Open([&] {
      // A stored 4 makes the reset visible: the 0 read back below must have been written by the
      // browser's start.
      PlayerPrefsManager::CharacterPref(4);
      PlayerPrefs::SetInt("Dog0", c.dog0);
    });
    EXPECT_EQ(Browser().chIndex, 0);
    EXPECT_EQ(PlayerPrefsManager::CharacterPref(), 0);
    EXPECT_FALSE(Find("Left").activeSelf());
    EXPECT_EQ(PlayShown(), c.playShown) << "Dog0 " << c.dog0;
  }
}

// On a fresh store no entry is marked playable, yet Next shows the button on entry 0, while the
// start and Previous do not.
TEST_F(CharacterSelectionTest, BrowsingAFreshStoreShowsPlayOnlyWhenNextLandsOnEntryZero) {
  Open();
  EXPECT_FALSE(PlayShown());
  Browser().Next();  // 1
  EXPECT_FALSE(PlayShown());
  EXPECT_TRUE(Find("Left").activeSelf());
  EXPECT_TRUE(Find("Right").activeSelf());
  Browser().Previous();  // 0: Previous does not make an exception for entry 0
  EXPECT_EQ(Browser().chIndex, 0);
  EXPECT_FALSE(PlayShown());
  Browser().Previous();  // -1: not limited
  EXPECT_EQ(Browser().chIndex, -1);
  EXPECT_FALSE(PlayShown());
  // Stores something other than 0, so the 0 expected at the end proves that Next wrote it.
  PlayerPrefsManager::CharacterPref(2);
  Browser().Next();  // 0 from -1
  EXPECT_TRUE(PlayShown());
  EXPECT_EQ(PlayerPrefsManager::CharacterPref(), 0);
}

TEST_F(CharacterSelectionTest, APlayableEntryShowsPlayAndBecomesTheCharacter) {
  Open([] {
    // Entries are looked up as "car" plus the index, with the minus sign kept, so -1 has a flag of
    // its own.
    PlayerPrefs::SetInt("car2", 1);
    PlayerPrefs::SetInt("car-1", 1);
  });
  Browser().Next();
  Browser().Next();
  EXPECT_TRUE(PlayShown());
  EXPECT_EQ(PlayerPrefsManager::CharacterPref(), 2);
  Browser().Next();  // 3: not playable; the current character stays
  EXPECT_FALSE(PlayShown());
  EXPECT_EQ(PlayerPrefsManager::CharacterPref(), 2);
  // Four steps back from 3 pass 2, 1 and 0 and end at -1.
  for (int i = 0; i < 4; ++i) Browser().Previous();  // -1, read as "car-1"
  EXPECT_TRUE(PlayShown());
  EXPECT_EQ(PlayerPrefsManager::CharacterPref(), -1);
}

TEST_F(CharacterSelectionTest, ChoosingPlaysTheEffectAndSoundThenBothListsEventTimeApart) {
  Open();
  Browser().Next();
  ASSERT_FALSE(Get<ParticleSystem>("Fx1").isPlaying());
  // Entry 1 plays the effect with the same index. The first event list runs inside this call, with
  // no frame in between.
  Browser().SelectCatEvent();
  EXPECT_TRUE(Get<ParticleSystem>("Fx1").isPlaying());
  EXPECT_FALSE(Get<ParticleSystem>("Fx0").isPlaying());
  EXPECT_EQ(OneShots(), 1);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Events.Ping"}));
  // EventTime is 0.5 s: at 0.49 s the second list must still wait, and at 0.51 s it must have run.
  RunFor(0.49);
  EXPECT_TRUE(TakeCalls().empty());
  RunFor(0.02);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Events.Pong"}));
}

TEST_F(CharacterSelectionTest, ChoosingAnEntryWithoutAnEffectDoesNothingAndLogs) {
  // Two effects exist, at 0 and 1, so -1 and 2 are the nearest indexes without one. The choice
  // then ends before the sound and both event lists, with a log line and no fault.
  for (int steps : {-1, 2}) {
    Open();
    for (int i = 0; i < std::abs(steps); ++i) steps < 0 ? Browser().Previous() : Browser().Next();
    Browser().SelectCatEvent();
    RunFor(1);
    EXPECT_TRUE(TakeCalls().empty()) << "entry " << steps;
    EXPECT_EQ(OneShots(), 0);
    EXPECT_TRUE(Debug::ContainsFragment("has no particle effect")) << "entry " << steps;
    EXPECT_TRUE(Faults().empty());
  }
}

TEST_F(CharacterSelectionTest, BuyChangesNothing) {
  Open([] { PlayerPrefsManager::CashPref(100); });
  Browser().Next();
  Browser().Buy();
  // Waits longer than the two seconds MoreCash takes, so a delayed change would show up as well.
  RunFor(3);
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 100);
  EXPECT_EQ(Browser().chIndex, 1);
  EXPECT_FALSE(PlayShown());
}

// Each call has its own wait. Nothing is added by 1.99 s; by 2.01 s both have paid into the
// balance found then: 1000 + 20 + 20 = 1040.
TEST_F(CharacterSelectionTest, MoreCashAddsTwentyAfterTwoSecondsReadingTheBalanceThen) {
  Open();
  Browser().MoreCash();
  Browser().MoreCash();
  RunFor(1);
  PlayerPrefsManager::CashPref(1000);  // a purchase or reward during the wait is kept
  RunFor(0.99);
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 1000);
  RunFor(0.02);
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 1040);
}

// 2147483640 + 20 would pass the int maximum by 13, so the balance stops at 2147483647.
TEST_F(CharacterSelectionTest, MoreCashSaturatesAtTheTopOfTheRange) {
  Open([] { PlayerPrefsManager::CashPref(2147483640); });
  Browser().MoreCash();
  RunFor(2.01);
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 2147483647);
}

}  // namespace
}  // namespace cp
