#pragma once
// A simple character browser: arrows step through the entries, the play button is shown only for
// playable entries (flag "car"+index 1; "Dog0" at start), choosing an entry plays its particle
// effect and a sound and fires two event lists, and a reward button adds 20 cash after 2 s. The
// browsing index is not limited: the arrows stay shown at every step, so the entry -1 can be
// reached; choosing is possible only within the particle list.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/storage/Asset.h"

namespace cp {

class AudioSource;
class Button;
class ParticleSystem;

class CharacterSelection final : public Component {
 public:
  Ref<Button> playbtn;
  Ref<GameObject> Left;
  Ref<GameObject> Right;
  int chIndex = 0;
  EventList SelectCatEvents;
  EventList SelectCatWaitEvents;
  std::vector<Ref<ParticleSystem>> Particles;
  float EventTime = 0;
  AssetRef<AudioClip> audioClip;

  /// Starts at entry 0 as the current character; Left hidden, play shown by the "Dog0" flag.
  void Start() override;
  /// Next entry, then the browse step; landing on entry 0 always shows the play button.
  void Next();
  /// Previous entry, then the browse step.
  void Previous();
  /// Does nothing.
  void Buy();
  /// Chooses the entry: its particles, the sound, then the two event lists EventTime s apart.
  void SelectCatEvent();
  /// Adds 20 to the cash 2 s later.
  void MoreCash();

  static void Describe(TypeBuilder<CharacterSelection>& t);

 private:
  void Browse();
  void ShowPlay(bool shown);
  Routine selectcatevent();
  Routine giveReward(int amount);

  Ref<AudioSource> audioSource;
};

}  // namespace cp
