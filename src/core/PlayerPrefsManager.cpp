/*
 * Maps the game's saved values onto the PlayerPrefs store, each getter and setter pair sharing one
 * key constant so that reads and writes cannot drift apart. No copy is held here: a value written
 * through a setter is what the next getter asks the store for. AddCash builds on the cash pair and
 * on SaturatingAdd.
 */
#include "core/PlayerPrefsManager.h"

#include <climits>

#include "platform/core/PlayerPrefs.h"

namespace cp {

int PlayerPrefsManager::ActivityPref() { return PlayerPrefs::GetInt(kCurrentLevel, 0); }
void PlayerPrefsManager::ActivityPref(int v) { PlayerPrefs::SetInt(kCurrentLevel, v); }
int PlayerPrefsManager::UnlockedActivityPref() { return PlayerPrefs::GetInt(kUnlockedLevel, 0); }
void PlayerPrefsManager::UnlockedActivityPref(int v) { PlayerPrefs::SetInt(kUnlockedLevel, v); }
int PlayerPrefsManager::CharacterPref() { return PlayerPrefs::GetInt(kCurrentCharacter, 0); }
void PlayerPrefsManager::CharacterPref(int v) { PlayerPrefs::SetInt(kCurrentCharacter, v); }
int PlayerPrefsManager::DogPref() { return PlayerPrefs::GetInt(kCurrentDog, 0); }
void PlayerPrefsManager::DogPref(int v) { PlayerPrefs::SetInt(kCurrentDog, v); }
// With nothing stored yet the balance reads as 500, so AddCash(20) on a new save stores 520.
int PlayerPrefsManager::CashPref() { return PlayerPrefs::GetInt(kCash, kDefaultCash); }
void PlayerPrefsManager::CashPref(int v) { PlayerPrefs::SetInt(kCash, v); }
int PlayerPrefsManager::Weapon() { return PlayerPrefs::GetInt(kWeapon, 0); }
void PlayerPrefsManager::Weapon(int v) { PlayerPrefs::SetInt(kWeapon, v); }
std::string PlayerPrefsManager::ModePref() {
  return PlayerPrefs::GetString(kModePref, kDefaultMode);
}
void PlayerPrefsManager::ModePref(const std::string& v) { PlayerPrefs::SetString(kModePref, v); }
int PlayerPrefsManager::Tatoo() { return PlayerPrefs::GetInt(kTatoo, 0); }
void PlayerPrefsManager::Tatoo(int v) { PlayerPrefs::SetInt(kTatoo, v); }
int PlayerPrefsManager::SoundPref() { return PlayerPrefs::GetInt(kSoundPref, 0); }
void PlayerPrefsManager::SoundPref(int v) { PlayerPrefs::SetInt(kSoundPref, v); }
int PlayerPrefsManager::TutorialHelp() { return PlayerPrefs::GetInt(kTutorialHelp, 0); }
void PlayerPrefsManager::TutorialHelp(int v) { PlayerPrefs::SetInt(kTutorialHelp, v); }

// Nothing separates or pads the index, and a negative one keeps its sign: ("car", -1) gives
// "car-1".
std::string PlayerPrefsManager::IndexedKey(const std::string& prefix, int index) {
  return prefix + std::to_string(index);
}

// Widening `a` first makes the sum 64-bit, so it can be compared with the int limits before
// narrowing: 2147483640 + 20 is 2147483660, above INT_MAX, and returns 2147483647.
int PlayerPrefsManager::SaturatingAdd(int a, long long b) {
  long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

void PlayerPrefsManager::AddCash(long long delta) { CashPref(SaturatingAdd(CashPref(), delta)); }

}  // namespace cp
