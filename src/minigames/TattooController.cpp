/*
 * Runs the tattoo studio from opening to the finished drawing. Opening builds a button for each
 * loaded body part, takes control from the player and shows the dummy and the studio camera. A
 * previewed design leaves its indexes in ParentTatoo and ChildTatoo, and these select the model
 * and particles used from then on. The draw button only switches TatooBool; Update turns held time
 * into progress, label, bar and opacity, and past 1 it resets the progress and starts the closing
 * events.
 */
#include "minigames/TattooController.h"

#include <cmath>
#include <utility>

#include "core/GameManager.h"
#include "minigames/BodyPart.h"
#include "minigames/BodyParts.h"
#include "minigames/TatooMakingCotrols.h"
#include "mission/MoveCamera.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cp {

// Set in Awake and again in Start, and emptied by OnDestroy. Other classes reach the studio
// through it, so they must expect it to be empty when no studio exists.
Ref<TattooController> TattooController::instance;

namespace {
// The flag of a finished tattoo on the player's own character ("Tatto" + 2).
constexpr const char* kPlayerTattooFlag = "Tatto2";

void DestroyChildren(GameObject& parent) {
  // Destroy only marks: the children stay in the list until the end of the frame.
  for (const auto& child : parent.children()) Destroy(child.get());
}
}  // namespace

// Registered at creation too, so that the buttons it makes when it opens find it.
void TattooController::Awake() { instance = this; }

void TattooController::Start() {
  instance = this;
  // An empty Views list leaves the camera's current viewpoint as it is.
  if (!Views.empty()) CameraViewer->currentview = Views[0];
}

void TattooController::OnDestroy() {
  // Only the registered studio clears the reference; otherwise the end of an old studio would wipe
  // out the registration of a newer one.
  if (instance == this) instance = nullptr;
}

// Has three cases: idle while the button is up, drawing while it is held, and completion. A value
// of exactly 1 still counts as drawing. The frame that takes it past 1 only shows the result, and
// the next frame completes the tattoo, even if the button was released in between.
void TattooController::Update() {
  if (TatooSliderValue <= 1) {
    // Letting go keeps the value, so the next press goes on from the same percentage.
    if (!TatooBool) return;
    At(TatooMakeParticle, ParentTatoo, "TatooMakeParticle")->gameObject().SetActive(true);
    // Scaling by the frame time makes the drawing speed depend on seconds held and not on the
    // frame rate.
    TatooSliderValue += Time::deltaTime() * kDrawRate;
    Progress->SetText(ProgressLabel(TatooSliderValue));
    TatooSlider->SetValue(TatooSliderValue);
    SetDesignAlpha(DesignModel(ParentTatoo, ChildTatoo), TatooSliderValue);
    return;
  }
  // Going back to 0 makes completion run once per tattoo: the next frame takes the first branch
  // again. The bar and label are not touched here and keep their last state until drawing resumes.
  TatooSliderValue = 0;
  // Drawing needs a new press after completion, even if the button is still held down.
  TatooBool = false;
  At(TatooMakeParticle, ParentTatoo, "TatooMakeParticle")->gameObject().SetActive(false);
  StartRoutine("invokefunction", invokefunction());
  // Set only for the player's own tattoo, and only when it is finished. TatooPreference shows the
  // saved design only if this flag is 1, so a design that was confirmed but never drawn does not
  // set it.
  if (PlayerTatooBool) PlayerPrefs::SetInt(kPlayerTattooFlag, 1);
}

// The body-part list is rebuilt on each opening, before the interface is switched on.
void TattooController::InstantiateTattooController() {
  InstantiateBodyPartsUserInterface();
  TattooControllerGUI->SetActive(true);
  GameManager::Instance->PlayerControlOff(Camera.Get());
  PlayerDummy->SetActive(true);
  Camera->SetActive(true);
}

void TattooController::InstantiateBodyPartsUserInterface() {
  // Without this, each opening would add another set of buttons. The old ones go only at the end
  // of the frame, so reopening with 3 parts leaves 6 children under the parent until then.
  DestroyChildren(*BodyPartsUIParent);
  for (int i = 0; i < static_cast<int>(bodyParts.size()); ++i) {
    // A body part whose file did not load has no button; the others keep their indexes.
    if (!bodyParts[i]) {
      Debug::Log("TattooController: body part " + std::to_string(i) + " has no data");
      continue;
    }
    GameObject& button =
        Instantiate(*BodyPartsButtons, BodyPartsButtons->transform().position(),
                    BodyPartsButtons->transform().rotation(), BodyPartsUIParent.Get());
    // Named by index, so that each button can be told apart by its path.
    button.name = "Part" + std::to_string(i);
    // The copy is switched on explicitly, so the template itself may stay inactive in the scene.
    button.SetActive(true);
    Check(button.GetComponent<BodyPart>() != nullptr, "the body-part button has no BodyPart");
    // This is the index into bodyParts, not the position among the buttons: if part 1 has no data,
    // the two buttons of a three-part studio carry 0 and 2.
    button.GetComponent<BodyPart>()->ButtonIndex = i;
    // The child count is tested first, because GetChild(0) needs a first child.
    Check(button.childCount() > 0 && button.GetChild(0).GetComponent<Text>() != nullptr,
          "the body-part button's first child has no Text");
    button.GetChild(0).GetComponent<Text>()->SetText(bodyParts[i]->BodyPartName);
    Debug::Log(std::to_string(i));
  }
}

// Gives control back with the same camera object that was passed on opening. Progress and the
// chosen indexes stay as they are.
void TattooController::DeActivateTattooController() {
  GameManager::Instance->PlayerControlON(Camera.Get());
  PlayerDummy->SetActive(false);
  TattooControllerGUI->SetActive(false);
}

// Like the body-part buttons, these are only marked here and leave the list at the end of the
// frame.
void TattooController::RemoveTattoos() { DestroyChildren(*BodyPartsTattoosParent); }

void TattooController::UpdateViews(int index) {
  Debug::Log(std::to_string(index));
  CameraViewer->currentview = At(Views, index, "Views");
}

// Update does the drawing, so a press and release that both fall between two updates add nothing.
void TattooController::OnTatooButtonDown() { TatooBool = true; }

void TattooController::OnTatooButtonUp() {
  TatooBool = false;
  // Has to happen here: with TatooBool false, Update returns before it reaches the particles.
  At(TatooMakeParticle, ParentTatoo, "TatooMakeParticle")->gameObject().SetActive(false);
}

void TattooController::Back() {
  Debug::Log("Back");
  RemoveTattoos();
  // ParentTatoo names the body part previewed last, so its models are the ones to hide. Before any
  // preview it holds its default, 0, and part 0 is gone through instead.
  Transform& designs = *At(BodyPartsTransforms, ParentTatoo, "BodyPartsTransforms");
  for (int i = 0; i < designs.childCount(); ++i) designs.GetChild(i).gameObject().SetActive(false);
  Tattoos->SetActive(false);
  BodyPartsUIParent->SetActive(true);
}

// A design's index is its child position under the body part's transform, so reordering those
// children changes which model a design button shows.
GameObject& TattooController::DesignModel(int part, int design) const {
  Transform& designs = *At(BodyPartsTransforms, part, "BodyPartsTransforms");
  Check(design >= 0 && design < designs.childCount(), "the design has no model");
  return designs.GetChild(design).gameObject();
}

void TattooController::SetDesignAlpha(GameObject& model, float alpha) {
  Renderer* renderer = model.GetComponent<Renderer>();
  Check(renderer != nullptr && renderer->material() != nullptr, "the design model has no material");
  // The colour is copied and only its alpha replaced: red, green and blue of 0.2, 0.4 and 0.6 stay
  // the same when the alpha goes to 0. The alpha is passed on without clamping, and the last
  // drawing step can be slightly above 1.
  Color color = renderer->material()->color;
  color.a = alpha;
  renderer->material()->SetColor(color);
}

// Halves go to the even number: 0.125 gives 12.5 and so "12%", while 0.375 gives 37.5 and so
// "38%".
std::string TattooController::ProgressLabel(float value) {
  // nearbyint rounds in the current mode, which is to nearest with halves to the even neighbour.
  return std::to_string(static_cast<long long>(std::nearbyint(value * 100.0f))) + "%";
}

// The waits add up: with MidWait 2 and lastWait 3, WaitEvents fire about 5 s after Events. Update
// has already reset the progress when it starts this routine.
Routine TattooController::invokefunction() {
  Events.Invoke();
  co_await Seconds(MidWait);
  MidEvents.Invoke();
  co_await Seconds(lastWait);
  WaitEvents.Invoke();
}

void TattooController::Validate(const TattooController& studio, ValidationReport& report) {
  // The table holds pointers to the references, so one loop can report each under its field name
  // without copying it.
  const std::pair<const char*, const Ref<GameObject>*> objects[] = {
      {"TattooControllerGUI", &studio.TattooControllerGUI},
      {"SelectTatooButton", &studio.SelectTatooButton},
      {"Camera", &studio.Camera},
      {"PlayerDummy", &studio.PlayerDummy},
      {"BodyPartsButtons", &studio.BodyPartsButtons},
      {"TattooButton", &studio.TattooButton},
      {"BackBtn", &studio.BackBtn},
      {"BodyPartsUIParent", &studio.BodyPartsUIParent},
      {"BodyPartsTattoosParent", &studio.BodyPartsTattoosParent},
      {"Tattoos", &studio.Tattoos}};
  for (const auto& [field, ref] : objects) report.Set(field, *ref);
  report.Set("CameraViewer", studio.CameraViewer);
  report.Set("TMC", studio.TMC);
  report.Set("TatooSlider", studio.TatooSlider);
  report.Set("Progress", studio.Progress);
  // The lists below are indexed by body part, so bodyParts sets their size. Views may be longer,
  // since UpdateViews accepts any index in that list.
  const size_t parts = studio.bodyParts.size();
  report.AtLeast("bodyParts", parts, 1, "a body part to choose");
  report.SameSize("BodyPartsTransforms", studio.BodyPartsTransforms.size(), "bodyParts", parts);
  report.SameSize("TatooMakeParticle", studio.TatooMakeParticle.size(), "bodyParts", parts);
  report.SameSize("Help", studio.Help.size(), "bodyParts", parts);
  report.AtLeast("Views", studio.Views.size(), parts, "a viewpoint per body part");
  report.EachSet("BodyPartsTransforms", studio.BodyPartsTransforms);
  report.EachSet("Views", studio.Views);
  report.EachSet("TatooMakeParticle", studio.TatooMakeParticle);
  report.EachSet("Help", studio.Help);
  // A size mismatch is reported above but does not stop the check, so the loop ends with the
  // shorter list. Entries missing on either side are skipped because both are dereferenced below.
  for (size_t i = 0; i < parts && i < studio.BodyPartsTransforms.size(); ++i) {
    if (!studio.bodyParts[i] || !studio.BodyPartsTransforms[i]) continue;
    // DesignModel finds a design by child index, so a body part with 5 designs needs models at
    // children 0 to 4.
    report.Children("BodyPartsTransforms", studio.BodyPartsTransforms[i]->gameObject(),
                    static_cast<int>(studio.bodyParts[i]->Tattoos.size()), "a model per design");
  }
}

void TattooController::Describe(TypeBuilder<TattooController>& t) {
  t.Field("TattooControllerGUI", &TattooController::TattooControllerGUI)     // studio interface
      .Field("SelectTatooButton", &TattooController::SelectTatooButton)      // confirm button
      .Field("CameraViewer", &TattooController::CameraViewer)                // studio camera glide
      .Field("TMC", &TattooController::TMC)                                  // customer poses
      .Field("Camera", &TattooController::Camera)                            // studio camera object
      .Field("PlayerDummy", &TattooController::PlayerDummy)                  // shown while open
      .Field("bodyParts", &TattooController::bodyParts)                      // body-part files
      .Field("BodyPartsTransforms", &TattooController::BodyPartsTransforms)  // design models
      .Field("Views", &TattooController::Views)                              // camera viewpoints
      .Field("BodyPartsButtons", &TattooController::BodyPartsButtons)        // body-part template
      .Field("TattooButton", &TattooController::TattooButton)                // design template
      .Field("BackBtn", &TattooController::BackBtn)                          // back to body parts
      .Field("BodyPartsUIParent", &TattooController::BodyPartsUIParent)      // body-part buttons
      .Field("BodyPartsTattoosParent", &TattooController::BodyPartsTattoosParent)  // designs
      .Field("Tattoos", &TattooController::Tattoos)                      // design list panel
      .Field("ParentTatoo", &TattooController::ParentTatoo)              // default 0
      .Field("ChildTatoo", &TattooController::ChildTatoo)                // default 0
      .Field("TatooSlider", &TattooController::TatooSlider)              // progress bar
      .Field("TatooSliderValue", &TattooController::TatooSliderValue)    // 0..1, default 0
      .Field("MidWait", &TattooController::MidWait)                      // s
      .Field("lastWait", &TattooController::lastWait)                    // s
      .Field("TatooBool", &TattooController::TatooBool)                  // default false
      .Field("TatooMakeParticle", &TattooController::TatooMakeParticle)  // per body part
      .Field("Progress", &TattooController::Progress)                    // percentage label
      .Field("Events", &TattooController::Events)                        // completion, first
      .Field("MidEvents", &TattooController::MidEvents)                  // after MidWait
      .Field("WaitEvents", &TattooController::WaitEvents)                // after lastWait
      .Field("Help", &TattooController::Help)                            // machine hints
      .Field("PlayerTatooBool", &TattooController::PlayerTatooBool)      // default false
      .Op("InstantiateTattooController", &TattooController::InstantiateTattooController)
      .Op("InstantiateBodyPartsUserInterface", &TattooController::InstantiateBodyPartsUserInterface)
      .Op("DeActivateTattooController", &TattooController::DeActivateTattooController)
      .Op("RemoveTattoos", &TattooController::RemoveTattoos)
      .Op("UpdateViews", &TattooController::UpdateViews)
      .Op("OnTatooButtonDown", &TattooController::OnTatooButtonDown)
      .Op("OnTatooButtonUp", &TattooController::OnTatooButtonUp)
      .Op("Back", &TattooController::Back);
}

}  // namespace cp
