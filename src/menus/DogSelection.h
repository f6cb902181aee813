#pragma once
// The sniffer-dog chooser of the gameplay scene: the arrows glide the chooser's camera from one
// dog to the next, and Select makes the dog looked at the level's controllable "Player" (it
// barks, its effect and a sound play, the choice is stored as the saved dog), hides the chooser,
// and after the fade hands the follow camera to the dog and fires SelectDogEvents. It must not
// sit on or under its own panel: hiding the panel would stop the selection's timed steps.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/storage/Asset.h"

namespace cp {

class AudioSource;
class Button;
class FreeLookCamera;
class MoveCamera;
class ParticleSystem;

class DogSelection final : public Component {
 public:
  static constexpr int kDogs = 3;
  static constexpr float kBarkSeconds = 1.25f;  // s from Select to the fade

  Ref<Button> Left;
  Ref<Button> Right;
  Ref<Button> Select;
  int chIndex = 0;
  EventList SelectDogEvents;
  std::vector<Ref<ParticleSystem>> Particles;
  float EventTime = 0;
  AssetRef<AudioClip> audioClip;
  std::vector<Ref<GameObject>> Dogs;
  Ref<GameObject> movecamera;
  std::vector<Ref<Transform>> Views;
  Ref<GameObject> DogSelectionPanel;
  Ref<FreeLookCamera> freecamera;

  /// Dog 0, and the three buttons' run-time handlers replaced by Previous, Next and Select.
  void Start() override;
  /// The next dog (up to dog 2): Left shown, the camera glides there, Right hidden at dog 2.
  void Next();
  /// The previous dog (down to dog 0): Right shown, the camera glides there, Left hidden at 0.
  void Previous();
  /// Chooses the dog looked at: stored, barking, controllable, "Player"-tagged; panel hidden;
  /// 1.25 s later the fade, EventTime s after that the follow camera and SelectDogEvents.
  void SelectDogEvent();

  /// Three dogs, each with its animator, body, input and marker; a view and effect per dog;
  /// the camera glide, the panel, the follow camera; and the chooser outside its own panel.
  static void Validate(const DogSelection& chooser, ValidationReport& report);
  static void Describe(TypeBuilder<DogSelection>& t);

 private:
  void Glide();
  Routine selectdogevent(Ref<GameObject> dog);

  Ref<AudioSource> audioSource_;
};

}  // namespace cp
