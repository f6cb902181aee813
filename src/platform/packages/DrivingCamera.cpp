/*
 * Keeps a chase camera behind a car. LateUpdate hands each frame to Place, which derives a wanted
 * point from the car's heading, pulls it in front of static obstacles, eases towards it and then
 * aims ahead of the car. The snap_ flag makes the next placement jump instead of ease.
 */
#include "platform/packages/DrivingCamera.h"

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/packages/CarController.h"
#include "platform/physics/PhysicsWorld.h"

namespace cp {

void DrivingCamera::OnEnable() { snap_ = true; }

void DrivingCamera::LateUpdate() {
  // Returning here leaves snap_ set, so a pending jump waits until there is a car.
  if (!targetCar) {
    if (!reportedMissing_)
      Debug::Log("DrivingCamera on \"" + gameObject().Path() + "\": no target car to follow");
    reportedMissing_ = true;
    return;
  }
  Place(snap_);
  snap_ = false;
}

// Clearing reportedMissing_ lets a later loss of the target be logged again.
void DrivingCamera::SetTargetCar(CarController* car) {
  targetCar = car;
  snap_ = true;
  reportedMissing_ = false;
}

void DrivingCamera::Place(bool snap) {
  const Transform& car = targetCar->transform();
  // Only the car's heading counts: the view does not roll or pitch with the body.
  Vec3 forward = car.rotation().Rotate({0, 0, 1});
  forward.y = 0;
  // A car pointing straight up or down has no heading left once y is zeroed, so world forward
  // stands in.
  forward = forward.SqrMagnitude() > 1e-6f ? MathUtil::Normalize(forward) : Vec3{0, 0, 1};
  const Vec3 pivot = car.position() + Vec3{0, lookHeight, 0};
  // With height 2.8 and distance 7, a car at the origin facing +z wants the camera at (0, 2.8,
  // -7).
  Vec3 wanted = car.position() + Vec3{0, height, 0} - forward * distance;

  PhysicsWorld& physics = Engine::Current().Service<PhysicsWorld>();
  const Vec3 toCamera = wanted - pivot;
  const float reach = toCamera.Magnitude();
  RaycastHit hit;
  QueryOptions options;
  options.ignore = &targetCar->gameObject();
  // The minimum reach guards the division. A static hit at 4 m with a margin of 0.3 puts the
  // camera 3.7 m from the pivot, and never nearer than 0.5.
  if (reach > 1e-3f && physics.RayCast(pivot, toCamera * (1 / reach), reach, hit, options) &&
      hit.collider && physics.IsStatic(*hit.collider))
    wanted = pivot + toCamera * (std::fmax(hit.distance - wallMargin, 0.5f) / reach);

  Transform& self = transform();
  // The exponential makes easing independent of frame rate: sharpness 5 over 0.02 s covers about
  // 9.5% of the gap.
  const float t = snap ? 1.0f : 1.0f - std::exp(-followSharpness * Time::deltaTime());
  const Vec3 position = MathUtil::Lerp(self.position(), wanted, t);
  self.SetPosition(position);
  // Aimed from the eased position, not the wanted one, so the view stays on the car while the
  // camera lags.
  const Vec3 look = pivot + forward * lookAhead - position;
  if (look.SqrMagnitude() > 1e-6f) self.SetRotation(MathUtil::LookRotation(look));
}

void DrivingCamera::Describe(TypeBuilder<DrivingCamera>& t) {
  t.Field("targetCar", &DrivingCamera::targetCar)                 // the car followed
      .Field("distance", &DrivingCamera::distance)                // m, 7 behind the car
      .Field("height", &DrivingCamera::height)                    // m, 2.8 above it
      .Field("lookHeight", &DrivingCamera::lookHeight)            // m, 1.1: looks at this height
      .Field("lookAhead", &DrivingCamera::lookAhead)              // m, 3 ahead of the car
      .Field("followSharpness", &DrivingCamera::followSharpness)  // 1/s, 5
      .Field("wallMargin", &DrivingCamera::wallMargin)            // m, 0.3 from a wall
      .Op("SetTargetCar", &DrivingCamera::SetTargetCar);
}

}  // namespace cp
