/*
 * Steps an index through the entries and lets the saved flags decide whether the play button
 * shows. Next and Previous move chIndex and pass through Browse, which also saves a playable entry
 * as the current character. Choosing and the cash reward run as routines, since both have a timed
 * second half.
 */
#include "menus/CharacterSelection.h"

#include <string>

#include "core/PlayerPrefsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"

namespace cp {

namespace {
constexpr int kPlayable = 1;
constexpr int kLocked = 0;
constexpr float kRewardSeconds = 2.0f;
constexpr int kReward = 20;
}  // namespace

void CharacterSelection::Start() {
  audioSource = GetComponent<AudioSource>();
  chIndex = 0;
  PlayerPrefsManager::CharacterPref(0);
  Left->SetActive(false);
  // Any flag other than 0 or 1 leaves the play button as the scene set it.
  const int flag = PlayerPrefs::GetInt(PlayerPrefsManager::IndexedKey("Dog", 0), kLocked);
  if (flag == kPlayable)
    ShowPlay(true);
  else if (flag == kLocked)
    ShowPlay(false);
}

void CharacterSelection::Next() {
  chIndex += 1;
  Browse();
  // Must follow Browse, which may just have hidden the button: stepping from -1 to 0 shows play
  // and saves 0 whatever "car0" holds.
  if (chIndex == 0) {
    ShowPlay(true);
    PlayerPrefsManager::CharacterPref(0);
  }
}

void CharacterSelection::Previous() {
  chIndex -= 1;
  Browse();
}

void CharacterSelection::Buy() {}

void CharacterSelection::SelectCatEvent() {
  // With three effects, entries 0 to 2 pass while -1 and 3 are logged and dropped. Ruling out
  // negatives here also keeps the size_t cast below from turning -1 into a huge index.
  if (chIndex < 0 || chIndex >= static_cast<int>(Particles.size())) {
    Debug::Log(gameObject().Path() + " CharacterSelection: entry " + std::to_string(chIndex) +
               " has no particle effect, nothing chosen");
    return;
  }
  // An empty slot in the list is allowed: the sound and events still follow.
  if (ParticleSystem* effect = Particles[static_cast<size_t>(chIndex)].Get()) effect->Play();
  audioSource->PlayOneShot(audioClip.get());
  StartRoutine("selectcatevent", selectcatevent());
}

void CharacterSelection::MoreCash() { StartRoutine("giveReward", giveReward(kReward)); }

void CharacterSelection::Browse() {
  // A key never stored reads as locked. A locked entry hides play but leaves the saved character
  // alone, so moving from a playable 0 to a locked 1 keeps 0 saved.
  if (PlayerPrefs::GetInt(PlayerPrefsManager::IndexedKey("car", chIndex), kLocked) == kPlayable) {
    ShowPlay(true);
    PlayerPrefsManager::CharacterPref(chIndex);
  } else {
    ShowPlay(false);
  }
  Left->SetActive(true);
  Right->SetActive(true);
}

void CharacterSelection::ShowPlay(bool shown) { playbtn->gameObject().SetActive(shown); }

// EventTime is read after the first list has fired, so a handler in that list can still change the
// wait.
Routine CharacterSelection::selectcatevent() {
  SelectCatEvents.Invoke();
  co_await Seconds(EventTime);
  SelectCatWaitEvents.Invoke();
}

Routine CharacterSelection::giveReward(int amount) {
  co_await Seconds(kRewardSeconds);
  // The balance is read after the wait, so whatever changed it meanwhile is kept.
  PlayerPrefsManager::AddCash(amount);
}

void CharacterSelection::Describe(TypeBuilder<CharacterSelection>& t) {
  t.Field("playbtn", &CharacterSelection::playbtn)     // shown only for a playable entry
      .Field("Left", &CharacterSelection::Left)        // browse arrow back (hidden at start)
      .Field("Right", &CharacterSelection::Right)      // browse arrow on
      .Field("chIndex", &CharacterSelection::chIndex)  // the entry looked at (0 at start)
      .Field("SelectCatEvents", &CharacterSelection::SelectCatEvents)          // fired on choosing
      .Field("SelectCatWaitEvents", &CharacterSelection::SelectCatWaitEvents)  // EventTime later
      .Field("Particles", &CharacterSelection::Particles)  // effect of each entry, by index
      .Field("EventTime", &CharacterSelection::EventTime)  // seconds between the two lists
      .Field("audioClip", &CharacterSelection::audioClip)  // played once on choosing
      .Op("Next", &CharacterSelection::Next)
      .Op("Previous", &CharacterSelection::Previous)
      .Op("Buy", &CharacterSelection::Buy)
      .Op("SelectCatEvent", &CharacterSelection::SelectCatEvent)
      .Op("MoreCash", &CharacterSelection::MoreCash);
}

}  // namespace cp
