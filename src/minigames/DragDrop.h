#pragma once
// The tattoo machine of the tattoo studio: the player drags it onto the customer's body part, and
// while it rests on the tattoo area the tattoo is drawn, with its sound and buzz. Released, it
// snaps back to its slot; the drawing made so far stays.
#include "minigames/DragItem.h"
#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/Routine.h"

namespace cp {

class Canvas;
class GameObject;
class RectTransform;

class DragDrop final : public Component {
 public:
  static constexpr float kHeldAlpha = 0.8f;  // the machine's opacity while held
  static constexpr const char* kAreaTag = "Tatoo";
  static constexpr const char* kDoneLine = "Boots are Poolished, Now Prepare the School Bags.";

  Ref<GameObject> slot;  // the resting place
  Ref<Canvas> canvas;    // its scale converts drags into canvas units
  EventList Events;      // first list of EventsInvoke
  EventList WaitEvents;  // second list of EventsInvoke
  float EventWait = 0;   // s between the two lists
  Ref<GameObject> Help;  // the hint beside the machine; the body part's own after a drag

  void Awake() override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  /// Snaps the machine onto its slot and makes it fully visible and touchable again.
  void RealPosition();
  /// Shows the hint and makes the machine's picture touchable again.
  void help();
  /// Shows the in-game interface, says the closing line and hides the machine's parent.
  void Parentfalse();
  /// Fires Events, then WaitEvents EventWait s later.
  void EventsInvoke();
  /// The slot, canvas and hint are set and the machine carries what it switches.
  static void Validate(const DragDrop& machine, ValidationReport& report);
  static void Describe(TypeBuilder<DragDrop>& t);

 private:
  Routine InvokeLists();

  Ref<RectTransform> rectTransform;
  bool HelpCheck = false;  // the hint has been swapped for the body part's own
  DragItem::Finger finger_;
};

}  // namespace cp
