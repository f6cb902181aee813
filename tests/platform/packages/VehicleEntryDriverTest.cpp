// The player's part of the traffic-vehicle package: the on-foot switch and the view swap on
// getting into and out of a traffic vehicle.
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/packages/NavigationMarker.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/packages/ThirdPersonUserInput.h"
#include "platform/packages/VehicleEntryDriver.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/PhysicsFixture.h"

namespace cp::test {
namespace {

// Two objects carry the driver: "Player" has every part it switches and all three view references,
// while "Bare" has only a Rigidbody and no references, for the incomplete case.
class VehicleEntryDriverTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    Start(std::string(R"({"objects": [)") + kGround + R"(,
        {"name": "PlayerCamera"},
        {"name": "UI", "children": [{"name": "PlayerControls"},
                                    {"name": "CarControls", "active": false}]},
        {"name": "Player", "tag": "Player", "components": [
            {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
            {"type": "Rigidbody"}, {"type": "ThirdPersonCharacter"},
            {"type": "ThirdPersonUserInput"}, {"type": "NavMeshObstacle"},
            {"type": "NavigationMarker"},
            {"type": "VehicleEntryDriver", "playerCamera": "PlayerCamera",
             "playerControls": "UI/PlayerControls", "carControls": "UI/CarControls"}]},
        {"name": "Bare", "components": [{"type": "Rigidbody"}, {"type": "VehicleEntryDriver"}]}]})");
    // Gives the loaded scene a quarter of a second to run before a test touches the driver.
    Run(0.25);
  }
  VehicleEntryDriver& Driver() { return Get<VehicleEntryDriver>("Player"); }
};

TEST_F(VehicleEntryDriverTest, TheOnFootSwitchTurnsTheWalkingSetAndTheBody) {
  // Off comes before on, so the second pass shows that the parts are really switched back and not
  // just left as the scene made them.
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    Driver().SetOnFoot(on);
    EXPECT_EQ(Get<ThirdPersonUserInput>("Player").enabled(), on);
    EXPECT_EQ(Get<ThirdPersonCharacter>("Player").enabled(), on);
    EXPECT_EQ(Get<NavMeshObstacle>("Player").enabled(), on);
    EXPECT_EQ(Get<CapsuleCollider>("Player").enabled(), on);
    EXPECT_EQ(Get<NavigationMarker>("Player").enabled(), on);
    // The body runs opposite to the other parts: off foot it is kinematic, so that physics no
    // longer moves the player, and on foot it is dynamic again.
    EXPECT_EQ(Get<Rigidbody>("Player").isKinematic, !on);
  }
  // With every part present, neither direction of the switch may log anything; the next test
  // covers the warning.
  EXPECT_TRUE(Debug::Lines().empty());
}

TEST_F(VehicleEntryDriverTest, MissingPartsAreNamedAndTheRestIsSwitched) {
  Get<VehicleEntryDriver>("Bare").SetOnFoot(false);
  // The Rigidbody is the one part "Bare" has, and it must be switched although all the others are
  // missing.
  EXPECT_TRUE(Get<Rigidbody>("Bare").isKinematic);
  // All missing parts are listed in one message. The collider appears under its general type,
  // since the driver is not tied to the capsule used on "Player".
  EXPECT_TRUE(Debug::Contains(
      "VehicleEntryDriver on \"Bare\": no ThirdPersonUserInput, ThirdPersonCharacter, "
      "NavMeshObstacle, Collider, NavigationMarker to switch"));
  // Views it has no objects for are left alone.
  Get<VehicleEntryDriver>("Bare").ShowDrivingView();
  // The scene does have a PlayerCamera, but this driver holds no reference to it, so it must stay
  // on.
  EXPECT_TRUE(Find("PlayerCamera").activeSelf());
}

TEST_F(VehicleEntryDriverTest, GettingInAndOutSwapsTheCameraAndTheControlPanels) {
  // The scene starts with the car panel inactive and the other two objects active, so each of the
  // three checks below needs a real change.
  Driver().ShowDrivingView();
  EXPECT_FALSE(Find("PlayerCamera").activeSelf());
  EXPECT_FALSE(Find("UI/PlayerControls").activeSelf());
  EXPECT_TRUE(Find("UI/CarControls").activeSelf());
  // Going back must restore all three objects, including hiding the car panel again.
  Driver().ShowOnFootView();
  EXPECT_TRUE(Find("PlayerCamera").activeSelf());
  EXPECT_TRUE(Find("UI/PlayerControls").activeSelf());
  EXPECT_FALSE(Find("UI/CarControls").activeSelf());
}

}  // namespace
}  // namespace cp::test
