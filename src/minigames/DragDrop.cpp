/*
 * Moves the tattoo machine with the finger and tells the studio when to draw. Entering the tagged
 * area starts sound, animation and drawing, leaving it stops sound and drawing, and releasing the
 * machine snaps it home. Drawing progress lives in the TattooController, reached through its
 * shared instance. Parentfalse and EventsInvoke are separate operations that the drag handlers do
 * not call.
 */
#include "minigames/DragDrop.h"

#include "minigames/TattooController.h"
#include "mission/DialogueManager.h"
#include "mission/TimelineManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/PointerEventData.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace cp {

namespace {
TattooController& Studio() {
  Check(TattooController::instance.Get() != nullptr, "there is no tattoo studio");
  return *TattooController::instance;
}

// The component T the machine (or its slot) must carry.
template <class T>
T& Need(const GameObject& object, const char* what) {
  T* component = object.GetComponent<T>();
  Check(component != nullptr, what);
  return *component;
}
}  // namespace

void DragDrop::Awake() { rectTransform = gameObject().GetComponent<RectTransform>(); }

void DragDrop::OnBeginDrag(PointerEventData& data) {
  if (!finger_.Begin(data)) return;
  // The hint is chosen once, on the first drag: later drags keep it.
  if (!HelpCheck) {
    TattooController& studio = Studio();
    // Hides the old hint before its reference is overwritten, as nothing here could reach it
    // afterwards. ParentTatoo picks the new hint from the studio's list, so it must be set before
    // the first drag.
    if (Help) Help->SetActive(false);
    Help = At(studio.Help, studio.ParentTatoo, "Help");
    Help->SetActive(true);
    HelpCheck = true;
  }
  CanvasGroup& group = Need<CanvasGroup>(gameObject(), "the tattoo machine has no CanvasGroup");
  group.blocksRaycasts = false;
  group.alpha = kHeldAlpha;
}

void DragDrop::OnDrag(PointerEventData& data) {
  if (finger_.Holds(data)) DragItem::Follow(*rectTransform, data.delta, *canvas);
}

void DragDrop::OnEndDrag(PointerEventData& data) {
  if (!finger_.End(data)) return;
  // OnTatooButtonUp has to accept calls with no matching OnTatooButtonDown: a release away from
  // the area reaches it, and snapping home out of the area can call it again through
  // OnTriggerExit2D.
  Studio().OnTatooButtonUp();
  RealPosition();
  Need<Animator>(gameObject(), "the tattoo machine has no Animator").SetEnabled(false);
  if (Help) Help->SetActive(true);
}

void DragDrop::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject().CompareTag(kAreaTag)) return;
  AudioSource& sound = Need<AudioSource>(gameObject(), "the tattoo machine has no AudioSource");
  // OnTriggerExit2D disables the source, and a disabled one does not play, so enabling must come
  // before Play.
  sound.SetEnabled(true);
  if (!sound.isPlaying()) sound.Play();
  TattooController& studio = Studio();
  // Above 1 just the sound has started; the hint, animation and drawing stay as they are. A value
  // of exactly 1 still goes on to draw.
  if (studio.TatooSliderValue > 1) return;
  if (Help) Help->SetActive(false);
  Need<Animator>(gameObject(), "the tattoo machine has no Animator").SetEnabled(true);
  studio.OnTatooButtonDown();
}

void DragDrop::OnTriggerExit2D(Collider2D&) {
  // The studio may already be gone when the machine's area is switched off with the scene.
  if (TattooController* studio = TattooController::instance.Get()) studio->OnTatooButtonUp();
  Need<AudioSource>(gameObject(), "the tattoo machine has no AudioSource").SetEnabled(false);
}

void DragDrop::RealPosition() {
  rectTransform->SetAnchoredPosition(
      Need<RectTransform>(*slot, "the tattoo machine's slot has no RectTransform")
          .anchoredPosition());
  // Undoes what OnBeginDrag set; with blocksRaycasts left false the machine could not be picked up
  // again.
  CanvasGroup& group = Need<CanvasGroup>(gameObject(), "the tattoo machine has no CanvasGroup");
  group.blocksRaycasts = true;
  group.alpha = 1;
}

void DragDrop::help() {
  Help->SetActive(true);
  // This flag belongs to the Image and is separate from the group's blocksRaycasts; a touch needs
  // both to be true.
  Need<Image>(gameObject(), "the tattoo machine has no Image").raycastTarget = true;
}

void DragDrop::Parentfalse() {
  // The timeline manager is optional, and without one the interface step is skipped; the dialogue
  // manager below is required.
  if (Ref<TimelineManager> cutscenes = TimelineManager::Instance()) {
    CanvasGroup& hud = *At(cutscenes->Fade, 0, "Fade");
    hud.alpha = 1;
    hud.blocksRaycasts = true;
  }
  Check(DialogueManager::Instance.Get() != nullptr, "there is no dialogue manager");
  DialogueManager::Instance->LoadDialogue(kDoneLine);
  if (GameObject* parent = gameObject().parent()) parent->SetActive(false);
}

void DragDrop::EventsInvoke() { StartRoutine("EventsInvoke", InvokeLists()); }

Routine DragDrop::InvokeLists() {
  Events.Invoke();
  // EventWait is read after Events has run, so a handler in that list can still change the delay.
  co_await Seconds(EventWait);
  WaitEvents.Invoke();
}

void DragDrop::Validate(const DragDrop& machine, ValidationReport& report) {
  report.Set("slot", machine.slot);
  report.Set("canvas", machine.canvas);
  const GameObject& self = machine.gameObject();
  // Awake stores the RectTransform without a test and the drag code dereferences it, so a machine
  // lacking one must be reported here.
  report.Carries<RectTransform>("", self);
  report.Carries<CanvasGroup>("", self);
  report.Carries<Image>("", self);
  report.Carries<Animator>("", self);
  report.Carries<AudioSource>("", self);
  report.Carries<Collider2D>("", self);
}

void DragDrop::Describe(TypeBuilder<DragDrop>& t) {
  t.Field("slot", &DragDrop::slot)                 // the resting place
      .Field("canvas", &DragDrop::canvas)          // its scale converts drags
      .Field("Events", &DragDrop::Events)          // EventsInvoke, first
      .Field("WaitEvents", &DragDrop::WaitEvents)  // EventsInvoke, EventWait s later
      .Field("EventWait", &DragDrop::EventWait)    // s
      .Field("Help", &DragDrop::Help)              // the hint beside the machine
      .Op("RealPosition", &DragDrop::RealPosition)
      .Op("help", &DragDrop::help)
      .Op("Parentfalse", &DragDrop::Parentfalse)
      .Op("EventsInvoke", &DragDrop::EventsInvoke);
}

}  // namespace cp
