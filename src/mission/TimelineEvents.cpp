#include "mission/TimelineEvents.h"

#include "platform/core/TypeRegistry.h"

namespace cp {

void TimelineEvents::OnEnable() { OnTimelineStart.Invoke(); }

void TimelineEvents::OnDisable() { OnTimelineEnd.Invoke(); }

void TimelineEvents::Describe(TypeBuilder<TimelineEvents>& t) {
  t.Field("OnTimelineStart", &TimelineEvents::OnTimelineStart)  // calls made when switched on
      .Field("OnTimelineEnd", &TimelineEvents::OnTimelineEnd);  // calls made when switched off
}

}  // namespace cp
