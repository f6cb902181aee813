#pragma once
// A slide-show camera. The slides are waypoint objects; the camera eases towards a point set off
// from the current waypoint (decalX, decalY, zoomValue along the waypoint's own axes) and keeps
// looking at a pivot object that eases towards the waypoint itself. Buttons (or the left and
// right arrow keys) step through the slides. It sits on the camera's object.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

namespace cp {

class Slided final : public Component {
 public:
  Ref<GameObject> slidepivot;
  float camspeed = 14.5f;
  float pivotspeed = 12.5f;
  float decalX = 0;
  float decalY = 0;
  float zoomValue = 0.9f;
  int currentWaypoint = 0;
  std::vector<Ref<GameObject>> waypoints;

  // Working state.
  int previoustWaypoint = 0;
  Vec3 currentPivotPosition;
  Vec3 nextPivotPosition;
  Vec3 currentCameraPosition;
  Vec3 nextCameraPosition;

  /// Keeps the creation-time offsets and starts the camera and pivot at the first slide.
  void Awake() override;
  /// Arrow keys, then one easing step of the pivot and the camera.
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  /// One slide on (stays on the last one).
  void GoToNextSlide();
  /// One slide back (stays on the first one).
  void GoToPrevSlide();
  /// Goes to slide `num`, kept within the first and last slide.
  void GoToSlideNumber(int num);
  /// Puts the camera straight in front of the slide (no sideways or vertical offset).
  void Reset3DView();
  /// Restores the offsets the camera had at creation.
  void Set3DView();
  /// One critically damped step from ValueA towards ValueB (smoothing time, start velocity).
  float InterpolateValue(float ValueA, float ValueB, float Smooth, float Velocity);

  static void Describe(TypeBuilder<Slided>& t);

 private:
  /// The current waypoint, or nullptr (logged once) when there is none to look at.
  GameObject* CurrentSlide();
  Vec3 OffsetPoint(const GameObject& waypoint) const;

  float cameraSmoothTime_ = 0;
  float pivotSmoothTime_ = 0;
  float oldDecalX = 0;
  float oldDecalY = 0;
  bool reportedNoSlide_ = false;
};

}  // namespace cp
