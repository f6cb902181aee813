#pragma once
// Turns the switching on and off of its object (for example by a timeline's activation track)
// into two event lists.
#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace cp {

class TimelineEvents final : public Component {
 public:
  EventList OnTimelineStart;
  EventList OnTimelineEnd;

  /// Fires OnTimelineStart.
  void OnEnable() override;
  /// Fires OnTimelineEnd.
  void OnDisable() override;

  static void Describe(TypeBuilder<TimelineEvents>& t);
};

}  // namespace cp
