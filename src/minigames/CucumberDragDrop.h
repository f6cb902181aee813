#pragma once
// A picture the player drags onto a target on the screen (the cucumber slices onto the eyes):
// touching the right target fires Events; released, it glides back to its slot and rests.
#include <string>

#include "minigames/DragItem.h"
#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace cp {

class Canvas;
class CanvasGroup;
class GameObject;
class RectTransform;

class CucumberDragDrop final : public Component {
 public:
  static constexpr float kHeldAlpha = 0.8f;  // the picture's opacity while held

  Ref<GameObject> slot;          // the resting place; the picture glides to its world position
  Ref<Canvas> canvas;            // the canvas the picture lives on
  EventList Events;              // invoked each time the picture touches its target
  bool PositionChecked = false;  // true while held or resting, false while gliding back
  float TransitionSpeed = 0;     // world units per frame of the glide (not scaled by time)
  std::string TriggerName;       // object name of the target
  std::string SelfName;          // object name the picture itself must have

  void Awake() override;
  void Update() override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnTriggerEnter2D(Collider2D& other) override;
  /// Puts the picture on its slot's anchored position at once.
  void RealPosition();
  /// The slot and the canvas are set, and the picture has its UI group.
  static void Validate(const CucumberDragDrop& item, ValidationReport& report);
  static void Describe(TypeBuilder<CucumberDragDrop>& t);

 private:
  Ref<RectTransform> rectTransform;
  DragItem::Finger finger_;
};

}  // namespace cp
