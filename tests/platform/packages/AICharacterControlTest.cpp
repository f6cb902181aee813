// The AI character controller: walking with its agent to a target, following a new target, and
// standing still when it is its own target.
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/AICharacterControl.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "support/PhysicsFixture.h"

namespace cp::test {
namespace {

// Each test here starts from the same scene, whose characters differ in what they lack: Guard has
// an agent and a ThirdPersonCharacter, Lost has no NavMeshAgent, and Sentry has an agent but no
// ThirdPersonCharacter.
class AICharacterControlTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    // Block covers x and z from -2 to 2, across the straight line from Guard to Goal, so arriving
    // takes a detour. Sentry stands 1 from Visitor, inside its stopping distance of 1.5, and so
    // has arrived from the start.
    Start(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Block", "position": [0, 1, 0],
         "components": [{"type": "BoxCollider", "size": [4, 2, 4]}]},
        {"name": "Goal", "position": [8, 0, 0]},
        {"name": "Door", "position": [0, 0, -8]},
        {"name": "Guard", "tag": "AI", "position": [-8, 0, 0.5], "components": [
            {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
            {"type": "Rigidbody"}, {"type": "NavMeshAgent", "radius": 0.4, "stoppingDistance": 0.5},
            {"type": "ThirdPersonCharacter"}, {"type": "AICharacterControl", "target": "Goal"}],
         "children": [{"name": "Model", "components": [{"type": "AnimatorSpy"}]}]},
        {"name": "Lost", "position": [-8, 0, -8], "components": [
            {"type": "ThirdPersonCharacter"}, {"type": "AICharacterControl", "target": "Goal"}]},
        {"name": "Visitor", "position": [6, 0, 6]},
        {"name": "Sentry", "position": [5, 0, 6], "components": [
            {"type": "NavMeshAgent", "radius": 0.4, "stoppingDistance": 1.5, "angularSpeed": 180},
            {"type": "AICharacterControl", "target": "Visitor"}]}]})");
  }
  AnimatorSpy& Animator() { return Get<AnimatorSpy>("Guard/Model"); }
};

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST_F(AICharacterControlTest, WalksRoundTheBlockToItsTargetAndStopsThere) {
  float closest = 100;
  bool ran = false;
  for (int i = 0; i < 64 * 10; ++i) {
    engine_->Step(kStep);
    const Vec3 p = Position("Guard");
    // The larger of |x| and |z| is below 2 exactly when the point lies inside the block's square
    // footprint: (-2.5, 0.5) gives 2.5, which is outside.
    closest = std::min(closest, std::max(std::fabs(p.x), std::fabs(p.z)));
    // Latched, because the flag must be false again by the end of the walk.
    ran = ran || Animator().bools["Run"];
  }
  EXPECT_TRUE(ran);
  EXPECT_GE(closest, 2.0f) << "never inside the block";
  EXPECT_LT(Flat(Position("Guard"), {8, 0, 0}), 0.6f) << "within its stopping distance";
  EXPECT_FALSE(Animator().bools["Run"]) << "stands at the goal";
  EXPECT_NEAR(Position("Guard").y, 0.0f, 0.2f) << "the agent carries its body";
  const Vec3 there = Position("Guard");
  Run(1.0);
  EXPECT_NEAR(Flat(Position("Guard"), there), 0.0f, 1e-4f);
}

TEST_F(AICharacterControlTest, FollowsANewTargetAndStandsStillWhenItIsItsOwnTarget) {
  Run(1.0);
  AICharacterControl& ai = Get<AICharacterControl>("Guard");
  ai.SetTarget(&Find("Door").transform());
  Run(6.0);
  EXPECT_LT(Flat(Position("Guard"), {0, 0, -8}), 0.6f);
  // Sets Guard walking again, so that the next change of target has to halt a moving character.
  ai.SetTarget(&Find("Goal").transform());
  Run(1.0);
  ai.SetTarget(&Find("Guard").transform());
  // A few steps let the controller act on the new target before the resting place is sampled,
  // since the later comparison is exact.
  Run(0.05);
  const Vec3 halted = Position("Guard");
  Run(2.0);
  EXPECT_EQ(Position("Guard"), halted);
  EXPECT_FALSE(Get<NavMeshAgent>("Guard").hasPath());
  EXPECT_FALSE(Animator().bools["Run"]);
}

TEST_F(AICharacterControlTest, WithoutAMotorAnArrivedCharacterTurnsToFaceItsTarget) {
  auto facing = [&] { return Find("Sentry").transform().rotation().Rotate({0, 0, 1}); };
  // At 180 degrees a second this is a 45 degree turn, so x is about 0.71; a turn made at once
  // would already give 1.
  Run(0.25);
  EXPECT_LT(facing().x, 0.9f) << "it turns at the agent's angular speed, not at once";
  Run(1.0);
  EXPECT_NEAR(facing().x, 1.0f, 1e-3f) << "the visitor stands to its right";
  // Still 1 away and within the stopping distance, so only the facing may change.
  Find("Visitor").transform().SetPosition({5, 0, 5});
  Run(1.5);
  EXPECT_NEAR(facing().z, -1.0f, 1e-3f) << "and then behind it";
  EXPECT_LT(Flat(Position("Sentry"), {5, 0, 6}), 0.05f) << "turning is not walking";
}

TEST_F(AICharacterControlTest, WithoutAnAgentItDoesNothing) {
  Run(3.0);
  EXPECT_EQ(Position("Lost"), (Vec3{-8, 0, -8}));
  EXPECT_FALSE(Debug::ContainsFragment("Fault:"));
}

}  // namespace
}  // namespace cp::test
