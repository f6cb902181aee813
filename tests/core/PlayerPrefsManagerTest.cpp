/*
 * Checks the typed accessors over the saved values: their defaults, their exact key names, their
 * lack of validation and the saturating cash arithmetic. The accessors are static and work on the
 * store of the live Engine, so a test that touches the store creates an Engine first and starts
 * with nothing saved. Key spellings are part of the save format, so a changed one would lose
 * players' saved values.
 */
#include "core/PlayerPrefsManager.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/SaveManager.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/TypeRegistry.h"
#include "platform/storage/PrefStore.h"
#include "support/TempDir.h"

namespace cp {
namespace {

using P = PlayerPrefsManager;

TEST(PlayerPrefsManagerTest, FreshInstallReadsEveryDefault) {
  Engine engine;
  EXPECT_EQ(P::ActivityPref(), 0);
  EXPECT_EQ(P::UnlockedActivityPref(), 0);
  EXPECT_EQ(P::CharacterPref(), 0);
  EXPECT_EQ(P::DogPref(), 0);
  EXPECT_EQ(P::CashPref(), 500);
  EXPECT_EQ(P::Weapon(), 0);
  EXPECT_EQ(P::ModePref(), "Gangster");
  EXPECT_EQ(P::Tatoo(), 0);
  EXPECT_EQ(P::SoundPref(), 0);
  EXPECT_EQ(P::TutorialHelp(), 0);
  // The indexed flags have no accessor default, so a missing one reads as 0, whatever its number.
  for (const char* prefix : {"Character", "BaseBallBat", "Dog", "car", "Tatto"})
    for (int n : {0, 2, 3, 12})
      EXPECT_EQ(PlayerPrefs::GetInt(P::IndexedKey(prefix, n)), 0) << prefix << n;
  for (const char* key : {"adspur", "Show_Ads", "POP"}) EXPECT_EQ(PlayerPrefs::GetInt(key), 0);
}

TEST(PlayerPrefsManagerTest, EachAccessorWritesItsOwnKey) {
  Engine engine;
  struct Case {
    // Getter and setter share one name; this pointer type picks the overload that takes an int.
    void (*set)(int);
    const char* key;
  };
  const Case cases[] = {
      {&P::ActivityPref, "CurrentLevel"},
      {&P::UnlockedActivityPref, "UnlockedLevel"},
      {&P::CharacterPref, "CurrentCharacter"},
      {&P::DogPref, "CurrentDog"},
      {&P::CashPref, "Cash"},
      {&P::Weapon, "weapon"},
      {&P::Tatoo, "tatoo"},
      {&P::SoundPref, "soundpref"},
      {&P::TutorialHelp, "tutorialhelp"},
  };
  // The values run from 41 to 49, a different one for each key, so two accessors writing to one
  // key would not go unnoticed.
  int value = 40;
  for (const Case& c : cases) {
    c.set(++value);
    // The fallback of -1 is never written here, so a missing key cannot pass for a stored value.
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), value) << c.key;
  }
  P::ModePref("Police");
  EXPECT_EQ(PlayerPrefs::GetString("modePref"), "Police");
}

TEST(PlayerPrefsManagerTest, CashDefaultAppliesOnlyWhileTheKeyIsMissing) {
  Engine engine;
  // A stored 0 must come back as 0 and not as the starting 500, and a negative balance is kept.
  for (int written : {0, -250, 1501, INT_MIN, INT_MAX}) {
    P::CashPref(written);
    EXPECT_EQ(P::CashPref(), written);
  }
  PlayerPrefs::DeleteKey("Cash");
  EXPECT_EQ(P::CashPref(), 500);
}

TEST(PlayerPrefsManagerTest, NoAccessorClampsOrValidates) {
  Engine engine;
  P::ActivityPref(10);
  P::CharacterPref(99);
  P::SoundPref(2);
  EXPECT_EQ(P::ActivityPref(), 10);
  EXPECT_EQ(P::CharacterPref(), 99);
  EXPECT_EQ(P::SoundPref(), 2);
}

TEST(PlayerPrefsManagerTest, IndexedKeysArePlainDecimal) {
  EXPECT_EQ(P::IndexedKey("Character", 12), "Character12");
  EXPECT_EQ(P::IndexedKey("Tatto", 2), "Tatto2");
  EXPECT_EQ(P::IndexedKey("Character", -1), "Character-1");
}

// The sum is limited to the int range: 2147483000 + 1000 would be 2147484000, above INT_MAX, so
// INT_MAX is stored. Zero is no limit: 100 - 300 gives -200.
TEST(PlayerPrefsManagerTest, CashArithmeticSaturatesInsteadOfWrapping) {
  Engine engine;
  struct Case {
    int start;
    long long delta;
    int expected;
  };
  const Case cases[] = {
      {500, 1000, 1500},     {2147483000, 1000, INT_MAX},
      {INT_MAX, 1, INT_MAX}, {-2147483000, -1000, INT_MIN},
      {100, -300, -200},
  };
  for (const Case& c : cases) {
    P::CashPref(c.start);
    P::AddCash(c.delta);
    EXPECT_EQ(P::CashPref(), c.expected) << c.start << " + " << c.delta;
  }
}

// Writes through either class must be seen by the other, so the test goes once in each direction.
TEST(PlayerPrefsManagerTest, LevelIndexIsOneKeySharedWithSaveManager) {
  Engine engine;
  engine.Registry().Add<SaveManager>("SaveManager");
  SaveManager& save = engine.CreateObject("Save").AddComponent<SaveManager>();
  save.Activity(4);
  EXPECT_EQ(P::ActivityPref(), 4);
  P::ActivityPref(7);
  EXPECT_EQ(save.Activity(), 7);
}

TEST(PlayerPrefsManagerTest, ValuesSurviveARestartOfTheGame) {
  test::TempDir dir;
  const auto file = dir.Path() / "prefs.json";
  {
    Engine engine(Engine::Options{{}, std::make_unique<PrefStore>(file, nullptr), 1});
    P::CashPref(1234);
    P::ModePref("Police");
    P::ActivityPref(3);
    // Without this step the test would not exercise the normal commit at the end of a frame.
    engine.Step(1.0 / 60);  // the frame's writes are committed at its end
  }
  // The first engine is gone by now, so these values can only come from the file.
  Engine engine(Engine::Options{{}, std::make_unique<PrefStore>(file, nullptr), 1});
  EXPECT_EQ(P::CashPref(), 1234);
  EXPECT_EQ(P::ModePref(), "Police");
  EXPECT_EQ(P::ActivityPref(), 3);
}

}  // namespace
}  // namespace cp
