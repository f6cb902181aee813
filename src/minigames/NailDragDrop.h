#pragma once
// One nail picture of the salon: the player drags it onto its nail. A right drop shows the
// finished nail with a burst; the tenth right drop of all the pictures fades the screen and
// starts the salon's closing cutscene.
#include <string>

#include "minigames/DragItem.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace cp {

class Canvas;
class GameObject;
class ParticleSystem;
class RectTransform;

class NailDragDrop final : public Component {
 public:
  static constexpr int kNails = 10;              // right drops that finish the salon
  static constexpr float kBurstSeconds = 2.0f;   // s the burst shows before the picture goes
  static constexpr float kCutsceneDelay = 0.8f;  // s from the fade to the cutscene

  static int CheckCount;  // right drops so far, shared by every picture

  Ref<GameObject> slot;               // the resting place
  Ref<Canvas> canvas;                 // the canvas the picture lives on
  bool PositionChecked = false;       // true while held or resting, false while gliding back
  float TransitionSpeed = 0;          // world units per frame of the glide (not scaled by time)
  std::string TriggerName;            // object name of this picture's nail
  std::string SelfName;               // object name the picture itself must have
  Ref<ParticleSystem> StartParticle;  // burst on a right drop
  Ref<ParticleSystem> HeartParticle;  // played on a right drop
  Ref<GameObject> Nail;               // the finished nail
  Ref<GameObject> TimeLine;           // switched on when the salon is complete
  Ref<GameObject> help;               // hint hidden once the picture is picked up

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnTriggerEnter2D(Collider2D& other) override;
  /// Puts the picture on its slot's anchored position at once.
  void RealPosition();
  /// Everything a right drop and the completion touch is set, and the picture carries its
  /// trigger, image and cutscene starter.
  static void Validate(const NailDragDrop& item, ValidationReport& report);
  static void Describe(TypeBuilder<NailDragDrop>& t);

 private:
  Routine Collide();
  Routine Complete();

  Ref<RectTransform> rectTransform;
  DragItem::Finger finger_;
};

}  // namespace cp
