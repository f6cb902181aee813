#pragma once
// Scene-wired reactions to the pointer events of a UI element, for example a hold button whose
// press and release call two operations. Each list is called when the event system delivers that
// event to the element's object.
#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace cp {

class EventTrigger final : public Component {
 public:
  EventList pointerDown;
  EventList pointerUp;
  EventList pointerClick;
  EventList beginDrag;
  EventList drag;
  EventList endDrag;
  EventList drop;

  void OnPointerDown(PointerEventData&) override { pointerDown.Invoke(); }
  void OnPointerUp(PointerEventData&) override { pointerUp.Invoke(); }
  void OnPointerClick(PointerEventData&) override { pointerClick.Invoke(); }
  void OnBeginDrag(PointerEventData&) override { beginDrag.Invoke(); }
  void OnDrag(PointerEventData&) override { drag.Invoke(); }
  void OnEndDrag(PointerEventData&) override { endDrag.Invoke(); }
  void OnDrop(PointerEventData&) override { drop.Invoke(); }
  static void Describe(TypeBuilder<EventTrigger>& t);
};

}  // namespace cp
