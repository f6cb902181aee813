#include "menus/DogSelection.h"

#include <string>

#include "core/GameManager.h"
#include "core/PlayerPrefsManager.h"
#include "mission/MoveCamera.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/packages/FreeLookCamera.h"
#include "platform/packages/NavigationMarker.h"
#include "platform/packages/ThirdPersonUserInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"

namespace cp {

namespace {
// Replaces the run-time handlers of `button` (the scene's own stay) by one call on the chooser.
void Take(Button& button, DogSelection& owner, void (DogSelection::*operation)()) {
  button.onClick.RemoveAllListeners();
  button.onClick.AddListener([ref = Ref<DogSelection>(&owner), operation] {
    if (DogSelection* live = ref.Get()) (live->*operation)();
  });
}
}  // namespace

void DogSelection::Start() {
  audioSource_ = GetComponent<AudioSource>();
  chIndex = 0;
  Take(*Left, *this, &DogSelection::Previous);
  Take(*Right, *this, &DogSelection::Next);
  Take(*Select, *this, &DogSelection::SelectDogEvent);
}

void DogSelection::Next() {
  if (chIndex >= kDogs - 1) return;
  Left->gameObject().SetActive(true);
  chIndex += 1;
  Glide();
  if (chIndex >= kDogs - 1) Right->gameObject().SetActive(false);
}

void DogSelection::Previous() {
  if (chIndex <= 0) return;
  Right->gameObject().SetActive(true);
  chIndex -= 1;
  Glide();
  if (chIndex <= 0) Left->gameObject().SetActive(false);
}

void DogSelection::Glide() {
  MoveCamera* glide = movecamera->GetComponent<MoveCamera>();
  Check(glide != nullptr, "the dog chooser's camera has no MoveCamera");
  glide->currentview = At(Views, chIndex, "dog view");
}

void DogSelection::SelectDogEvent() {
  GameObject& dog = *At(Dogs, chIndex, "dog");
  PlayerPrefsManager::DogPref(chIndex);
  if (Animator* animator = dog.GetComponent<Animator>()) animator->Play("Barking");
  if (Rigidbody* body = dog.GetComponent<Rigidbody>()) body->SetIsKinematic(false);
  if (auto* input = dog.GetComponent<ThirdPersonUserInput>()) input->SetEnabled(true);
  if (auto* marker = dog.GetComponent<NavigationMarker>()) marker->SetEnabled(true);
  dog.tag = "Player";
  if (ParticleSystem* effect = At(Particles, chIndex, "dog effect").Get()) effect->Play();
  if (audioSource_) audioSource_->PlayOneShot(audioClip.get());
  DogSelectionPanel->SetActive(false);
  StartRoutine("selectdogevent", selectdogevent(&dog));
}

Routine DogSelection::selectdogevent(Ref<GameObject> dog) {
  co_await Seconds(kBarkSeconds);
  Check(GameManager::Instance != nullptr, "no level manager to fade the dog choice");
  GameManager::Instance->FadeIn();
  co_await Seconds(EventTime);
  if (FreeLookCamera* rig = freecamera.Get()) {
    if (dog)
      rig->SetTarget(&dog->transform());
    else
      Debug::Log(gameObject().Path() + " DogSelection: the chosen dog is gone, camera unchanged");
  }
  SelectDogEvents.Invoke();
}

// The selection reaches each dog's parts by index and times its steps on this object, which
// must therefore stay active while the panel is hidden.
void DogSelection::Validate(const DogSelection& chooser, ValidationReport& report) {
  report.Set("Left", chooser.Left);
  report.Set("Right", chooser.Right);
  report.Set("Select", chooser.Select);
  report.Set("freecamera", chooser.freecamera);
  if (report.Set("movecamera", chooser.movecamera))
    report.Carries<MoveCamera>("movecamera", *chooser.movecamera);
  if (report.AtLeast("Dogs", chooser.Dogs.size(), kDogs, "one per dog") &&
      report.EachSet("Dogs", chooser.Dogs))
    for (const Ref<GameObject>& dog : chooser.Dogs) {
      report.Carries<Animator>("Dogs", *dog);
      report.Carries<Rigidbody>("Dogs", *dog);
      report.Carries<ThirdPersonUserInput>("Dogs", *dog);
      report.Carries<NavigationMarker>("Dogs", *dog);
    }
  if (report.AtLeast("Views", chooser.Views.size(), kDogs, "one per dog"))
    report.EachSet("Views", chooser.Views);
  report.AtLeast("Particles", chooser.Particles.size(), kDogs, "one per dog");
  if (!report.Set("DogSelectionPanel", chooser.DogSelectionPanel)) return;
  for (const GameObject* o = &chooser.gameObject(); o; o = o->parent())
    if (o == chooser.DogSelectionPanel.Get()) {
      report.Breach("DogSelectionPanel",
                    "holds the chooser itself; hiding it would stop the selection");
      return;
    }
}

void DogSelection::Describe(TypeBuilder<DogSelection>& t) {
  t.Field("Left", &DogSelection::Left)           // arrow to the previous dog
      .Field("Right", &DogSelection::Right)      // arrow to the next dog
      .Field("Select", &DogSelection::Select)    // chooses the dog looked at
      .Field("chIndex", &DogSelection::chIndex)  // the dog looked at, 0..2 (0 at start)
      .Field("SelectDogEvents", &DogSelection::SelectDogEvents)  // after the camera hand-over
      .Field("Particles", &DogSelection::Particles)    // effect of each dog, played on choosing
      .Field("EventTime", &DogSelection::EventTime)    // s, default 0: fade to camera hand-over
      .Field("audioClip", &DogSelection::audioClip)    // played once on choosing
      .Field("Dogs", &DogSelection::Dogs)              // the three dogs, by index
      .Field("movecamera", &DogSelection::movecamera)  // the chooser's camera (with MoveCamera)
      .Field("Views", &DogSelection::Views)            // the camera's viewpoint of each dog
      .Field("DogSelectionPanel", &DogSelection::DogSelectionPanel)  // hidden on choosing
      .Field("freecamera", &DogSelection::freecamera)  // the follow camera handed to the dog
      .Op("Next", &DogSelection::Next)
      .Op("Previous", &DogSelection::Previous)
      .Op("SelectDogEvent", &DogSelection::SelectDogEvent);
}

}  // namespace cp
