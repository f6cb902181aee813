/*
 * Places one radar dot per target each frame, relative to the current navigation marker. Targets
 * and dots are paired by index. LateUpdate turns each world offset into the marker's frame, scales
 * metres to display units and caps the result at the rim. Height differences play no part.
 */
#include "platform/packages/NavigationDisplay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/packages/NavigationMarker.h"
#include "platform/ui/RectTransform.h"

namespace cp {

void NavigationDisplay::LateUpdate() {
  const NavigationMarker* marker = NavigationMarker::Current();
  RectTransform* disc = GetComponent<RectTransform>();
  // The shorter list sets the count, so neither is indexed past its end.
  const size_t count = std::min(targets.size(), dots.size());
  if (!marker || !disc) {
    // Without a centre there is no bearing to show, so the dots are hidden rather than left at old
    // places.
    for (size_t i = 0; i < count; ++i)
      if (RectTransform* dot = dots[i].Get()) dot->gameObject().SetActive(false);
    return;
  }
  const Transform& centre = marker->transform();
  const Vec3 forward = centre.rotation().Rotate({0, 0, 1});
  // The angle runs from world +z towards +x, hence x as the first argument: facing +x gives 90
  // degrees.
  const float heading = std::atan2(forward.x, forward.z);
  const float c = std::cos(heading), s = std::sin(heading);
  const float rim = std::min(disc->sizeDelta.x, disc->sizeDelta.y) * 0.5f;
  for (size_t i = 0; i < count; ++i) {
    RectTransform* dot = dots[i].Get();
    if (!dot) continue;
    const GameObject* target = targets[i].Get();
    const bool shown = target && target->activeInHierarchy();
    dot->gameObject().SetActive(shown);
    if (!shown) continue;
    const Vec3 d = target->transform().position() - centre.position();
    // Turned so that the way the centre faces is up: right of it is right on the display.
    const float right = d.x * c - d.z * s;
    // Facing +x, c = 0 and s = 1: a target 10 m towards -z gives right = 10 and ahead = 0.
    const float ahead = d.x * s + d.z * c;
    Vec2 at{right / range * rim, ahead / range * rim};
    const float length = std::hypot(at.x, at.y);
    // Scaling both parts alike keeps the bearing. With range 120 and rim 60, a target 240 m ahead
    // comes to 120 and is cut to 60.
    if (length > rim) at = at * (rim / length);
    dot->SetAnchoredPosition(at);
  }
}

void NavigationDisplay::Validate(const NavigationDisplay& display, ValidationReport& report) {
  report.SameSize("dots", display.dots.size(), "targets", display.targets.size());
  report.Carries<RectTransform>("", display.gameObject());
}

void NavigationDisplay::Describe(TypeBuilder<NavigationDisplay>& t) {
  t.Field("range", &NavigationDisplay::range)         // m, 120: centre to rim
      .Field("targets", &NavigationDisplay::targets)  // objects shown as dots
      .Field("dots", &NavigationDisplay::dots);       // one dot per target
}

}  // namespace cp
