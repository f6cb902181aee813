// Boarding: a police car of the vehicle controller (enter, the exit button, the siren), a bike,
// and a traffic car through the SitInVehicle waypoint and the traffic package's game control.
#include <string>

#include "core/GameManager.h"
#include "core/LevelFixture.h"
#include "mission/BikeEnterExit.h"
#include "mission/CarEnterExit.h"
#include "mission/SitInVehicle.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/device/MoveInput.h"
#include "platform/packages/CarController.h"
#include "platform/packages/DrivingCamera.h"
#include "platform/packages/DrivingControls.h"
#include "platform/packages/NavigationMarker.h"
#include "platform/packages/TrafficAIDriver.h"
#include "platform/packages/TrafficGameControl.h"
#include "platform/packages/VehicleEntryDriver.h"
#include "platform/packages/VehicleParts.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"

namespace cp {
namespace {

using test::Lines;

// Puts a police car, a bike and a traffic taxi into the level scene and checks what changes hands
// when the player gets in and out: his parent and body, the vehicle's controller, the cameras, the
// driving controls and the navigation markers. The vehicles share one driving camera and one set
// of controls, which start switched off. The police car and the bike are entered by direct calls
// and left through their exit buttons, after which time has to run before the results are read.
// The taxi goes through its waypoint, and there the results are read straight after each call.
constexpr const char* kVehicles = R"(
  {"name": "DriveCam", "active": false, "components": [{"type": "Camera"}, {"type": "DrivingCamera"}]},
  {"name": "DriveUI", "active": false, "components": [{"type": "DrivingControls",
      "SteerLeft": "DriveUI/Left#Button", "SteerRight": "DriveUI/Right#Button",
      "Accelerate": "DriveUI/Gas#Button", "Brake": "DriveUI/Brake#Button"}],
   "children": [
    {"name": "Left", "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Right", "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Gas", "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Brake", "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Exit", "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "BikeExit", "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Siren", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]}]},
  {"name": "PoliceCar", "position": [10, 0.3, 5], "components": [
    {"type": "BoxCollider", "center": [0, 0.85, 0], "size": [1.8, 0.9, 4.2]},
    {"type": "Rigidbody", "mass": 1200, "isKinematic": true}, {"type": "RaycastVehicle"},
    {"type": "CarController", "enabled": false, "controls": "DriveUI#DrivingControls"},
    {"type": "NavigationMarker", "enabled": false},
    {"type": "AudioSource", "enabled": false, "clip": "sounds/siren.wav", "loop": true,
     "playOnAwake": true},
    {"type": "CarEnterExit", "Car": "PoliceCar", "vehicleController": "PoliceCar#CarController",
     "vehicleCamera": "DriveCam#DrivingCamera", "vehicleCanvas": "DriveUI",
     "PlayerPosition": "PoliceCar/ExitMark", "CarExitButton": "DriveUI/Exit#Button",
     "IsPoliceCar": true, "SirenButton": "DriveUI/Siren#Button",
     "asource": "PoliceCar/Radio#AudioSource"}],
   "children": [{"name": "ExitMark", "position": [-2, -0.3, 0], "rotation": [0, -90, 0]},
     {"name": "Radio", "components": [{"type": "AudioSource", "enabled": false,
       "clip": "sounds/engine.wav", "loop": true, "playOnAwake": true}]}]},
  {"name": "Bike", "position": [-10, 0.3, 5], "components": [
    {"type": "BoxCollider", "center": [0, 0.7, 0], "size": [0.5, 0.8, 1.9]},
    {"type": "Rigidbody", "mass": 250, "isKinematic": true},
    {"type": "RaycastVehicle", "halfTrack": 0.25, "axleFront": 0.8, "axleRear": -0.7},
    {"type": "CarController", "enabled": false, "controls": "DriveUI#DrivingControls"},
    {"type": "NavigationMarker", "enabled": false},
    {"type": "BikeEnterExit", "Bike": "Bike", "vehicleController": "Bike#CarController",
     "vehicleCamera": "DriveCam#DrivingCamera", "vehicleCanvas": "DriveUI",
     "PlayerPosition": "Bike/ExitMark", "PlayerSitPosition": "Bike/Saddle",
     "CarExitButton": "DriveUI/BikeExit#Button", "PlayerParent": "Bike/Saddle"}],
   "children": [{"name": "ExitMark", "position": [-1.2, -0.3, 0]},
                {"name": "Saddle", "position": [0, 0.9, -0.2]}]},
  {"name": "Traffic", "components": [{"type": "TrafficGameControl", "GetInPrompt": "Traffic/Prompt",
     "controls": "DriveUI#DrivingControls", "drivingCamera": "DriveCam#DrivingCamera"}],
   "children": [{"name": "Prompt", "active": false},
     {"name": "Lane", "components": [{"type": "TrafficLane"}], "children": [
       {"name": "A", "position": [20, 0, -20]}, {"name": "B", "position": [20, 0, 20]}]}]},
  {"name": "Taxi", "position": [20, 0.3, -15], "components": [
    {"type": "BoxCollider", "center": [0, 0.85, 0], "size": [1.8, 0.9, 4.2]},
    {"type": "Rigidbody", "mass": 1200}, {"type": "RaycastVehicle"}, {"type": "CarController"},
    {"type": "TrafficAIDriver", "lane": "Traffic/Lane#TrafficLane", "cruiseSpeed": 0},
    {"type": "NavigationMarker", "enabled": false},
    {"type": "VehicleParts", "Door": "Taxi/Door", "DoorHandle": "Taxi/Handle", "SeatPoint": "Taxi/Seat"}],
   "children": [{"name": "Door", "position": [-0.9, 0.8, 0.3]},
     {"name": "Handle", "position": [-1.6, 0, 0.3]}, {"name": "Seat", "position": [-0.4, 0.5, 0]}]},
  {"name": "TaxiStop", "position": [18, 0, -15], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
    {"type": "SitInVehicle", "actionbtn": "UI/HUD/Action#Button", "ModeCar": true, "Car": "Taxi",
     "Bike": "Bike"}]},)";

// The helpers are public, and Run is made public too, because the siren test's lambdas call them
// through a VehicleBoardingTest reference; protected members could not be reached that way from
// the test's derived class.
class VehicleBoardingTest : public test::LevelFixture {
 public:
  void SetUp() override {
    LevelFixture::SetUp();
    std::string scene = LevelScene();
    const std::string players = R"(  {"name": "Players")";
    // The fragment ends in a comma and goes in front of the Players entry, which keeps the object
    // list valid JSON. The searched text must match LevelScene's spacing exactly: if it is not
    // found, find gives npos and insert throws std::out_of_range.
    scene.insert(scene.find(players), kVehicles);
    WriteScene("GamePlay", scene);
    StartLevel(0);
    Run(0.5);
  }
  using LevelFixture::Run;
  GameObject& Player() { return *Gm().player; }
  bool Marker(const std::string& path) { return Get<NavigationMarker>(path).enabled(); }
  // Reads the object's own flag, so a child of a switched-off parent can still count as active.
  bool Active(const std::string& path) { return Find(path).activeSelf(); }
  bool Kinematic(const std::string& path) { return Get<Rigidbody>(path).isKinematic; }
  // The siren is the AudioSource on the car itself; the one on the Radio child plays the engine
  // sound and is checked separately.
  bool SirenOn() { return Get<AudioSource>("PoliceCar").enabled(); }
  // A failed ASSERT here leaves only this helper, so the calling test carries on after a refused
  // press.
  void Press(const std::string& path) { ASSERT_TRUE(Get<Button>(path).Click()) << path; }
};

TEST_F(VehicleBoardingTest, ThePoliceCarTakesThePlayerInAndTheExitButtonPutsHimBesideIt) {
  CarEnterExit& car = Get<CarEnterExit>("PoliceCar");
  car.EnterCar();
  EXPECT_TRUE(SirenOn());
  EXPECT_TRUE(Active("DriveUI/Siren"));
  EXPECT_TRUE(Get<AudioSource>("PoliceCar/Radio").enabled());
  // The car is kinematic in the scene data, so entering has to release the body before it can
  // drive.
  EXPECT_FALSE(Kinematic("PoliceCar"));
  EXPECT_TRUE(Get<CarController>("PoliceCar").enabled());
  EXPECT_EQ(Get<DrivingCamera>("DriveCam").targetCar.Get(), &Get<CarController>("PoliceCar"));
  EXPECT_TRUE(Active("DriveCam"));
  EXPECT_TRUE(Active("DriveUI"));
  EXPECT_TRUE(Active("PlayerCamera")) << "handing over PlayerCamera itself leaves it on";
  EXPECT_FALSE(Player().activeSelf());
  EXPECT_TRUE(Marker("PoliceCar"));

  MoveInput::SetKey("up", true);
  Run(2.0);
  MoveInput::SetKey("up", false);
  // The car starts at z = 5, so passing 8 means it covered more than 3 m.
  EXPECT_GT(Find("PoliceCar").transform().position().z, 8.0f) << "the car drove off";
  Press("DriveUI/Exit");
  EXPECT_FALSE(Active("DriveUI/Exit")) << "the first press hides the button";
  EXPECT_FALSE(Get<Button>("DriveUI/Exit").Click()) << "so a second press cannot start another";
  // A frame is 1/64 s here, so 50 frames make 0.78125 s and 52 make 0.8125 s. The 0.8 s fade ends
  // between the two checks, which pins the moment of the exit.
  Run(0.78125);  // 50 frames
  EXPECT_FALSE(Player().activeSelf()) << "the fade covers 0.8 s";
  Frames(2);  // 0.8125 s
  EXPECT_TRUE(Kinematic("PoliceCar"));
  EXPECT_FALSE(Get<CarController>("PoliceCar").enabled());
  EXPECT_FALSE(Active("DriveCam"));
  EXPECT_FALSE(Active("DriveUI"));
  EXPECT_FALSE(Active("PlayerCamera")) << "the exit's handing back leaves PlayerCamera off";
  EXPECT_TRUE(Player().activeSelf());
  // ExitMark is a child of the car and has moved with it, so its current world position is the one
  // to compare with.
  EXPECT_TRUE(Vec3::Approximately(Player().transform().position(),
                                  Find("PoliceCar/ExitMark").transform().position()));
  EXPECT_FALSE(Marker("PoliceCar"));
  // The exit leaves the component disabled, which is why the siren test enables it again before a
  // second ride.
  EXPECT_FALSE(car.enabled());
  EXPECT_FALSE(SirenOn());
  EXPECT_FALSE(Active("DriveUI/Siren"));
  EXPECT_FALSE(Get<AudioSource>("PoliceCar/Radio").enabled());
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(VehicleBoardingTest, TheSirenButtonTogglesAndItsStateOutlastsTheRide) {
  CarEnterExit& car = Get<CarEnterExit>("PoliceCar");
  // The steps share one car and each starts from the state the previous one left, so their order
  // matters. The first press turns the toggle off. Entering again sounds the siren without
  // changing the toggle, so the next press flips it from off to on and nothing is heard to change;
  // only the press after that silences it.
  struct Step {
    const char* what;
    // A plain function pointer takes only lambdas without captures, so the fixture and the car are
    // passed in.
    void (*act)(VehicleBoardingTest&, CarEnterExit&);
    bool siren;
  } steps[] = {
      {"enter", [](VehicleBoardingTest&, CarEnterExit& c) { c.EnterCar(); }, true},
      {"first press", [](VehicleBoardingTest& t, CarEnterExit&) { t.Press("DriveUI/Siren"); },
       false},
      {"exit",
       [](VehicleBoardingTest& t, CarEnterExit&) {
         t.Press("DriveUI/Exit");
         // Longer than the 0.8 s fade, so the exit is complete before the next step enters again.
         t.Run(1.0);
       },
       false},
      {"enter again",
       [](VehicleBoardingTest&, CarEnterExit& c) {
         c.SetEnabled(true);
         c.EnterCar();
       },
       true},
      {"a press leaves it on",
       [](VehicleBoardingTest& t, CarEnterExit&) { t.Press("DriveUI/Siren"); }, true},
      {"the next switches it off",
       [](VehicleBoardingTest& t, CarEnterExit&) { t.Press("DriveUI/Siren"); }, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(*this, car);
    EXPECT_EQ(SirenOn(), s.siren);
  }
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(VehicleBoardingTest, TheBikeCarriesItsRiderWithoutCollisionsAndLetsHimOffBesideIt) {
  Get<BikeEnterExit>("Bike").EnterBike();
  GameObject& p = Player();
  EXPECT_TRUE(p.activeSelf()) << "the rider stays in the world";
  // The parent is the object that PlayerParent names in the scene data, here the saddle.
  EXPECT_EQ(p.transform().parent(), &Find("Bike/Saddle").transform());
  // With a kinematic body, no collider and no gravity, the rider follows the saddle's transform
  // instead of falling or pushing against the bike.
  EXPECT_TRUE(p.GetComponent<Rigidbody>()->isKinematic);
  EXPECT_FALSE(p.GetComponent<CapsuleCollider>()->enabled());
  EXPECT_FALSE(p.GetComponent<Rigidbody>()->useGravity);
  EXPECT_TRUE(p.GetComponent<Animator>()->GetBool("Bike"));
  // The navigation marker passes from the player to the bike, and the checks after the exit expect
  // it to pass back.
  EXPECT_FALSE(p.GetComponent<NavigationMarker>()->enabled());
  EXPECT_TRUE(Marker("Bike"));
  EXPECT_FALSE(Kinematic("Bike"));
  Press("DriveUI/BikeExit");
  EXPECT_TRUE(Active("DriveUI/BikeExit")) << "the bike's exit button stays shown";
  Run(1.0);
  // He ends up at the scene root, not under Players, unlike after the taxi ride.
  EXPECT_EQ(p.transform().parent(), nullptr);
  EXPECT_TRUE(p.GetComponent<CapsuleCollider>()->enabled());
  EXPECT_TRUE(p.GetComponent<Rigidbody>()->useGravity);
  EXPECT_FALSE(p.GetComponent<Animator>()->GetBool("Bike"));
  EXPECT_TRUE(p.GetComponent<NavigationMarker>()->enabled());
  EXPECT_FALSE(Marker("Bike"));
  EXPECT_TRUE(Kinematic("Bike"));
  EXPECT_FALSE(Active("DriveUI"));
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(VehicleBoardingTest, TheWaypointPutsThePlayerIntoTheTrafficCarAndOutAtItsDoor) {
  SitInVehicle& stop = Get<SitInVehicle>("TaxiStop");
  // No frame runs between this call and the checks, so getting in must be finished when it
  // returns. The same holds for getting out below.
  stop.GetInCarBike();
  GameObject& p = Player();
  TrafficGameControl& control = Get<TrafficGameControl>("Traffic");
  EXPECT_TRUE(control.driving);
  // The parent is the car itself; the seat only gives the position.
  EXPECT_EQ(p.transform().parent(), &Find("Taxi").transform());
  EXPECT_TRUE(
      Vec3::Approximately(p.transform().position(), Find("Taxi/Seat").transform().position()));
  EXPECT_FALSE(Get<TrafficAIDriver>("Taxi").enabled()) << "the player took over";
  // The taxi's controller names no controls in the scene data, so this link is made by getting in.
  EXPECT_EQ(Get<CarController>("Taxi").controls.Get(), &Get<DrivingControls>("DriveUI"));
  EXPECT_TRUE(Marker("Taxi"));
  EXPECT_TRUE(Active("DriveCam"));
  EXPECT_FALSE(Active("PlayerCamera"));
  EXPECT_TRUE(Active("UI/HUD/CarControls"));
  EXPECT_FALSE(Active("Traffic/Prompt"));
  EXPECT_FALSE(p.GetComponent<NavigationMarker>()->enabled());

  stop.GetOutCarBike();
  EXPECT_FALSE(control.driving);
  EXPECT_EQ(p.transform().parent(), &Find("Players").transform()) << "back where he stood";
  EXPECT_TRUE(
      Vec3::Approximately(p.transform().position(), Find("Taxi/Handle").transform().position()));
  // This controller is on in the scene data, unlike those of the police car and the bike, so
  // getting out has to switch it off.
  EXPECT_FALSE(Get<CarController>("Taxi").enabled()) << "parked where it was left";
  EXPECT_FALSE(Marker("Taxi"));
  EXPECT_TRUE(Active("PlayerCamera"));
  EXPECT_FALSE(Active("UI/HUD/CarControls"));
  EXPECT_TRUE(p.GetComponent<NavigationMarker>()->enabled());
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(VehicleBoardingTest, GetInWithAVehicleMissingItsPartsSaysWhichAndDoesNothing) {
  // Only the seat and the door are cleared. The handle stays filled in, so the message must name
  // exactly the two missing parts.
  Find("Taxi").GetComponent<VehicleParts>()->SeatPoint = nullptr;
  Find("Taxi").GetComponent<VehicleParts>()->Door = nullptr;
  const Transform* home = Player().transform().parent();
  Get<SitInVehicle>("TaxiStop").GetInCarBike();
  EXPECT_EQ(LogLines("TrafficGameControl"),
            Lines{"TrafficGameControl: get-in on \"Players/P0\" with no seatPoint, door; nothing "
                  "done"});
  // The refusal has to be complete: same parent, the AI driver still on and the player's marker
  // still shown.
  EXPECT_EQ(Player().transform().parent(), home);
  EXPECT_TRUE(Get<TrafficAIDriver>("Taxi").enabled());
  EXPECT_TRUE(Player().GetComponent<NavigationMarker>()->enabled()) << "still on foot";
  // Getting out without having got in must not raise a fault either.
  Get<SitInVehicle>("TaxiStop").GetOutCarBike();
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(VehicleBoardingTest, WithBothModesTheBikeIsFilledInLastAndWins) {
  SitInVehicle& stop = Get<SitInVehicle>("TaxiStop");
  // ModeCar is already set in the scene data, so now both modes are on.
  stop.ModeBike = true;
  // With its parts left empty the bike cannot be boarded, so the test can read what was filled in
  // on the player's entry driver. The taxi's parts are complete, so had the car won, the player
  // would now sit under Taxi and the parent check would fail.
  Find("Bike").AddComponent<VehicleParts>();  // a bike without parts filled in
  const Transform* home = Player().transform().parent();
  stop.GetInCarBike();
  const VehicleEntryDriver& driver = *Player().GetComponent<VehicleEntryDriver>();
  EXPECT_TRUE(driver.gettingOnBike);
  EXPECT_FALSE(driver.gettingOnCar);
  // The bike's values replace the car's in the same driver component, the parts as well as the
  // flags.
  EXPECT_EQ(driver.parts.Get(), Find("Bike").GetComponent<VehicleParts>());
  EXPECT_EQ(Player().transform().parent(), home) << "the bike's parts are not there";
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp
