#include "platform/ui/EventTrigger.h"

#include "platform/core/TypeRegistry.h"

namespace cp {

void EventTrigger::Describe(TypeBuilder<EventTrigger>& t) {
  t.Field("pointerDown", &EventTrigger::pointerDown)       // calls on a press, default none
      .Field("pointerUp", &EventTrigger::pointerUp)        // calls on the release of a press
      .Field("pointerClick", &EventTrigger::pointerClick)  // calls on a click
      .Field("beginDrag", &EventTrigger::beginDrag)        // calls when a drag starts
      .Field("drag", &EventTrigger::drag)                  // calls on every drag movement
      .Field("endDrag", &EventTrigger::endDrag)            // calls when a drag ends
      .Field("drop", &EventTrigger::drop);                 // calls when a drag ends over it
}

}  // namespace cp
