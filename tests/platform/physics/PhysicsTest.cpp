// Bodies, colliders and queries of the physics world, with real Bullet.
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/PhysicsFixture.h"

namespace cp::test {
namespace {

class PhysicsTest : public PhysicsFixture {};

// Puts the ground first, so it is the earliest created object in every scene. The argument is one
// or more JSON objects separated by commas; an empty string would leave a dangling comma and break
// the JSON.
std::string WithGround(const std::string& objects) {
  return std::string(R"({"objects": [)") + kGround + "," + objects + "]}";
}

TEST_F(PhysicsTest, DynamicBodyFallsAndComesToRestOnTheGround) {
  Start(WithGround(R"({"name": "Ball", "position": [0, 10, 0],
      "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody"}]})"));
  Run(1.0);
  // Free fall for about a second: 10 - 9.81 / 2 = 5.1 m.
  EXPECT_NEAR(Position("Ball").y, 5.1f, 0.25f);
  // One second of gravity gives about -9.81 m/s; the bound leaves room for the step size.
  EXPECT_LT(Get<Rigidbody>("Ball").velocity().y, -9.0f);
  // Three more seconds are enough to land and settle. The ground's surface is at y = 0, so a ball
  // of radius 0.5 rests with its centre at 0.5.
  Run(3.0);
  EXPECT_NEAR(Position("Ball").y, 0.5f, 0.03f);
  EXPECT_NEAR(Get<Rigidbody>("Ball").velocity().Magnitude(), 0.0f, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyStaysWhereTheScriptPutsItAndCollidersFollow) {
  Start(WithGround(R"({"name": "Crate", "position": [0, 3, 0],
      "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]})"));
  Run(0.5);
  // The comparison is exact because physics must not write to a kinematic body's transform at all,
  // not even a rounding error.
  EXPECT_EQ(Position("Crate"), (Vec3{0, 3, 0})) << "a kinematic body does not fall";
  Find("Crate").transform().SetPosition({5, 3, 0});
  // The collider is looked up by ray below, so physics needs some steps to take over the new
  // position first.
  Run(0.1);
  EXPECT_EQ(Position("Crate"), (Vec3{5, 3, 0}));
  RaycastHit hit;
  ASSERT_TRUE(Physics().RayCast({5, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(&hit.collider->gameObject(), &Find("Crate"));
  // The box has its default size of 1, so its top is at 3 + 0.5 = 3.5.
  EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
  // The same ray at the old place must reach the ground, which shows that the collider moved and
  // was not duplicated.
  ASSERT_TRUE(Physics().RayCast({0, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Ground") << "nothing is left at the old place";
}

TEST_F(PhysicsTest, ClearingTheKinematicFlagLetsTheBodyFallAndGravityCanBeSwitchedOff) {
  Start(WithGround(R"({"name": "Held", "position": [0, 4, 0],
      "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]},
      {"name": "Floating", "position": [3, 4, 0],
      "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}]})"));
  // Both boxes hang in the air for different reasons: "Held" is kinematic, "Floating" is dynamic
  // but without gravity.
  Run(0.5);
  EXPECT_EQ(Position("Held").y, 4.0f);
  // Placed far away while kinematic, then let go: it drops straight down, it is not thrown.
  Find("Held").transform().SetPosition({-6, 4, 2});
  engine_->Step(0.02);  // exactly one physics step moves it there
  // The flag is cleared straight after the step that carried out the move. Read as motion, 6 m in
  // 0.02 s would be 300 m/s, and any of that left in the body would show in the x and z checks
  // below.
  Get<Rigidbody>("Held").SetIsKinematic(false);
  Run(2.0);
  EXPECT_NEAR(Position("Held").y, 0.5f, 0.03f);
  EXPECT_NEAR(Position("Held").x, -6.0f, 0.01f);
  EXPECT_NEAR(Position("Held").z, 2.0f, 0.01f);
  // It has been simulated for the whole test, so it may differ by rounding but must not sink.
  EXPECT_NEAR(Position("Floating").y, 4.0f, 1e-4f);
}

TEST_F(PhysicsTest, ScriptMovingADynamicBodyTeleportsIt) {
  Start(WithGround(R"({"name": "Ball", "position": [0, 0.5, 0],
      "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody"}]})"));
  // The ball is already resting when it is moved, so it can keep its height and only x and z
  // should change.
  Run(0.5);
  Find("Ball").transform().SetPosition({6, 0.5, -2});
  // If physics wrote its own old position back over the script's, the ball would be at x = 0 again
  // after these steps.
  Run(0.5);
  EXPECT_NEAR(Position("Ball").x, 6.0f, 1e-3f);
  EXPECT_NEAR(Position("Ball").z, -2.0f, 1e-3f);
  EXPECT_NEAR(Position("Ball").y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, NothingMovesAtTimeScaleZero) {
  Start(WithGround(R"({"name": "Ball", "position": [0, 10, 0],
      "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"}]})"));
  Time::SetTimeScale(0);
  // Frames go on while the scale is zero, so this checks that they carry no physics step; a single
  // one would already move the ball off exactly 10.
  Run(1.0);
  Time::SetTimeScale(1);
  EXPECT_EQ(Position("Ball").y, 10.0f);
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheirBodyWithoutPushingIt) {
  // A character's weapon: a solid box on a child, overlapping the body's own capsule.
  Start(WithGround(R"({"name": "Guard", "position": [0, 0, 0],
      "components": [{"type": "CapsuleCollider", "center": [0, 1, 0]}, {"type": "Rigidbody",
                      "freezeRotation": true}],
      "children": [{"name": "Bat", "position": [0.3, 1, 0],
                    "components": [{"type": "BoxCollider", "size": [1, 0.2, 0.2]}]}]})"));
  Run(1.0);
  // The bat reaches from x = 0.3 - 0.5 = -0.2 to 0.8, across the capsule's axis at x = 0. A
  // contact between the two would drive the body sideways.
  EXPECT_NEAR(Position("Guard").x, 0.0f, 1e-3f) << "the bat does not push its own holder";
  Get<Rigidbody>("Guard").SetVelocity({2, 0, 0});
  Run(0.5);
  // The ray below starts 0.4 along the bat, within its half length of 0.5, and 2 above its centre.
  // The top is 0.1 above the centre, so it is met after 1.9 of the ray's length of 2.
  RaycastHit hit;
  // The bat's far end, out of the capsule's reach.
  ASSERT_TRUE(Physics().RayCast(Position("Guard/Bat") + Vec3{0.4f, 2, 0}, {0, -1, 0}, 2, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Bat") << "the bat's collider went along";
}

TEST_F(PhysicsTest, ZoneAttachedToAMovingPlatformKeepsItsPlaceAndTravelsWithIt) {
  Start(WithGround(R"({"name": "Platform", "position": [0, 0.25, 0],
      "components": [{"type": "BoxCollider", "size": [2, 0.5, 2]},
                     {"type": "Rigidbody", "isKinematic": true}]},
      {"name": "Zone", "position": [0, 1.5, 0],
       "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "ZoneLog"}]},
      {"name": "Crate", "position": [5, 1.5, 0], "components": [{"type": "BoxCollider"}]})"));
  // Attaching keeps the world position: the zone stays at y = 1.5, which becomes 1.25 relative to
  // the platform at 0.25.
  Find("Zone").transform().SetParent(&Find("Platform").transform());
  EXPECT_EQ(Position("Platform/Zone"), (Vec3{0, 1.5f, 0}));
  Run(0.25);
  EXPECT_TRUE(TriggerJournal().empty()) << "a still zone and a still crate";
  // Ten moves of 0.5 bring the platform from x = 0 to 5, directly under the crate. Steps run after
  // each move, so the zone sweeps into the crate and does not jump there.
  for (int i = 1; i <= 10; ++i) {
    Find("Platform").transform().SetPosition({0.5f * static_cast<float>(i), 0.25f, 0});
    Run(0.05);
  }
  EXPECT_EQ(Position("Platform/Zone"), (Vec3{5, 1.5f, 0}));
  // The overlap lasts over several moves but gives a single enter. The crate has no ZoneLog, so
  // only the zone's side is in the journal.
  EXPECT_EQ(TriggerJournal(), (std::vector<std::string>{"Zone enter Crate/Untagged"}));
}

TEST_F(PhysicsTest, FirstBoxColliderOfAHierarchySkipsInactiveObjectsNotSwitchedOffColliders) {
  Start(WithGround(R"({"name": "Guard", "components": [{"type": "CapsuleCollider",
                                                        "isTrigger": true}],
      "children": [
        {"name": "Holster", "active": false, "components": [{"type": "BoxCollider"}]},
        {"name": "Hand", "children": [
          {"name": "Bat", "components": [{"type": "BoxCollider", "enabled": false}]}]},
        {"name": "Fist", "components": [{"type": "BoxCollider"}]}]})"));
  // The search goes down one branch before it turns to the next. "Fist" is nearer to the root, but
  // "Hand" comes earlier and its child "Bat" wins, even with its collider disabled. "Holster" is
  // passed over because the object itself is inactive.
  BoxCollider* first = Find("Guard").GetComponentInChildren<BoxCollider>();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->gameObject().Path(), "Guard/Hand/Bat");
}

TEST_F(PhysicsTest, RayCastSkipsTriggersAndIgnoredObjectsUnlessAsked) {
  Start(WithGround(R"({"name": "Zone", "position": [0, 1, 0],
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
      {"name": "Pillar", "position": [0, 1, 5], "components": [{"type": "BoxCollider"}]})"));
  RaycastHit hit;
  // The ray passes through the trigger box around the origin and reports the ground, 5 below its
  // start.
  ASSERT_TRUE(Physics().RayCast({0, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Ground");
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  QueryOptions triggers;
  triggers.includeTriggers = true;
  ASSERT_TRUE(Physics().RayCast({0, 5, 0}, {0, -1, 0}, 10, hit, triggers));
  EXPECT_EQ(hit.collider->gameObject().name, "Zone");
  QueryOptions ignorePillar;
  ignorePillar.ignore = &Find("Pillar");
  // This ray also crosses the trigger zone, between z = -1 and 1, before it meets the pillar.
  ASSERT_TRUE(Physics().RayCast({0, 1, -3}, {0, 0, 1}, 20, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Pillar");
  // With the pillar ignored nothing else lies on the way, so the query must return false although
  // `hit` still holds an earlier result.
  EXPECT_FALSE(Physics().RayCast({0, 1, -3}, {0, 0, 1}, 20, hit, ignorePillar));
  EXPECT_FALSE(Physics().RayCast({0, 5, 0}, {0, -1, 0}, 2, hit)) << "out of reach";
  EXPECT_FALSE(Physics().RayCast({0, 5, 0}, {0, 0, 0}, 10, hit)) << "no direction";
  // A length that is not a number must count as a miss; it fails every ordinary comparison, so a
  // plain range check could let it through.
  EXPECT_FALSE(Physics().RayCast({0, 5, 0}, {0, -1, 0}, NAN, hit));
}

TEST_F(PhysicsTest, OverlapQueriesListCollidersInCreationOrder) {
  Start(
      WithGround(R"({"name": "A", "position": [1, 0.5, 0], "components": [{"type": "BoxCollider"}]},
      {"name": "B", "position": [-1, 0.5, 0], "components": [{"type": "SphereCollider"}]},
      {"name": "Zone", "position": [0, 0.5, 1], "components": [{"type": "BoxCollider",
                                                              "isTrigger": true}]},
      {"name": "Far", "position": [9, 0.5, 9], "components": [{"type": "BoxCollider"}]})"));
  // Turns the result into object names, keeping the order, since the order is part of what is
  // checked.
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject().name);
    return out;
  };
  using V = std::vector<std::string>;
  // The centre is 0.5 above the ground, and the near side of both "A" and "B" is 0.5 away, so all
  // three are within 1.2. "Zone" is in reach too but is a trigger.
  EXPECT_EQ(names(Physics().OverlapSphere({0, 0.5f, 0}, 1.2f)), (V{"Ground", "A", "B"}));
  QueryOptions triggers;
  triggers.includeTriggers = true;
  EXPECT_EQ(names(Physics().OverlapSphere({0, 0.5f, 0}, 1.2f, triggers)),
            (V{"Ground", "A", "B", "Zone"}));
  // The arguments are half sizes: the query box spans y from 0.3 to 0.7, so it touches "Far" but
  // stays clear of the ground.
  EXPECT_EQ(names(Physics().OverlapBox({9, 0.5f, 9}, {0.2f, 0.2f, 0.2f}, Quat{})), (V{"Far"}));
  EXPECT_TRUE(Physics().OverlapBox({5, 5, 5}, {0.2f, 0.2f, 0.2f}, Quat{}).empty());
  // The centre lies on the ground's surface, so an empty result comes from the negative radius and
  // not from the place.
  EXPECT_TRUE(Physics().OverlapSphere({0, 0, 0}, -1).empty());
}

TEST_F(PhysicsTest, BadColliderSizesAreReportedOnceAndStillCollide) {
  struct Case {
    const char* component;
    const char* expected;  // part of the warning
  };
  // A zero size becomes a thin 0.001 and a negative one its magnitude. A capsule's values are
  // judged together, so its warning names radius, height and direction at once.
  const Case cases[] = {
      {R"({"type": "BoxCollider", "size": [0, 1, 1]})",
       "BoxCollider on \"Bad\": size (0, 1, 1) is not positive; using (0.001, 1, 1)"},
      {R"({"type": "BoxCollider", "size": [-2, 1, 1]})",
       "BoxCollider on \"Bad\": size (-2, 1, 1) is not positive; using (2, 1, 1)"},
      {R"({"type": "SphereCollider", "radius": -0.5})",
       "SphereCollider on \"Bad\": radius -0.5 is not positive; using 0.5"},
      {R"({"type": "CapsuleCollider", "radius": 0, "height": 2})",
       "CapsuleCollider on \"Bad\": radius 0, height 2, direction 1 are not usable"},
      {R"({"type": "CapsuleCollider", "direction": 7})", "direction 7 are not usable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // The fixture is set up anew in each round, because one test body loads several scenes.
    SetUp();
    Start(WithGround(std::string(R"({"name": "Bad", "position": [0, 3, 0], "components": [)") +
                     c.component + R"(, {"type": "Rigidbody"}]})"));
    Run(2.0);
    int warnings = 0;
    // Counts matching lines, so that a warning repeated on every step fails the test just as a
    // missing one does.
    for (const std::string& line : Debug::Lines())
      warnings += line.find(c.expected) != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // Without a working collider the body would be at about 3 - 9.81 * 2 * 2 / 2 = -16.6 after two
    // seconds. The upper bound shows that it did fall from its height of 3.
    EXPECT_GT(Position("Bad").y, -0.1f) << "it landed on the ground instead of falling through";
    EXPECT_LT(Position("Bad").y, 1.1f);
  }
}

}  // namespace
}  // namespace cp::test
