// The third-person character package: the player walking by joystick and keys, the motor's
// animator parameters, and the switches of the on-foot set.
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Heading.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/packages/ThirdPersonUserInput.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/PhysicsFixture.h"

namespace cp::test {
namespace {

// Distance over the ground, leaving out height so that small vertical settling does not count as
// walking.
float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class ThirdPersonCharacterTest : public PhysicsFixture {
 protected:
  // The capsule is 1.8 m high around y = 0.9, so the player's origin lies at its feet and a height
  // of 0 means standing on the floor. The camera is not handed to the input here; a test that
  // wants camera-relative walking sets it itself. One test also calls this again to get a fresh
  // scene for each of its cases.
  void SetUp() override {
    PhysicsFixture::SetUp();
    Start(std::string(R"({"objects": [)") + kGround + R"(,
        {"name": "Camera", "position": [0, 5, -8], "rotation": [20, 90, 0]},
        {"name": "Player", "tag": "Player", "components": [
            {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
            {"type": "Rigidbody"}, {"type": "ThirdPersonCharacter", "moveSpeed": 2},
            {"type": "ThirdPersonUserInput"}, {"type": "NavMeshObstacle"}],
         "children": [{"name": "Model", "components": [{"type": "AnimatorSpy"}]}]}]})");
    Run(0.5);  // settle on the floor
  }
  // The animator sits on the child object, so these readings also show that the motor on the
  // parent reaches an animator below it.
  AnimatorSpy& Animator() { return Get<AnimatorSpy>("Player/Model"); }
};

TEST_F(ThirdPersonCharacterTest, KeysWalkTheCharacterFacingItsWayAndDriveTheAnimator) {
  EXPECT_TRUE(Get<ThirdPersonCharacter>("Player").isGrounded());
  EXPECT_FALSE(Animator().bools["Run"]);
  MoveInput::SetKey("D", true);
  Run(1.0);
  const Vec3 p = Position("Player");
  // One second at moveSpeed 2 gives 2 m; the tolerance leaves room for getting up to speed.
  EXPECT_NEAR(p.x, 2.0f, 0.15f) << "2 m/s to the right";
  EXPECT_NEAR(p.z, 0.0f, 0.01f);
  EXPECT_NEAR(p.y, 0.0f, 0.03f) << "on the floor";
  EXPECT_NEAR(HeadingOf(Find("Player").transform().rotation()), 90.0f, 0.5f);
  EXPECT_TRUE(Animator().bools["Run"]);
  // The parameter is a share of full speed, not metres per second: it reads 1 at 2 m/s.
  EXPECT_FLOAT_EQ(Animator().floats["Speed"], 1.0f);
  // Pressed as "D" and released as "d": the character stops below only if both spellings name the
  // same key.
  MoveInput::SetKey("d", false);
  Run(0.5);
  // The reference point is taken half a second after the release, so the slowing down is not
  // counted as movement.
  const Vec3 stopped = Position("Player");
  Run(0.5);
  EXPECT_NEAR(Flat(Position("Player"), stopped), 0.0f, 1e-3f);
  EXPECT_FALSE(Animator().bools["Run"]);
  EXPECT_EQ(Animator().floats["Speed"], 0.0f);
}

TEST_F(ThirdPersonCharacterTest, JoystickMovesRelativeToTheCameraAtItsDeflection) {
  // The camera looks along +x (heading 90): pushing the stick up walks the player along +x.
  Get<ThirdPersonUserInput>("Player").cameraTransform = &Find("Camera").transform();
  // Half deflection of a 2 m/s walk is 1 m/s, so about 1 m in the second that follows. Taken along
  // world axes the push would lead to +z instead, which the check on z rules out.
  MoveInput::SetJoystick({0, 0.5f});
  Run(1.0);
  EXPECT_NEAR(Position("Player").x, 1.0f, 0.1f) << "half deflection, half speed";
  EXPECT_NEAR(Position("Player").z, 0.0f, 0.02f);
  EXPECT_FLOAT_EQ(Animator().floats["Speed"], 0.5f);
  EXPECT_TRUE(Animator().bools["Run"]);
  // Together with the 0.5 above, this places the threshold for "Run" between 0.05 and 0.5 of full
  // deflection.
  MoveInput::SetJoystick({0, 0.05f});
  Run(0.2);
  EXPECT_FALSE(Animator().bools["Run"]) << "a slight push is below the run threshold";
}

TEST_F(ThirdPersonCharacterTest, SwitchedOffInputOrMotorOrAKinematicBodyHoldsTheCharacter) {
  struct Case {
    const char* what;
    // Here `on` means that the character is able to walk, so the kinematic case passes the
    // opposite value to the body.
    void (*set)(ThirdPersonCharacterTest&, bool on);
  };
  const Case cases[] = {
      {"user input", [](ThirdPersonCharacterTest& t,
                        bool on) { t.Get<ThirdPersonUserInput>("Player").SetEnabled(on); }},
      {"motor", [](ThirdPersonCharacterTest& t,
                   bool on) { t.Get<ThirdPersonCharacter>("Player").SetEnabled(on); }},
      {"kinematic body", [](ThirdPersonCharacterTest& t,
                            bool on) { t.Get<Rigidbody>("Player").SetIsKinematic(!on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Builds the scene anew, so each case starts from the origin with all its switches on.
    SetUp();
    MoveInput::SetKey("w", true);
    Run(0.5);
    c.set(*this, false);
    // A short time to come to rest before the held position is recorded.
    Run(0.25);
    const Vec3 held = Position("Player");
    Run(1.0);
    EXPECT_NEAR(Flat(Position("Player"), held), 0.0f, 1e-3f);
    EXPECT_FALSE(Animator().bools["Run"]);
    c.set(*this, true);
    Run(1.0);
    // The key was never let go, so walking resumes without a new press: up to 2 m in a second,
    // with 0.5 m allowed for starting.
    EXPECT_GT(Position("Player").z, held.z + 1.5f) << "walks again when switched back on";
  }
}

TEST_F(ThirdPersonCharacterTest, OnFootSetSwitchesOffAndOnAsPlainEnableAndDisable) {
  // What boarding a vehicle does: everything off, the body kinematic.
  GameObject& player = Find("Player");
  player.GetComponent<ThirdPersonUserInput>()->SetEnabled(false);
  player.GetComponent<ThirdPersonCharacter>()->SetEnabled(false);
  player.GetComponent<NavMeshObstacle>()->SetEnabled(false);
  player.GetComponent<CapsuleCollider>()->SetEnabled(false);
  // A kinematic body is not moved by gravity, which is what keeps the player at y = 2 with nothing
  // under it.
  player.GetComponent<Rigidbody>()->SetIsKinematic(true);
  player.transform().SetPosition({3, 2, 3});  // seated in the car
  MoveInput::SetKey("w", true);
  Run(1.0);
  EXPECT_EQ(Position("Player"), (Vec3{3, 2, 3})) << "neither walks nor falls";
  RaycastHit hit;
  // With its collider on, the capsule would reach up to y = 3.8 and stop this ray before the
  // ground. The assertion ends the test on a miss, because the hit is dereferenced next.
  ASSERT_TRUE(Physics().RayCast({3, 5, 3}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Ground") << "its collider is off";
  // Getting out: back on, set down on the floor.
  player.transform().SetPosition({3, 0, 3});
  player.GetComponent<ThirdPersonUserInput>()->SetEnabled(true);
  player.GetComponent<ThirdPersonCharacter>()->SetEnabled(true);
  player.GetComponent<NavMeshObstacle>()->SetEnabled(true);
  player.GetComponent<CapsuleCollider>()->SetEnabled(true);
  player.GetComponent<Rigidbody>()->SetIsKinematic(false);
  Run(1.0);
  // "w" is still held, so a second at 2 m/s leads from z = 3 to 5.
  EXPECT_NEAR(Position("Player").z, 5.0f, 0.2f);
  EXPECT_NEAR(Position("Player").y, 0.0f, 0.03f);
}

TEST_F(ThirdPersonCharacterTest, WalkingOffALedgeFallsWithGravity) {
  Find("Player").transform().SetPosition({0, 0, 19});
  MoveInput::SetKey("w", true);
  // At 2 m/s this is enough to walk up to 3 m, from z = 19 to at most about 22. Falling 2 m takes
  // about 0.64 s under normal gravity, so the time covers the walk to the edge and the drop.
  Run(1.5);
  EXPECT_FALSE(Get<ThirdPersonCharacter>("Player").isGrounded());
  EXPECT_LT(Position("Player").y, -2.0f);
  EXPECT_GT(Position("Player").z, 20.3f) << "it kept its way over the edge";
}

}  // namespace
}  // namespace cp::test
