// The walkthrough's driving steps: a scripted driver's thumbs on the on-screen driving controls
// (one finger holding accelerate, another on steer-left or steer-right as the road asks, lifted
// in between), braking to a stop, and the expectations on a vehicle's speed and distance.
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/math/MathUtil.h"
#include "platform/packages/CarController.h"
#include "platform/packages/DrivingControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "tooling/WalkthroughDriver.h"
#include "tooling/WalkthroughFormat.h"

namespace cp {

using nlohmann::json;
using WalkthroughFormat::Number;
using WalkthroughFormat::NumberOr;
using WalkthroughFormat::Quoted;

namespace {
// The fingers the driving steps use: the right thumb on the pedals, the left on the steering.
constexpr int kPedalFinger = 2;
constexpr int kSteerFinger = 3;
// Degrees off the way to the target that the driver lets go of the steering within.
constexpr float kStraightEnough = 6;
// m/s the driver keeps to when the target is near, so as not to overshoot it.
constexpr float kApproachSpeed = 7;

void CollectDriven(GameObject& object, const DrivingControls& controls, CarController*& found) {
  if (!object.activeInHierarchy() || found) return;
  if (CarController* car = object.GetComponent<CarController>();
      car && car->enabled() && car->controls.Get() == &controls) {
    found = car;
    return;
  }
  for (const auto& child : object.children()) CollectDriven(*child, controls, found);
}

DrivingControls* ShownControls(GameObject& object) {
  if (!object.activeInHierarchy()) return nullptr;
  if (DrivingControls* c = object.GetComponent<DrivingControls>()) return c;
  for (const auto& child : object.children())
    if (DrivingControls* c = ShownControls(*child)) return c;
  return nullptr;
}

float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

// The controls on screen and the car they drive now; false with `detail` when there are none.
bool WalkthroughDriver::DrivenCar(Ref<DrivingControls>& controls, Ref<CarController>& car,
                                  std::string& detail) {
  for (const auto& root : engine_.ActiveScene().roots())
    if (DrivingControls* c = ShownControls(*root)) {
      controls = c;
      break;
    }
  if (!controls) {
    detail = "no driving controls on screen";
    return false;
  }
  CarController* found = nullptr;
  for (const auto& root : engine_.ActiveScene().roots()) CollectDriven(*root, *controls, found);
  car = found;
  if (!car) detail = "no car is driven with the controls on screen";
  return car.Get() != nullptr;
}

bool WalkthroughDriver::PedalCentre(const Ref<Button>& pedal, Vec2& centre, std::string& detail) {
  if (!pedal) {
    detail = "the driving controls lack a pedal";
    return false;
  }
  return EventSystem::ScreenCenterOf(pedal->gameObject(), centre, &detail) &&
         Reaches(pedal->gameObject(), centre, detail);
}

WalkthroughDriver::Outcome WalkthroughDriver::Drive(const json& args, double within,
                                                    std::string& detail) {
  const std::string path = args["drive"];
  const double radius = NumberOr(args, "radius", 6);
  Ref<GameObject> target = engine_.Find(path);
  if (!target) {
    detail = "no object " + Quoted(path);
    return Outcome::Failed;
  }
  Ref<DrivingControls> controls;
  Ref<CarController> car;
  if (!DrivenCar(controls, car, detail)) return Outcome::Failed;
  Vec2 gas, left, right;
  if (!PedalCentre(controls->Accelerate, gas, detail) ||
      !PedalCentre(controls->SteerLeft, left, detail) ||
      !PedalCentre(controls->SteerRight, right, detail))
    return Outcome::Failed;
  EventSystem& events = EventSystem::Current();
  bool pedalDown = false;
  int steer = 0;  // -1 left, 0 none, 1 right
  auto setPedal = [&](bool down) {
    if (down == pedalDown) return;
    if (down)
      events.PointerDown(kPedalFinger, gas);
    else
      events.PointerUp(kPedalFinger, gas);
    pedalDown = down;
  };
  auto setSteer = [&](int side) {
    if (side == steer) return;
    if (steer != 0) events.PointerUp(kSteerFinger, steer < 0 ? left : right);
    if (side != 0) events.PointerDown(kSteerFinger, side < 0 ? left : right);
    steer = side;
  };
  auto distance = [&] {
    return FlatDistance(car->transform().position(), target->transform().position());
  };
  const bool arrived = StepUntil(within, [&] {
    if (!car || !target || !controls) return false;
    const float d = distance();
    if (d <= radius) return true;
    const Vec3 local = car->transform().InverseTransformPoint(target->transform().position());
    const float angle = std::atan2(local.x, local.z) * MathUtil::kRad2Deg;
    setSteer(std::fabs(angle) <= kStraightEnough ? 0 : angle > 0 ? 1 : -1);
    // Close enough to stop in time on the brake step: coast the last stretch.
    const bool near = d < radius + 0.6f * car->Speed();
    setPedal(!(near && car->Speed() > kApproachSpeed));
    return false;
  });
  setSteer(0);
  setPedal(false);
  Frame();
  if (arrived) return Outcome::Ok;
  if (!car || !target)
    detail = std::string(!car ? "the car" : "the target") + " was destroyed on the way";
  else
    detail = "still " + Number(std::round(distance() * 10) / 10) + " m away";
  return Outcome::Failed;
}

WalkthroughDriver::Outcome WalkthroughDriver::Brake(const json&, double within,
                                                    std::string& detail) {
  Ref<DrivingControls> controls;
  Ref<CarController> car;
  if (!DrivenCar(controls, car, detail)) return Outcome::Failed;
  Vec2 brake;
  if (!PedalCentre(controls->Brake, brake, detail)) return Outcome::Failed;
  EventSystem& events = EventSystem::Current();
  events.PointerDown(kPedalFinger, brake);
  // Held only until the car stands: held longer, the brake reverses.
  const bool stopped = StepUntil(within, [&] { return !car || std::fabs(car->Speed()) < 0.5f; });
  events.PointerUp(kPedalFinger, brake);
  Frame();
  if (stopped) return Outcome::Ok;
  detail = "still at " + Number(std::round(car->Speed() * 10) / 10) + " m/s";
  return Outcome::Failed;
}

WalkthroughDriver::Outcome WalkthroughDriver::ExpectSpeed(const json& args, double within,
                                                          std::string& detail) {
  const std::string path = args["expectSpeed"];
  const double below = NumberOr(args, "below", 1e9), above = NumberOr(args, "above", -1);
  return Holds(within, detail, [&] {
    GameObject* object = engine_.Find(path);
    CarController* car = object ? object->GetComponent<CarController>() : nullptr;
    if (!car) {
      detail = "no CarController on " + Quoted(path);
      return false;
    }
    const double speed = std::fabs(car->Speed());
    detail = "at " + Number(std::round(speed * 10) / 10) + " m/s";
    return speed < below && speed > above;
  });
}

WalkthroughDriver::Outcome WalkthroughDriver::ExpectDistance(const json& args, double within,
                                                             std::string& detail) {
  const std::string from = args["expectDistance"], to = args["to"];
  const double below = NumberOr(args, "below", 1e9), above = NumberOr(args, "above", -1);
  return Holds(within, detail, [&] {
    GameObject* a = engine_.Find(from);
    GameObject* b = engine_.Find(to);
    if (!a || !b) {
      detail = "no object " + Quoted(!a ? from : to);
      return false;
    }
    const double d = FlatDistance(a->transform().position(), b->transform().position());
    detail = Number(std::round(d * 10) / 10) + " m apart";
    return d < below && d > above;
  });
}

}  // namespace cp
