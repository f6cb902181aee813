// The vehicle controller's car on its raycast wheels: driving, steering, braking into reverse,
// parking when switched off, being put back after a roll, a car without its parts, and the same
// inputs giving the same path.
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/packages/CarController.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"
#include "support/PhysicsFixture.h"

namespace cp::test {
namespace {

// The box is 1 high and centred at -0.5, so the road surface lies at y 0. It reaches 200 in each
// direction from the start.
constexpr const char* kRoad =
    R"({"name": "Road", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]})";

// These fragments begin with a comma because CarScene appends them to a component list that
// already holds the collider.
constexpr const char* kBody = R"(, {"type": "Rigidbody", "mass": 1200})";
constexpr const char* kDrivable =
    R"(, {"type": "Rigidbody", "mass": 1200}, {"type": "RaycastVehicle"},
         {"type": "CarController"})";

// Builds the road and one car, leaving the parts after the collider to the caller so that tests
// can omit some. The car starts 0.3 above the road and drops onto its springs.
std::string CarScene(const std::string& carComponents) {
  return std::string(R"({"objects": [)") + kRoad + R"(,
      {"name": "Car", "tag": "Vehicle", "position": [0, 0.3, 0], "components": [
          {"type": "BoxCollider", "center": [0, 0.85, 0], "size": [1.8, 0.9, 4.2]})" +
         carComponents + "]}]}";
}

// Each test begins with a car that has settled. A test that calls Start again gets a new scene, so
// the car is looked up on every use and no reference to it should be kept across a Start.
class CarControllerTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    Start(CarScene(kDrivable));
    Run(1.0);  // settle on the springs
  }
  CarController& Car() { return Get<CarController>("Car"); }
  // Its y is the cosine of the tilt: 1 when level, 0 on the side and -1 on the roof. The limit
  // 0.98 used below allows about 11 degrees.
  Vec3 Up() { return Find("Car").transform().rotation().Rotate({0, 1, 0}); }
};

TEST_F(CarControllerTest, TheCarRestsOnItsFourWheelsAndDrivesForwardOnThrottle) {
  const RaycastVehicle& wheels = Get<RaycastVehicle>("Car");
  EXPECT_TRUE(wheels.IsRolling());
  EXPECT_EQ(wheels.wheelsOnGround(), 4);
  const Vec3 rest = Position("Car");
  // The underside of the collider is 0.4 above the car's origin, so a body lying on the road would
  // put the origin at -0.4. Staying above -0.1 means that the wheels carry it.
  EXPECT_GT(rest.y, -0.1f) << "the springs hold the body off the road";
  // An input holds until the next SetInput, so one call drives the whole run.
  Car().SetInput(1, 0, false);
  Run(3.0);
  EXPECT_GT(Car().Speed(), 8.0f) << "a casual car picks up speed quickly";
  EXPECT_GT(Position("Car").z, rest.z + 10);
  EXPECT_NEAR(Position("Car").x, rest.x, 0.2f) << "straight ahead";
  EXPECT_GT(Up().y, 0.98f) << "level on a flat road";
  Car().SetInput(1, 0, false);
  Run(20.0);
  EXPECT_LE(Car().Speed(), Car().topSpeed + 0.5f) << "the engine stops pushing at top speed";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(CarControllerTest, SteeringTurnsTowardItsSideAndNarrowsWithSpeed) {
  struct Case {
    const char* name;
    float steering;
    float side;  // the sign of x after the turn
  } cases[] = {{"right", 1, 1}, {"left", -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(CarScene(kDrivable));
    Run(1.0);
    Car().SetInput(0.6f, c.steering, false);
    Run(2.0);
    // Multiplying by the side lets one check serve both turns: a left turn that ends at x = -3
    // gives 3.
    EXPECT_GT(Position("Car").x * c.side, 1.0f);
    EXPECT_GT(Up().y, 0.9f) << "a full turn does not tip the car over";
  }
  Start(CarScene(kDrivable));
  Run(1.0);
  // Without throttle the car stays put, which gives the full steering angle to compare with the
  // one at speed.
  Car().SetInput(0, 1, false);
  Run(0.5);
  const float atRest = Car().SteerAngle();
  EXPECT_NEAR(atRest, Car().maxSteerAngle, 0.01f);
  // Builds up speed with the wheels straight, so that only speed separates the second angle from
  // the first.
  Car().SetInput(1, 0, false);
  Run(6.0);
  Car().SetInput(1, 1, false);
  Run(0.5);
  EXPECT_LT(Car().SteerAngle(), atRest * 0.75f) << "less lock at speed";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(CarControllerTest, TheBrakeStopsTheCarThenReversesIt) {
  Car().SetInput(1, 0, false);
  Run(3.0);
  Car().SetInput(0, 0, true);
  Run(2.5);
  EXPECT_LT(Car().Speed(), 0.9f) << "stopped";
  const float stoppedZ = Position("Car").z;
  // The brake input is still the one set above. Speed is signed, so holding it past the stop turns
  // the reading negative.
  Run(2.0);
  EXPECT_LT(Car().Speed(), -1.0f) << "held at a standstill, the brake backs away";
  EXPECT_LT(Position("Car").z, stoppedZ);
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(CarControllerTest, ASwitchedOffControllerParksTheCar) {
  Car().SetInput(1, 0, false);
  Run(3.0);
  Car().SetEnabled(false);
  // Leaves time to roll to a stop before the parked position is taken.
  Run(4.0);
  const Vec3 parked = Position("Car");
  Run(1.0);
  EXPECT_NEAR(Position("Car").z, parked.z, 0.02f) << "held by its brakes";
  Car().SetInput(1, 0, false);
  Run(1.0);
  EXPECT_NEAR(Position("Car").z, parked.z, 0.02f) << "a disabled controller takes no input";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(CarControllerTest, ACarOnItsRoofIsPutBackOnTheRoadAfterAFewSeconds) {
  Car().SetInput(0.5f, 0, false);
  Run(1.0);
  // Lets the car come to rest, so that the position read next is where its wheels last stood.
  Car().SetInput(0, 0, false);
  Run(4.0);
  const Vec3 road = Position("Car");
  Transform& t = Find("Car").transform();
  // Upside down, the collider reaches 1.3 below the origin, so lifting the car by 2 keeps it clear
  // of the road while it is turned.
  t.SetPosition(road + Vec3{0, 2, 0});
  t.SetRotation(Quat::Euler({0, 0, 180}));
  Run(2.0);
  EXPECT_LT(Up().y, 0) << "still upside down";
  // Together with the run before, this brackets the recovery: it must come later than 2 s and no
  // later than 4.5 s after the flip.
  Run(2.5);
  EXPECT_GT(Up().y, 0.95f) << "upright again";
  EXPECT_NEAR(Position("Car").z, road.z, 1.5f) << "where its wheels last stood";
  // A single line also shows that the car was not put back a second time.
  EXPECT_EQ(LogLines("CarController on"), Lines{"CarController on \"Car\": put back on the road"});
  EXPECT_EQ(Faults(), Lines{});
}

// The line names the RaycastVehicle whenever that is missing, even if the Rigidbody is missing
// too; the body is named only when the wheels are there.
TEST_F(CarControllerTest, ACarWithoutItsPartsSaysSoOnceAndStaysParked) {
  struct Case {
    const char* name;
    std::string components;
    const char* line;
  } cases[] = {
      {"no wheels", std::string(kBody) + R"(, {"type": "CarController"})",
       "CarController on \"Car\": no RaycastVehicle; the car stays parked"},
      {"no body", R"(, {"type": "CarController"})",
       "CarController on \"Car\": no RaycastVehicle; the car stays parked"},
      {"wheels but no body", R"(, {"type": "RaycastVehicle"}, {"type": "CarController"})",
       "CarController on \"Car\": no Rigidbody; the car stays parked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is compared as a whole list, so lines left from the previous case would break the
    // match.
    Debug::Clear();
    Start(CarScene(c.components));
    Run(0.5);
    const Vec3 start = Position("Car");
    Car().SetInput(1, 0, false);
    Run(2.0);
    EXPECT_NEAR(Position("Car").z, start.z, 0.01f);
    EXPECT_EQ(LogLines("CarController on"), Lines{c.line}) << "one line, not one a frame";
    EXPECT_EQ(Faults(), Lines{});
  }
}

TEST_F(CarControllerTest, ABikeLeansIntoItsTurnsAndStaysUpright) {
  // The bike is also a four-wheeled vehicle, with a narrow track of 0.3 to each side. Only the
  // child model named by leanModel tilts; the physical body does not.
  Start(std::string(R"({"objects": [)") + kRoad + R"(,
      {"name": "Bike", "position": [0, 0.3, 0], "components": [
          {"type": "BoxCollider", "center": [0, 0.75, 0], "size": [0.6, 0.7, 1.9]},
          {"type": "Rigidbody", "mass": 260},
          {"type": "RaycastVehicle", "wheelRadius": 0.34, "mountHeight": 0.55, "axleFront": 0.72,
           "axleRear": -0.68, "halfTrack": 0.3, "rollInfluence": 0},
          {"type": "CarController", "motorForce": 1500, "brakeForce": 2600, "topSpeed": 24,
           "leanModel": "Bike/Body", "leanAngle": 18}],
       "children": [{"name": "Body"}]}]})");
  Run(1.0);
  CarController& bike = Get<CarController>("Bike");
  bike.SetInput(1, 0, false);
  Run(3.0);
  EXPECT_GT(bike.Speed(), 6.0f);
  bike.SetInput(0.5f, 1, false);
  Run(1.0);
  // The local rotation gives the lean relative to the bike, whichever way it is heading. Its x is
  // the sine of the angle: 0.1 is about 6 degrees, and the full 18 would give about 0.31.
  const Vec3 up = Find("Bike/Body").transform().localRotation.Rotate({0, 1, 0});
  EXPECT_GT(up.x, 0.1f) << "the rider leans right into a right turn";
  EXPECT_GT(Find("Bike").transform().rotation().Rotate({0, 1, 0}).y, 0.95f)
      << "while the body on its four wheels stays up";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(CarControllerTest, TheSameInputsDriveTheSamePath) {
  // Each drive loads the scene anew and samples the position after each second of steering, six
  // points in all.
  auto drive = [&] {
    Start(CarScene(kDrivable));
    std::vector<Vec3> path;
    const float steering[] = {0, 1, -0.5f, 0.3f, -1, 0};
    for (float s : steering) {
      Car().SetInput(1, s, false);
      Run(1.0);
      path.push_back(Position("Car"));
    }
    return path;
  };
  const std::vector<Vec3> first = drive();
  const std::vector<Vec3> second = drive();
  // Stops the test on a mismatch, since the loop below indexes both paths by the length of the
  // first.
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(i);
    // Compared exactly and not within a tolerance, so state left over from the first drive, or a
    // changed order of steps, shows up even when the drift is tiny.
    EXPECT_EQ(first[i].x, second[i].x);
    EXPECT_EQ(first[i].y, second[i].y);
    EXPECT_EQ(first[i].z, second[i].z);
  }
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
