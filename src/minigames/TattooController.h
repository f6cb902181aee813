#pragma once
// The tattoo studio: the player picks a body part of the customer (or of their own character),
// previews and confirms one of its designs, then draws it by holding the tattoo machine on the
// body part until the bar is full; the design fades in with the bar. One per scene, reachable as
// TattooController::instance, which the body-part and design buttons and the machine call into.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/Routine.h"
#include "platform/storage/Asset.h"

namespace cp {

class BodyParts;
class GameObject;
class MoveCamera;
class ParticleSystem;
class Slider;
class TatooMakingCotrols;
class Text;
class Transform;

class TattooController final : public Component {
 public:
  static constexpr float kDrawRate = 0.1f;  // progress per second of holding: 10 s a tattoo

  static Ref<TattooController> instance;  // the studio of the running scene

  Ref<GameObject> TattooControllerGUI;              // root of the studio's interface
  Ref<GameObject> SelectTatooButton;                // confirms the design being previewed
  Ref<MoveCamera> CameraViewer;                     // the studio camera's glide
  Ref<TatooMakingCotrols> TMC;                      // poses the customer
  Ref<GameObject> Camera;                           // the studio camera object
  Ref<GameObject> PlayerDummy;                      // shown while the studio is open
  std::vector<AssetRef<BodyParts>> bodyParts;       // body parts in button order
  std::vector<Ref<Transform>> BodyPartsTransforms;  // entry i: body part i's design models
  std::vector<Ref<Transform>> Views;                // camera viewpoints: 0 at start, i for part i
  Ref<GameObject> BodyPartsButtons;                 // template of a body-part button
  Ref<GameObject> TattooButton;                     // template of a design button
  Ref<GameObject> BackBtn;                          // back from the designs to the body parts
  Ref<GameObject> BodyPartsUIParent;                // holds the body-part buttons
  Ref<GameObject> BodyPartsTattoosParent;           // holds the design buttons
  Ref<GameObject> Tattoos;                          // the design list panel
  int ParentTatoo = 0;                              // the chosen body part
  int ChildTatoo = 0;                               // the chosen design
  Ref<Slider> TatooSlider;                          // the progress bar, 0..1
  float TatooSliderValue = 0;                       // the progress, 0..1
  float MidWait = 0;                                // s between Events and MidEvents at the end
  float lastWait = 0;                               // s between MidEvents and WaitEvents
  bool TatooBool = false;                           // true while the machine is on the body part
  std::vector<Ref<ParticleSystem>> TatooMakeParticle;  // entry i: shown on part i while drawing
  Ref<Text> Progress;                                  // the percentage
  EventList Events, MidEvents, WaitEvents;             // the completion sequence
  std::vector<Ref<GameObject>> Help;                   // entry i: the machine's hint for part i
  bool PlayerTatooBool = false;  // the studio tattoos the player's own character

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  /// Opens the studio: body-part buttons, its interface and camera, the dummy model.
  void InstantiateTattooController();
  /// Makes one button per body part under BodyPartsUIParent, replacing the old ones.
  void InstantiateBodyPartsUserInterface();
  /// Closes the studio and gives the player their camera back.
  void DeActivateTattooController();
  /// Destroys the design buttons.
  void RemoveTattoos();
  /// Glides the studio camera to Views[index].
  void UpdateViews(int index);
  /// The machine touches the body part: drawing goes on.
  void OnTatooButtonDown();
  /// The machine left the body part: drawing pauses (the progress stays).
  void OnTatooButtonUp();
  /// From the design list back to the body parts; the previewed design is hidden.
  void Back();
  /// The model of design `design` of body part `part` (a child of its BodyPartsTransforms).
  GameObject& DesignModel(int part, int design) const;
  /// Sets the alpha of a design model's material colour, keeping its red, green and blue.
  static void SetDesignAlpha(GameObject& model, float alpha);
  /// The label for a progress: value × 100 rounded half to even, then "%".
  static std::string ProgressLabel(float value);
  /// Every per-body-part list has an entry per body part, and the viewpoints cover them.
  static void Validate(const TattooController& studio, ValidationReport& report);
  static void Describe(TypeBuilder<TattooController>& t);

 private:
  Routine invokefunction();
};

}  // namespace cp
