// Driving by the on-screen controls, with fingers and the mouse through the UI event system and
// with the keyboard, and the driving camera that follows the car and keeps out of walls.
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/device/MoveInput.h"
#include "platform/packages/CarController.h"
#include "platform/packages/DrivingCamera.h"
#include "platform/packages/DrivingControls.h"
#include "platform/ui/EventSystem.h"
#include "support/PhysicsFixture.h"

namespace cp::test {
namespace {

// Screen pixels of the four buttons (a 1280 x 720 screen, canvas scale 1, origin bottom-left).
const Vec2 kLeft{140, 120};
// Neighbouring centres are at least 200 pixels apart and a button is 160 wide, so 40 pixels or
// more stay free between two buttons and a press on one centre cannot also land on the next.
const Vec2 kRight{340, 120};
const Vec2 kGas{1140, 120};
const Vec2 kBrake{940, 120};

// Builds the JSON of one square button centred on a screen point. Screen pixels count from the
// bottom-left corner while anchoredPosition here counts from the middle of the canvas, so half of
// 1280 x 720 is taken off: kGas at (1140, 120) becomes (500, -240).
std::string Pedal(const std::string& name, Vec2 screen) {
  const float x = screen.x - 640;
  const float y = screen.y - 360;
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "RectTransform", "anchoredPosition": [)" +
         std::to_string(x) + "," + std::to_string(y) + R"(], "sizeDelta": [160, 160]},
      {"type": "Image"}, {"type": "Button"}]})";
}

// The extra objects are spliced in between the camera and the canvas, so a non-empty text must end
// with its own comma; the empty default leaves the list valid. References are written as object
// path, '#', component type, so the names given to Pedal have to match the paths under
// DrivingControls.
std::string DriveScene(const std::string& extraRoots = "") {
  return R"({"objects": [
      {"name": "Road", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
      {"name": "Car", "position": [0, 0.3, 0], "components": [
          {"type": "BoxCollider", "center": [0, 0.85, 0], "size": [1.8, 0.9, 4.2]},
          {"type": "Rigidbody", "mass": 1200}, {"type": "RaycastVehicle"},
          {"type": "CarController", "controls": "Canvas/Controls#DrivingControls"}]},
      {"name": "ChaseCam", "components": [{"type": "DrivingCamera", "targetCar": "Car#CarController"}]},)" +
         extraRoots + R"(
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [{"name": "Controls", "components": [{"type": "RectTransform"},
           {"type": "DrivingControls", "SteerLeft": "Canvas/Controls/Left#Button",
            "SteerRight": "Canvas/Controls/Right#Button", "Accelerate": "Canvas/Controls/Gas#Button",
            "Brake": "Canvas/Controls/Brake#Button"}],
         "children": [)" +
         Pedal("Left", kLeft) + "," + Pedal("Right", kRight) + "," + Pedal("Gas", kGas) + "," +
         Pedal("Brake", kBrake) + "]}]}]}";
}

class DrivingControlsTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    Start(DriveScene());
    // The car is created 0.3 m above its resting reference, the road's top face at y = 0, so it
    // gets a second to settle before a test drives it.
    Run(1.0);
  }
  EventSystem& Events() { return EventSystem::Current(); }
  CarController& Car() { return Get<CarController>("Car"); }
};

TEST_F(DrivingControlsTest, TwoFingersAccelerateAndSteerAtOnceAndLiftingStopsBoth) {
  Events().PointerDown(1, kGas);
  // A second pointer id keeps this press apart from the first, so both buttons stay held.
  Events().PointerDown(2, kRight);
  Run(2.0);
  const DrivingControls& controls = Get<DrivingControls>("Canvas/Controls");
  EXPECT_EQ(controls.Throttle(), 1.0f);
  EXPECT_EQ(controls.Steering(), 1.0f);
  EXPECT_GT(Car().Speed(), 4.0f);
  // The car starts at x = 0 heading along +z, which makes its right side +x.
  EXPECT_GT(Position("Car").x, 1.0f) << "turning right";
  Events().PointerUp(2, kRight);
  Events().PointerUp(1, kGas);
  // The release is read back after some frames have run, as the controls need a chance to take it
  // in.
  Run(0.1);
  EXPECT_EQ(controls.Throttle(), 0.0f);
  EXPECT_EQ(controls.Steering(), 0.0f);
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(DrivingControlsTest, TheMouseHoldsTheBrakeAndTheKeysDriveToo) {
  struct Case {
    const char* name;
    const char* key;     // a held movement key, or null
    // Zero asks for no steering at all, not for a small amount.
    float steeringSign;  // the sign of the steering asked for
    bool brake;
  } cases[] = {{"up key accelerates", "up", 0, false},
               {"D steers right", "d", 1, false},
               {"left arrow steers left", "left", -1, false},
               {"down key brakes", "s", 0, true}};
  const DrivingControls& controls = Get<DrivingControls>("Canvas/Controls");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveInput::SetKey(c.key, true);
    Frame();
    // Reduces the steering to -1, 0 or 1, so the table checks the direction and not how far the
    // steering has built up.
    EXPECT_EQ(controls.Steering() > 0   ? 1.0f
              : controls.Steering() < 0 ? -1.0f
                                        : 0.0f,
              c.steeringSign);
    EXPECT_EQ(controls.Braking(), c.brake);
    // Let go before the next row, or a held "d" would still be steering right while "left" is
    // tested.
    MoveInput::SetKey(c.key, false);
  }
  Events().PointerDown(0, kGas);
  Run(2.0);
  Events().PointerUp(0, kGas);
  // Taken as the gas is released, so the braking check is relative: from 10 the car must drop
  // below 5, whatever speed it reached.
  const float fast = Car().Speed();
  Events().PointerDown(0, kBrake);
  Run(1.0);
  EXPECT_TRUE(controls.Braking());
  EXPECT_LT(Car().Speed(), fast * 0.5f) << "the mouse on the brake slows the car";
  Events().PointerUp(0, kBrake);
  Run(0.1);
  EXPECT_FALSE(controls.Braking());
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(DrivingControlsTest, TheCameraFollowsBehindTheCarAndKeepsOutOfAWall) {
  Events().PointerDown(1, kGas);
  Run(3.0);
  Events().PointerUp(1, kGas);
  // Three seconds without gas let the following camera catch up before its place is measured.
  Run(3.0);
  const Vec3 car = Position("Car");
  const Vec3 cam = Position("ChaseCam");
  EXPECT_LT(cam.z, car.z - 5) << "behind the car";
  EXPECT_NEAR(cam.x, car.x, 0.5f);
  EXPECT_GT(cam.y, car.y + 2) << "and above it";
  // Turns the forward axis by the camera's rotation. The result has length 1, so a z above 0.9
  // means looking within about 26 degrees of +z, which leaves room for a downward tilt.
  const Vec3 look = Find("ChaseCam").transform().rotation().Rotate({0, 0, 1});
  EXPECT_GT(look.z, 0.9f) << "looking the way the car goes";

  // A wall 3 m behind the car: the camera comes in front of it.
  Start(DriveScene(R"({"name": "Wall", "position": [0, 1.5, -3],
      "components": [{"type": "BoxCollider", "size": [20, 3, 0.5]}]},)"));
  Run(0.5);
  // The wall is 0.5 m thick around z = -3, so its near face is at -2.75; the limit allows 0.05 m
  // beyond that.
  EXPECT_GT(Position("ChaseCam").z, -2.8f) << "not inside or behind the wall";
  Get<DrivingCamera>("ChaseCam").SetTargetCar(nullptr);
  Run(0.1);
  // Comparing the whole list also proves that the message is not repeated frame after frame while
  // the target is null.
  EXPECT_EQ(LogLines("DrivingCamera on"),
            Lines{"DrivingCamera on \"ChaseCam\": no target car to follow"});
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
