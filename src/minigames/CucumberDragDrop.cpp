/*
 * Lets one finger drag a picture and sends it back to its slot on release. The drag events set
 * PositionChecked and Update reads it: while false, the picture moves a step per frame, and on
 * arrival the flag is set and the canvas group dimmed by OnBeginDrag is restored. The trigger
 * event works apart from this and fires Events on contact with the named target.
 */
#include "minigames/CucumberDragDrop.h"

#include "platform/core/GameObject.h"
#include "platform/core/PointerEventData.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace cp {

void CucumberDragDrop::Awake() { rectTransform = gameObject().GetComponent<RectTransform>(); }

void CucumberDragDrop::Update() {
  if (PositionChecked) return;
  // TransitionSpeed must be above 0 for a picture away from its slot, since a step of 0 never
  // arrives.
  if (!DragItem::Glide(gameObject().transform(), slot->transform().position(), TransitionSpeed))
    return;
  PositionChecked = true;
  CanvasGroup& group = *gameObject().GetComponent<CanvasGroup>();
  group.blocksRaycasts = true;
  group.alpha = 1;
}

void CucumberDragDrop::OnBeginDrag(PointerEventData& data) {
  if (!finger_.Begin(data)) return;
  CanvasGroup& group = *gameObject().GetComponent<CanvasGroup>();
  // Lets UI raycasts pass through the held picture; this lasts through the glide, until Update
  // sees it arrive.
  group.blocksRaycasts = false;
  group.alpha = kHeldAlpha;
}

void CucumberDragDrop::OnDrag(PointerEventData& data) {
  if (!finger_.Holds(data)) return;
  DragItem::Follow(*rectTransform, data.delta, *canvas);
  // Stops a glide still under way, which would otherwise pull the picture back while the finger
  // moves it.
  PositionChecked = true;
}

void CucumberDragDrop::OnEndDrag(PointerEventData& data) {
  if (finger_.End(data)) PositionChecked = false;
}

// Every counting entry fires, also one made while the picture glides home across its target.
void CucumberDragDrop::OnTriggerEnter2D(Collider2D& other) {
  if (other.gameObject().name == TriggerName && gameObject().name == SelfName) Events.Invoke();
}

void CucumberDragDrop::RealPosition() {
  // Anchored positions are relative to each rect's own parent and anchors, so this lands on the
  // slot only when both share them; the glide uses world positions instead.
  rectTransform->SetAnchoredPosition(slot->GetComponent<RectTransform>()->anchoredPosition());
}

void CucumberDragDrop::Validate(const CucumberDragDrop& item, ValidationReport& report) {
  report.Set("slot", item.slot);
  report.Set("canvas", item.canvas);
  report.Carries<CanvasGroup>("", item.gameObject());
  report.Carries<RectTransform>("", item.gameObject());
}

void CucumberDragDrop::Describe(TypeBuilder<CucumberDragDrop>& t) {
  t.Field("slot", &CucumberDragDrop::slot)                           // the resting place
      .Field("canvas", &CucumberDragDrop::canvas)                    // its scale converts drags
      .Field("Events", &CucumberDragDrop::Events)                    // on touching the target
      .Field("PositionChecked", &CucumberDragDrop::PositionChecked)  // default false: glides
      .Field("TransitionSpeed", &CucumberDragDrop::TransitionSpeed)  // world units per frame
      .Field("TriggerName", &CucumberDragDrop::TriggerName)          // the target's name
      .Field("SelfName", &CucumberDragDrop::SelfName)                // the picture's own name
      .Op("RealPosition", &CucumberDragDrop::RealPosition);
}

}  // namespace cp
