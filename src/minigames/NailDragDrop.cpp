#include "minigames/NailDragDrop.h"

#include "core/GameManager.h"
#include "mission/TimelineController.h"
#include "platform/core/GameObject.h"
#include "platform/core/PointerEventData.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace cp {

int NailDragDrop::CheckCount = 0;

void NailDragDrop::Awake() { rectTransform = gameObject().GetComponent<RectTransform>(); }

// Every picture starts the count again: the pictures of one design must all be on before the
// first drop.
void NailDragDrop::Start() { CheckCount = 0; }

void NailDragDrop::Update() {
  if (PositionChecked) return;
  if (DragItem::Glide(gameObject().transform(), slot->transform().position(), TransitionSpeed))
    PositionChecked = true;
}

void NailDragDrop::OnBeginDrag(PointerEventData& data) {
  if (finger_.Begin(data)) help->SetActive(false);
}

void NailDragDrop::OnDrag(PointerEventData& data) {
  if (!finger_.Holds(data)) return;
  DragItem::Follow(*rectTransform, data.delta, *canvas);
  PositionChecked = true;
}

void NailDragDrop::OnEndDrag(PointerEventData& data) {
  if (finger_.End(data)) PositionChecked = false;
}

void NailDragDrop::OnTriggerEnter2D(Collider2D& other) {
  if (other.gameObject().name != TriggerName || gameObject().name != SelfName) return;
  CheckCount += 1;
  // Its own trigger goes off, so the same picture never counts twice.
  gameObject().GetComponent<BoxCollider2D>()->SetEnabled(false);
  StartRoutine("Collide", Collide());
  if (CheckCount == kNails) StartRoutine("Complete", Complete());
}

void NailDragDrop::RealPosition() {
  rectTransform->SetAnchoredPosition(slot->GetComponent<RectTransform>()->anchoredPosition());
}

Routine NailDragDrop::Collide() {
  StartParticle->gameObject().SetActive(true);
  HeartParticle->Play();
  Nail->SetActive(true);
  gameObject().GetComponent<Image>()->SetEnabled(false);
  co_await Seconds(kBurstSeconds);
  StartParticle->gameObject().SetActive(false);
  // Switching the picture off ends its routines: Complete has finished 1.2 s before.
  gameObject().SetActive(false);
}

Routine NailDragDrop::Complete() {
  GameManager::Instance->FadeIn();
  co_await Seconds(kCutsceneDelay);
  gameObject().GetComponent<TimelineController>()->Play();
  TimeLine->SetActive(true);
}

void NailDragDrop::Validate(const NailDragDrop& item, ValidationReport& report) {
  report.Set("slot", item.slot);
  report.Set("canvas", item.canvas);
  report.Set("StartParticle", item.StartParticle);
  report.Set("HeartParticle", item.HeartParticle);
  report.Set("Nail", item.Nail);
  report.Set("TimeLine", item.TimeLine);
  report.Set("help", item.help);
  report.Carries<BoxCollider2D>("", item.gameObject());
  report.Carries<Image>("", item.gameObject());
  report.Carries<TimelineController>("", item.gameObject());
}

void NailDragDrop::Describe(TypeBuilder<NailDragDrop>& t) {
  t.Field("slot", &NailDragDrop::slot)                           // the resting place
      .Field("canvas", &NailDragDrop::canvas)                    // its scale converts drags
      .Field("PositionChecked", &NailDragDrop::PositionChecked)  // default false: glides
      .Field("TransitionSpeed", &NailDragDrop::TransitionSpeed)  // world units per frame
      .Field("TriggerName", &NailDragDrop::TriggerName)          // this picture's nail
      .Field("SelfName", &NailDragDrop::SelfName)                // the picture's own name
      .Field("StartParticle", &NailDragDrop::StartParticle)      // burst
      .Field("HeartParticle", &NailDragDrop::HeartParticle)      // played on a right drop
      .Field("Nail", &NailDragDrop::Nail)                        // the finished nail
      .Field("TimeLine", &NailDragDrop::TimeLine)                // on at completion
      .Field("help", &NailDragDrop::help)                        // hint, hidden when picked up
      .Op("RealPosition", &NailDragDrop::RealPosition);
}

}  // namespace cp
