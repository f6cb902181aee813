#pragma once
// Every saved value of the game, by key, type and default. Each accessor reads or writes the
// preference store directly, each time it is used; none validates or clamps (the readers that
// use a value as an index check it themselves).
#include <string>

namespace cp {

class PlayerPrefsManager {
 public:
  // Keys.
  static constexpr const char* kCurrentLevel = "CurrentLevel";
  static constexpr const char* kUnlockedLevel = "UnlockedLevel";
  static constexpr const char* kCurrentCharacter = "CurrentCharacter";
  static constexpr const char* kCurrentDog = "CurrentDog";
  static constexpr const char* kCash = "Cash";
  static constexpr const char* kWeapon = "weapon";
  static constexpr const char* kModePref = "modePref";
  static constexpr const char* kTatoo = "tatoo";
  static constexpr const char* kSoundPref = "soundpref";
  static constexpr const char* kTutorialHelp = "tutorialhelp";
  static constexpr int kDefaultCash = 500;
  static constexpr const char* kDefaultMode = "Gangster";

  /// "CurrentLevel": index 0..9 of the level to play next or being played (default 0).
  static int ActivityPref();
  static void ActivityPref(int value);
  /// "UnlockedLevel": highest unlocked level index (default 0).
  static int UnlockedActivityPref();
  static void UnlockedActivityPref(int value);
  /// "CurrentCharacter": the chosen player character (default 0).
  static int CharacterPref();
  static void CharacterPref(int value);
  /// "CurrentDog": the chosen sniffer dog (default 0).
  static int DogPref();
  static void DogPref(int value);
  /// "Cash": the in-game money (default 500, the only non-zero default).
  static int CashPref();
  static void CashPref(int value);
  /// "weapon": the chosen bat look (default 0).
  static int Weapon();
  static void Weapon(int value);
  /// "modePref": "Police" or "Gangster" (default "Gangster"); written, never read back.
  static std::string ModePref();
  static void ModePref(const std::string& value);
  /// "tatoo": the chosen tattoo (default 0).
  static int Tatoo();
  static void Tatoo(int value);
  /// "soundpref": music switch, 0 on, 1 off (default 0).
  static int SoundPref();
  static void SoundPref(int value);
  /// "tutorialhelp": 1 once the menu tutorial is done (default 0).
  static int TutorialHelp();
  static void TutorialHelp(int value);

  /// A key made of a prefix and a plain decimal index: ("Character", 12) gives "Character12".
  static std::string IndexedKey(const std::string& prefix, int index);
  /// Adds `delta` to the cash balance in 64 bits and stores it saturated to the int range, so
  /// that a large balance can never wrap round to a negative one.
  static void AddCash(long long delta);
  /// `a + b` saturated to the int range.
  static int SaturatingAdd(int a, long long b);
};

}  // namespace cp
