#pragma once
// The traffic-vehicle package's game control: the one place that puts the player into a
// traffic car or onto a traffic bike and takes the player out again, with the get-in prompt
// and the flag that says the player drives. Getting in takes the vehicle from its AI driver,
// opens the door, seats the player, and hands the driving controls and camera to the vehicle;
// getting out parks the vehicle and puts the player on foot at the handle zone beside it.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace cp {

class DrivingCamera;
class DrivingControls;
class GameObject;
class Transform;
class VehicleEntryDriver;

class TrafficGameControl final : public Component {
 public:
  static Ref<TrafficGameControl> Instance;

  Ref<GameObject> GetInPrompt;       // "get in" prompt shown while boarding is offered
  Ref<DrivingControls> controls;     // the on-screen driving controls the player drives with
  Ref<DrivingCamera> drivingCamera;  // the camera that follows the vehicle driven
  bool driving = false;              // the player drives a traffic vehicle

  void Awake() override;
  void OnDestroy() override;
  /// Puts the player whose entry driver is `driver` into the vehicle filled in on it. With a
  /// reference left unfilled it logs which and does nothing.
  void GetInVehicle(VehicleEntryDriver* driver);
  /// Takes the player out of the vehicle got into last; nothing when nobody drives.
  void GetOutVehicle();
  /// The entry driver of the player driving now (null when nobody drives).
  VehicleEntryDriver* Driver() const;

  static void Describe(TypeBuilder<TrafficGameControl>& t);

 private:
  Routine SwingDoor(Ref<GameObject> door);
  Ref<VehicleEntryDriver> current_;
  Ref<Transform> formerParent_;  // the player's parent before getting in
};

}  // namespace cp
