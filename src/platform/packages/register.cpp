#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/packages/AICharacterControl.h"
#include "platform/packages/AdCountdown.h"
#include "platform/packages/AnalyticsService.h"
#include "platform/packages/CarController.h"
#include "platform/packages/DrivingCamera.h"
#include "platform/packages/DrivingControls.h"
#include "platform/packages/FreeLookCamera.h"
#include "platform/packages/InterstitialAdNetwork.h"
#include "platform/packages/NavigationDisplay.h"
#include "platform/packages/NavigationMarker.h"
#include "platform/packages/Packages.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/packages/ThirdPersonUserInput.h"
#include "platform/packages/TrafficAIDriver.h"
#include "platform/packages/TrafficGameControl.h"
#include "platform/packages/TrafficLane.h"
#include "platform/packages/VehicleEntryDriver.h"
#include "platform/packages/VehicleParts.h"
#include "platform/packages/VideoAdNetwork.h"

namespace cp {

void InstallPackages(Engine& engine) {
  TypeRegistry& registry = engine.Registry();
  // The third-person character, the player's parts of the traffic-vehicle package and the
  // navigation display.
  registry.Add<ThirdPersonCharacter>("ThirdPersonCharacter");
  registry.Add<ThirdPersonUserInput>("ThirdPersonUserInput");
  registry.Add<AICharacterControl>("AICharacterControl");
  registry.Add<VehicleEntryDriver>("VehicleEntryDriver");
  registry.Add<NavigationMarker>("NavigationMarker");
  registry.Add<NavigationDisplay>("NavigationDisplay");
  // The vehicle controller: the car, its driving camera and the on-screen driving controls.
  registry.Add<CarController>("CarController");
  registry.Add<DrivingCamera>("DrivingCamera");
  registry.Add<DrivingControls>("DrivingControls");
  // The traffic-vehicle package: the game control, the vehicles' parts, lanes and AI drivers.
  registry.Add<TrafficGameControl>("TrafficGameControl");
  registry.Add<VehicleParts>("VehicleParts");
  registry.Add<TrafficLane>("TrafficLane");
  registry.Add<TrafficAIDriver>("TrafficAIDriver");
  // The camera rig.
  registry.Add<FreeLookCamera>("FreeLookCamera");
  // The video advert's countdown, added by the advert overlay.
  registry.Add<AdCountdown>("AdCountdown");
  // The advert and analytics kits keep their state for one run; a new engine is a new run.
  VideoAdNetwork::Reset();
  InterstitialAdNetwork::Reset();
  AnalyticsService::Reset();
}

}  // namespace cp
