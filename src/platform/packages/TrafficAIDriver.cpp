#include "platform/packages/TrafficAIDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/math/MathUtil.h"
#include "platform/packages/CarController.h"
#include "platform/packages/TrafficLane.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace cp {
namespace {
// Degrees off the way ahead that ask for full steering.
constexpr float kFullLock = 30;
// Share of the cruising speed kept in the sharpest bend.
constexpr float kBendSpeed = 0.45f;
// Metres a waiting car adds to the road it keeps clear ahead.
constexpr float kWaitingMargin = 3;
}  // namespace

void TrafficAIDriver::OnEnable() { target_ = -1; }

void TrafficAIDriver::OnDisable() { held_ = false; }

void TrafficAIDriver::Update() {
  CarController* car = GetComponent<CarController>();
  if (!car || !lane || lane->PointCount() == 0) {
    if (!reportedMissing_)
      Debug::Log("TrafficAIDriver on \"" + gameObject().Path() + "\": no " +
                 (!car ? "CarController" : "lane") + " to drive; the car stays parked");
    reportedMissing_ = true;
    if (car) car->Hold();
    return;
  }
  const Transform& t = transform();
  if (target_ < 0) target_ = lane->Next(lane->Nearest(t.position()));
  Vec3 local = t.InverseTransformPoint(lane->Point(target_));
  if (std::hypot(local.x, local.z) < arriveRadius) {
    const int next = lane->Next(target_);
    if (next < 0) {
      car->Hold();  // the end of an open lane: park there
      return;
    }
    target_ = next;
    local = t.InverseTransformPoint(lane->Point(target_));
  }
  const float angle = std::atan2(local.x, local.z) * MathUtil::kRad2Deg;
  const float steering = std::clamp(angle / kFullLock, -1.0f, 1.0f);
  const float bend = MathUtil::Clamp01(std::fabs(angle) / 90);
  const float wanted = cruiseSpeed * MathUtil::Lerp(1, kBendSpeed, bend);
  const float speed = car->Speed();
  held_ = WayBlocked(*car, speed);
  if (held_) {
    car->Hold();
    return;
  }
  const float throttle = MathUtil::Clamp01((wanted - speed) * 0.5f);
  car->SetInput(throttle, steering, speed > wanted + 2);
}

bool TrafficAIDriver::WayBlocked(CarController& car, float speed) const {
  const Transform& t = car.transform();
  const Quat rotation = t.rotation();
  // A car already waiting looks a little further, so that it does not creep up in steps.
  const float reach = stopDistance + std::max(speed, 0.0f) * 1.0f + (held_ ? kWaitingMargin : 0.0f);
  const Vec3 centre = t.position() + rotation.Rotate({0, 0.9f, bumper + reach * 0.5f});
  QueryOptions options;
  options.ignore = &gameObject();
  PhysicsWorld& physics = Engine::Current().Service<PhysicsWorld>();
  for (Collider* hit : physics.OverlapBox(centre, {0.9f, 0.5f, reach * 0.5f}, rotation, options))
    if (!physics.IsStatic(*hit)) return true;
  return false;
}

void TrafficAIDriver::Validate(const TrafficAIDriver& driver, ValidationReport& report) {
  report.Set("lane", driver.lane);
  report.Carries<CarController>("", driver.gameObject());
}

void TrafficAIDriver::Describe(TypeBuilder<TrafficAIDriver>& t) {
  t.Field("lane", &TrafficAIDriver::lane)                     // the lane it drives along
      .Field("cruiseSpeed", &TrafficAIDriver::cruiseSpeed)    // m/s, 9 on a straight
      .Field("arriveRadius", &TrafficAIDriver::arriveRadius)  // m, 5: a point is passed
      .Field("stopDistance", &TrafficAIDriver::stopDistance)  // m, 5 clear road kept ahead
      .Field("bumper", &TrafficAIDriver::bumper);             // m, 2.3 origin to front
}

}  // namespace cp
