/*
 * Moves a camera from slide to slide by easing two points every frame: the pivot it looks at and
 * the position it stands at. The step methods only change currentWaypoint; Update then reads it,
 * derives both targets from that waypoint and eases towards them, so a change of slide or offset
 * shows as a glide, not a jump. Awake has to run first, as it stores the offsets that Set3DView
 * restores.
 */
#include "mission/Slided.h"

#include <algorithm>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/RotationUtil.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/ui/Input.h"

namespace cp {

void Slided::Awake() {
  // Saved before the early return, so Set3DView works even when there are no waypoints.
  oldDecalX = decalX;
  oldDecalY = decalY;
  if (waypoints.empty() || !waypoints[0]) return;
  const Vec3 start = OffsetPoint(*waypoints[0]);
  currentCameraPosition = nextCameraPosition = start;
  currentPivotPosition = nextPivotPosition = start;
  // The camera starts at the first waypoint's offset point, but the pivot at the current slide.
  // With currentWaypoint 2, the view already faces slide 2 while the camera glides there from
  // slide 0.
  if (GameObject* slide = CurrentSlide()) currentPivotPosition = slide->transform().position();
}

void Slided::Update() {
  if (Input::GetKeyDown("right")) GoToNextSlide();
  if (Input::GetKeyDown("left")) GoToPrevSlide();
  // The smoothing time scales with the frame time: at 60 frames per second 14.5 gives about 0.24
  // s, at 30 about 0.48 s. A larger camspeed therefore means a slower camera, and the same holds
  // for pivotspeed.
  cameraSmoothTime_ = Time::deltaTime() * camspeed;
  pivotSmoothTime_ = Time::deltaTime() * pivotspeed;
  GameObject* slide = CurrentSlide();
  if (!slide) return;
  nextPivotPosition = slide->transform().position();
  nextCameraPosition = OffsetPoint(*slide);
  currentPivotPosition = {
      InterpolateValue(currentPivotPosition.x, nextPivotPosition.x, pivotSmoothTime_, 0),
      InterpolateValue(currentPivotPosition.y, nextPivotPosition.y, pivotSmoothTime_, 0),
      InterpolateValue(currentPivotPosition.z, nextPivotPosition.z, pivotSmoothTime_, 0)};
  if (slidepivot) slidepivot->transform().SetPosition(currentPivotPosition);
  currentCameraPosition = {
      InterpolateValue(currentCameraPosition.x, nextCameraPosition.x, cameraSmoothTime_, 0),
      InterpolateValue(currentCameraPosition.y, nextCameraPosition.y, cameraSmoothTime_, 0),
      InterpolateValue(currentCameraPosition.z, nextCameraPosition.z, cameraSmoothTime_, 0)};
  transform().SetPosition(currentCameraPosition);
  // Runs after both moves, so the camera turns from its new position towards the pivot's new
  // position.
  RotationUtil::LookAt(transform(),
                       slidepivot ? slidepivot->transform().position() : currentPivotPosition);
}

void Slided::OnTriggerEnter(Collider&) {
  Debug::Log("Slide enter " + std::to_string(currentWaypoint));
}

void Slided::OnTriggerExit(Collider&) {
  Debug::Log("Slide exit " + std::to_string(previoustWaypoint));
}

void Slided::GoToNextSlide() {
  previoustWaypoint = currentWaypoint;
  // An empty list gives last = -1, so the index stays at 0. The cast to int matters: an unsigned
  // size would wrap round instead.
  const int last = static_cast<int>(waypoints.size()) - 1;
  if (currentWaypoint < last) currentWaypoint += 1;
}

void Slided::GoToPrevSlide() {
  previoustWaypoint = currentWaypoint;
  if (currentWaypoint > 0) currentWaypoint -= 1;
}

void Slided::GoToSlideNumber(int num) {
  previoustWaypoint = currentWaypoint;
  const int last = static_cast<int>(waypoints.size()) - 1;
  // With five slides, 9 becomes 4 and -3 becomes 0; with none, the result is 0, not -1.
  currentWaypoint = num < 0 ? 0 : (num > last ? std::max(last, 0) : num);
}

// zoomValue is kept, so the camera holds its distance.
void Slided::Reset3DView() {
  decalX = 0;
  decalY = 0;
}

void Slided::Set3DView() {
  decalX = oldDecalX;
  decalY = oldDecalY;
}

float Slided::InterpolateValue(float ValueA, float ValueB, float Smooth, float Velocity) {
  // Velocity is a copy and Update passes 0, so no speed carries over from one frame to the next.
  return MathUtil::SmoothDamp(ValueA, ValueB, Velocity, Smooth, Time::deltaTime());
}

GameObject* Slided::CurrentSlide() {
  const bool inRange = currentWaypoint >= 0 && currentWaypoint < static_cast<int>(waypoints.size());
  GameObject* slide = inRange ? waypoints[static_cast<size_t>(currentWaypoint)].Get() : nullptr;
  if (slide) {
    // Clearing the flag lets a later loss of the slide be logged again.
    reportedNoSlide_ = false;
    return slide;
  }
  if (!reportedNoSlide_)
    Debug::Log(gameObject().Path() + " Slided: no slide " + std::to_string(currentWaypoint) +
               " among " + std::to_string(waypoints.size()) + " waypoints, standing still");
  reportedNoSlide_ = true;
  return nullptr;
}

Vec3 Slided::OffsetPoint(const GameObject& waypoint) const {
  // For an unrotated, unscaled waypoint at (10, 0, 5), the default offsets give (10, 0, 5.9).
  return waypoint.transform().TransformPoint({decalX, decalY, zoomValue});
}

void Slided::Describe(TypeBuilder<Slided>& t) {
  t.Field("slidepivot", &Slided::slidepivot)     // object the camera looks at, eased to the slide
      .Field("camspeed", &Slided::camspeed)      // camera smoothing time per second, default 14.5
      .Field("pivotspeed", &Slided::pivotspeed)  // pivot smoothing time per second, default 12.5
      .Field("decalX", &Slided::decalX)          // camera offset along the slide's x axis
      .Field("decalY", &Slided::decalY)          // camera offset along the slide's y axis
      .Field("zoomValue", &Slided::zoomValue)    // camera offset along the slide's z axis, 0.9
      .Field("currentWaypoint", &Slided::currentWaypoint)  // the slide shown first, default 0
      .Field("waypoints", &Slided::waypoints)              // the slides in order
      .Op("GoToNextSlide", &Slided::GoToNextSlide)
      .Op("GoToPrevSlide", &Slided::GoToPrevSlide)
      .Op("GoToSlideNumber", &Slided::GoToSlideNumber)
      .Op("Reset3DView", &Slided::Reset3DView)
      .Op("Set3DView", &Slided::Set3DView);
}

}  // namespace cp
