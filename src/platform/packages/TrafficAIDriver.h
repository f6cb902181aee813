#pragma once
// The traffic-vehicle package's AI driver: drives its car along a lane of the streets at a
// cruising speed, slowing into the bends, and stops for whatever stands in the road ahead
// (another car, the player, a parked car) until the way is clear, so cars queue behind each
// other instead of ramming. Switched off, it leaves the car to whoever drives it now.
#include "platform/core/Component.h"

namespace cp {

class CarController;
class TrafficLane;

class TrafficAIDriver final : public Component {
 public:
  Ref<TrafficLane> lane;
  float cruiseSpeed = 9;   // m/s on a straight
  float arriveRadius = 5;  // m: a point counts as passed this close
  float stopDistance = 5;  // m ahead of the bumper at a standstill; grows with speed
  float bumper = 2.3f;     // m from the car's origin to its front

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  /// True while something in the road ahead holds the car.
  bool IsHeld() const { return held_; }
  /// The index of the lane point it drives to now.
  int Target() const { return target_; }

  static void Validate(const TrafficAIDriver& driver, ValidationReport& report);
  static void Describe(TypeBuilder<TrafficAIDriver>& t);

 private:
  bool WayBlocked(CarController& car, float speed) const;
  int target_ = -1;
  bool held_ = false;
  bool reportedMissing_ = false;
};

}  // namespace cp
