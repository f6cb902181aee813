/*
 * Enters the mission components into the type registry, pairing each C++ class with a string name.
 * The single function holds no state of its own and only fills the registry its caller passes in.
 * Each mission header included here has one matching Add call below, so a new component needs both
 * its include and its line.
 */
#include "core/GameTypes.h"
#include "mission/AIPosition.h"
#include "mission/Activity.h"
#include "mission/ActivityManager.h"
#include "mission/BikeEnterExit.h"
#include "mission/CameraLookAt.h"
#include "mission/CarEnterExit.h"
#include "mission/ChangeCameraViews.h"
#include "mission/Dialogue.h"
#include "mission/DialogueManager.h"
#include "mission/DoorAutomatic.h"
#include "mission/DoorOpenClose.h"
#include "mission/EnvActivator.h"
#include "mission/FridgeDoor.h"
#include "mission/GuideTarget.h"
#include "mission/Lifter.h"
#include "mission/MakeChildAObject.h"
#include "mission/ModelsAnimator.h"
#include "mission/MoveCamera.h"
#include "mission/MoveCharacter.h"
#include "mission/MyTimer.h"
#include "mission/NewDoorController.h"
#include "mission/PlayerAnimationControl.h"
#include "mission/PlayerlookAt.h"
#include "mission/RotateCamera.h"
#include "mission/RotateHelper.h"
#include "mission/RotateObject.h"
#include "mission/RotateObjectSimple.h"
#include "mission/RotateTyre.h"
#include "mission/Rotator.h"
#include "mission/SitInVehicle.h"
#include "mission/Slided.h"
#include "mission/StartTimer.h"
#include "mission/Texting.h"
#include "mission/TimelineController.h"
#include "mission/TimelineEvents.h"
#include "mission/TimelineManager.h"
#include "mission/Trails.h"
#include "mission/TriggerEvent.h"
#include "mission/UIAnchor.h"
#include "mission/WaitTrigger.h"
#include "mission/WaypointGuide.h"
#include "mission/cameraMove.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

// The template argument and the string are separate: renaming a class changes the first but leaves
// the literal as it was, and the compiler does not compare them. Here each string equals its class
// name, letter case included.
void RegisterMissionTypes(TypeRegistry& registry) {
  registry.Add<Activity>("Activity");
  registry.Add<ActivityManager>("ActivityManager");
  registry.Add<Dialogue>("Dialogue");
  registry.Add<DialogueManager>("DialogueManager");
  registry.Add<MyTimer>("MyTimer");
  registry.Add<CarEnterExit>("CarEnterExit");
  registry.Add<BikeEnterExit>("BikeEnterExit");
  registry.Add<SitInVehicle>("SitInVehicle");
  registry.Add<StartTimer>("StartTimer");
  registry.Add<Texting>("Texting");
  registry.Add<TimelineController>("TimelineController");
  registry.Add<TimelineEvents>("TimelineEvents");
  registry.Add<TimelineManager>("TimelineManager");
  // TriggerEvent and WaitTrigger both claim and release their button through ActionButtonProtocol,
  // so a change to that protocol affects both.
  registry.Add<TriggerEvent>("TriggerEvent");
  registry.Add<WaitTrigger>("WaitTrigger");
  // WaypointGuide asks GuideTarget for the current and the occupied target every frame, so the two
  // work as a pair although they are registered separately.
  registry.Add<GuideTarget>("GuideTarget");
  registry.Add<WaypointGuide>("WaypointGuide");
  // The lower-case first letter matches the class; tidying the string alone would break the
  // pairing of name and class.
  registry.Add<cameraMove>("cameraMove");
  registry.Add<CameraLookAt>("CameraLookAt");
  registry.Add<ChangeCameraViews>("ChangeCameraViews");
  registry.Add<MoveCamera>("MoveCamera");
  registry.Add<MoveCharacter>("MoveCharacter");
  registry.Add<PlayerlookAt>("PlayerlookAt");
  registry.Add<RotateCamera>("RotateCamera");
  registry.Add<RotateHelper>("RotateHelper");
  registry.Add<RotateObject>("RotateObject");
  registry.Add<RotateObjectSimple>("RotateObjectSimple");
  registry.Add<RotateTyre>("RotateTyre");
  registry.Add<Rotator>("Rotator");
  registry.Add<Slided>("Slided");
  // Trails and WaitTrigger also have a static Validate, which is not named here; these lines pass
  // just the class and its name.
  registry.Add<Trails>("Trails");
  registry.Add<UIAnchor>("UIAnchor");
  registry.Add<AIPosition>("AIPosition");
  registry.Add<DoorAutomatic>("DoorAutomatic");
  registry.Add<DoorOpenClose>("DoorOpenClose");
  registry.Add<EnvActivator>("EnvActivator");
  registry.Add<FridgeDoor>("FridgeDoor");
  registry.Add<Lifter>("Lifter");
  registry.Add<MakeChildAObject>("MakeChildAObject");
  registry.Add<ModelsAnimator>("ModelsAnimator");
  registry.Add<NewDoorController>("NewDoorController");
  registry.Add<PlayerAnimationControl>("PlayerAnimationControl");
}

}  // namespace cp
