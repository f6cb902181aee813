// The navigation mesh and agents, with real Recast and Detour.
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/AICharacterControl.h"
#include "platform/physics/Rigidbody.h"
#include "support/PhysicsFixture.h"

namespace cp::test {
namespace {

// Runs agents in small JSON scenes and judges them by where they end up, how near they came to the
// middle of a block, and what the debug log says. Scene text comes from the helper builders or
// stands in the test; then the engine is stepped, either frame by frame to sample positions or for
// a stretch of time with Run. Colliders are switched, agents moved and speeds changed between
// steps, so the mesh and the paths must follow a changing scene. RecordRun serves the last test,
// which compares two runs position by position.
class NavigationTest : public PhysicsFixture {
 protected:
  // Positions of everything that moves, frame by frame, while the player walks for a while.
  std::vector<Vec3> RecordRun() {
    std::vector<Vec3> positions;
    const char* names[] = {"A0", "A1", "A2", "A3", "Ball", "Box", "Player"};
    for (int frame = 0; frame < 64 * 6; ++frame) {
      // The key goes down and up at fixed frame numbers, so two runs get the same input in the
      // same frames, and it is released again before the recording ends.
      if (frame == 32) MoveInput::SetKey("d", true);
      if (frame == 200) MoveInput::SetKey("d", false);
      engine_->Step(kStep);
      for (const char* n : names) positions.push_back(Position(n));
    }
    return positions;
  }
};

// Distance on the ground, leaving height out: an agent's own height need not match that of its
// destination.
float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A 20 x 20 floor with a 4 x 2 x 4 block in the middle.
std::string FloorWithBlock(const std::string& objects) {
  // The caller's text follows a comma, so it must hold at least one object and must not end in a
  // comma.
  return std::string(R"({"objects": [
      {"name": "Floor", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Block", "position": [0, 1, 0],
       "components": [{"type": "BoxCollider", "size": [4, 2, 4]}]},
      {"name": "Settings", "components": [{"type": "NavMeshSettings", "agentRadius": 0.4}]},)") +
         objects + "]}";
}

TEST_F(NavigationTest, AgentWalksRoundTheBlockToItsDestinationAndStops) {
  // Starting at z = 0.1 with a goal at z = 0 makes the way round the block's +z side slightly
  // shorter, so the two ways are not equal.
  Start(FloorWithBlock(R"({"name": "Walker", "position": [-8, 0, 0.1],
      "components": [{"type": "NavMeshAgent", "radius": 0.4, "speed": 3}]})"));
  ASSERT_TRUE(Navigation().HasMesh());
  NavMeshAgent& agent = Get<NavMeshAgent>("Walker");
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  float closestToCentre = 100;
  for (int i = 0; i < 64 * 10; ++i) {
    engine_->Step(kStep);
    const Vec3 p = Position("Walker");
    // The larger of |x| and |z| is a square distance that matches the block's footprint: below 2
    // the walker's centre is inside it. At (1.5, 0) it is 1.5, inside; at (-2.4, 2.4) it is 2.4,
    // outside.
    closestToCentre = std::min(closestToCentre, std::max(std::fabs(p.x), std::fabs(p.z)));
  }
  EXPECT_GE(closestToCentre, 2.0f) << "it never walked through the block";
  EXPECT_LT(Flat(Position("Walker"), {8, 0, 0}), 0.1f);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_LT(agent.remainingDistance(), 0.1f);
  const Vec3 there = Position("Walker");
  Run(1.0);
  // Compared exactly, so even a slow drift after arrival fails.
  EXPECT_EQ(Position("Walker"), there) << "it stays once there";
}

// A stage switched on after the start, far from the first floor: its own floor and block, and a
// runner that must go round the block.
std::string HallAndLateStage(const std::string& hallObjects) {
  // Unlike in FloorWithBlock, the inserted text stands between two objects: it must be empty or
  // end in its own comma. The stage floor begins at x = 90 and the hall ends at x = 5, so no
  // walkable ground joins them.
  return std::string(R"({"objects": [
      {"name": "Hall", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},)") +
         hallObjects + R"(
      {"name": "Stage", "active": false, "position": [100, 0, 0], "children": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Runner", "position": [-8, 0, 0.1],
         "components": [{"type": "NavMeshAgent", "radius": 0.4, "speed": 3}]},
        {"name": "Block", "position": [0, 1, 0],
         "components": [{"type": "BoxCollider", "size": [4, 2, 4]}]}]}]})";
}

TEST_F(NavigationTest, AgentOnAStageSwitchedOnLaterWalksRoundItsBlock) {
  struct Row {
    const char* name;
    const char* hallObjects;  // what stands in the hall from the start
  };
  const Row rows[] = {
      {"a mesh of the hall exists already",
       R"({"name": "Clerk", "position": [2, 0, 2], "components": [{"type": "NavMeshAgent"}]},)"},
      {"nothing navigates before the stage", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();  // a fresh engine per row
    Start(HallAndLateStage(row.hallObjects));
    // Lets the hall settle first, so that in the first row the stage joins a scene that already
    // has its mesh.
    Run(0.1);
    Find("Stage").SetActive(true);
    NavMeshAgent& runner = Get<NavMeshAgent>("Stage/Runner");
    // No step runs between switching the stage on and this call, so the destination has to be
    // accepted at once and still lead round a block that has just appeared.
    ASSERT_TRUE(runner.SetDestination({108, 0, 0}));
    float closestToCentre = 100;
    for (int i = 0; i < 64 * 10; ++i) {
      engine_->Step(kStep);
      const Vec3 p = Position("Stage/Runner");
      // The stage stands at x = 100, so that is taken off before measuring from the block's
      // centre.
      closestToCentre = std::min(closestToCentre, std::max(std::fabs(p.x - 100), std::fabs(p.z)));
    }
    EXPECT_GE(closestToCentre, 2.0f) << "it walked through the block";
    EXPECT_LT(Flat(Position("Stage/Runner"), {108, 0, 0}), 0.1f);
    // This warning belongs to agents without a mesh; a runner that falls back to it would cut
    // through the block.
    EXPECT_FALSE(Debug::ContainsFragment("walks in straight lines"));
  }
}

TEST_F(NavigationTest, BlockSwitchedOffOpensTheWayAndSwitchedOnClosesIt) {
  Start(FloorWithBlock(R"({"name": "Walker", "position": [-8, 0, 0.1],
      "components": [{"type": "NavMeshAgent", "radius": 0.4, "speed": 3}]})"));
  // The block is already off when the first leg starts; the second leg switches it on while the
  // walker stands at the far side, at x = 8.
  Find("Block").SetActive(false);
  NavMeshAgent& agent = Get<NavMeshAgent>("Walker");
  // Each leg: whether the block stands, and where the walker goes.
  const struct {
    bool block;
    Vec3 to;
  } legs[] = {{false, {8, 0, 0}}, {true, {-8, 0, 0}}};
  for (const auto& leg : legs) {
    SCOPED_TRACE(leg.block ? "block on" : "block off");
    Find("Block").SetActive(leg.block);
    ASSERT_TRUE(agent.SetDestination(leg.to));
    // Reset for each leg, or the near pass of the open leg would fail the closed one.
    float closestToCentre = 100;
    for (int i = 0; i < 64 * 10; ++i) {
      engine_->Step(kStep);
      const Vec3 p = Position("Walker");
      closestToCentre = std::min(closestToCentre, std::max(std::fabs(p.x), std::fabs(p.z)));
    }
    // The straight line between the two ends runs through the block's centre, so the distance must
    // drop below 1 when the block is gone and stay at 2 or more when it stands.
    if (leg.block)
      EXPECT_GE(closestToCentre, 2.0f) << "it walked through the block switched on again";
    else
      EXPECT_LT(closestToCentre, 1.0f) << "it went round a block that is gone";
    EXPECT_LT(Flat(Position("Walker"), leg.to), 0.1f);
  }
}

TEST_F(NavigationTest, AgentWithSpeedZeroStaysExactlyWhereItStands) {
  Start(FloorWithBlock(R"({"name": "Still", "position": [-8, 0, -8],
      "components": [{"type": "NavMeshAgent", "speed": 0}]},
      {"name": "Stopped", "position": [8, 0, 8], "components": [{"type": "NavMeshAgent"}]})"));
  Get<NavMeshAgent>("Still").SetDestination({8, 0, -8});
  Get<NavMeshAgent>("Stopped").SetDestination({-8, 0, 8});
  Run(0.1);  // the agents are on the mesh now
  const Vec3 still = Position("Still");
  Run(1.0);
  EXPECT_EQ(Position("Still"), still);
  // Caught mid-walk: speed 0 stops it on the spot, and neighbours cannot push it.
  NavMeshAgent& walking = Get<NavMeshAgent>("Stopped");
  // Makes sure the agent really was walking; otherwise the stop checked below would prove nothing.
  EXPECT_GT(walking.velocity().Magnitude(), 1.0f);
  walking.SetSpeed(0);
  const Vec3 caught = Position("Stopped");
  Run(2.0);
  EXPECT_EQ(Position("Stopped"), caught);
  EXPECT_EQ(walking.velocity().Magnitude(), 0.0f);
  // No new destination is given, so the old one must have outlived the stop. Even the full 16
  // units take about 4.6 s at 3.5, well within the 6 s that follow.
  walking.SetSpeed(3.5f);
  Run(6.0);
  EXPECT_LT(Flat(Position("Stopped"), {-8, 0, 8}), 0.1f) << "and walks on when given speed again";
}

TEST_F(NavigationTest, DestinationOffTheMeshGoesToTheNearestReachablePointWithAWarning) {
  Start(FloorWithBlock(R"({"name": "Walker", "position": [0, 0, -8],
      "components": [{"type": "NavMeshAgent", "radius": 0.4}]})"));
  NavMeshAgent& agent = Get<NavMeshAgent>("Walker");
  EXPECT_TRUE(agent.SetDestination({30, 0, -8}));
  EXPECT_TRUE(Debug::ContainsFragment(
      "NavMeshAgent on \"Walker\": destination (30, 0, -8) is off the navigation mesh; walking "
      "to the nearest reachable point ("));
  // The stop reckoned below is 10 - 0.4 - 0.4 = 9.2, inside the accepted range of 8.75 to 9.45.
  Run(6.0);
  // The floor ends at x = 10. The mesh keeps an agent's radius off the edge, and the agent keeps
  // its own circle off the mesh's edge: it stops about two radii in.
  EXPECT_NEAR(Position("Walker").x, 9.1f, 0.35f) << Debug::Lines().back();
  EXPECT_NEAR(Position("Walker").z, -8.0f, 0.3f);
  EXPECT_FALSE(agent.hasPath());
  // Asked again for the same point: no second warning.
  agent.SetDestination({30, 0, -8});
  int warnings = 0;
  // Adds 1 for each line that mentions the warning. The log still holds the line from the first
  // request, so a total of 1 means the repeat was silent.
  for (const std::string& l : Debug::Lines()) warnings += l.find("off the navigation") != l.npos;
  EXPECT_EQ(warnings, 1);
  // A destination that is not a number has no nearest point, so it is refused outright, unlike one
  // that is merely off the mesh.
  EXPECT_FALSE(agent.SetDestination({NAN, 0, 0}));
}

TEST_F(NavigationTest, WithoutWalkableGroundAgentsWalkInStraightLines) {
  Start(R"({"objects": [{"name": "Walker", "position": [0, 5, 0],
      "components": [{"type": "NavMeshAgent", "speed": 2}]}]})");
  EXPECT_FALSE(Navigation().HasMesh());
  EXPECT_TRUE(Debug::ContainsFragment("Navigation: no walkable ground in scene \"Test\""));
  // The goal is 5 units away in the direction (0.8, 0.6), so one second at speed 2 gives (1.6,
  // 1.2).
  Get<NavMeshAgent>("Walker").SetDestination({4, 0, 3});
  Run(1.0);
  // 2 m along the line to (4, 3), at its own height.
  EXPECT_NEAR(Position("Walker").x, 1.6f, 0.05f);
  EXPECT_NEAR(Position("Walker").z, 1.2f, 0.05f);
  EXPECT_EQ(Position("Walker").y, 5.0f);
  // Four seconds at speed 2 would cover 8 units, more than the 5 needed, so this also checks that
  // the agent stops at the goal.
  Run(3.0);
  EXPECT_LT(Flat(Position("Walker"), {4, 0, 3}), 0.06f);
}

TEST_F(NavigationTest, AgentMovedByAScriptWalksOnFromTheNewPlace) {
  Start(FloorWithBlock(R"({"name": "Walker", "position": [-8, 0, -8],
      "components": [{"type": "NavMeshAgent"}, {"type": "CapsuleCollider", "center": [0, 1, 0]},
                     {"type": "Rigidbody"}]})"));
  Get<NavMeshAgent>("Walker").SetDestination({8, 0, 8});
  Run(0.5);
  // The destination stays as it was. The agent has to take the new position as its own: drawn back
  // to its old route, it would be far from x = 6 at the next check.
  Find("Walker").transform().SetPosition({6, 0, 8});
  Run(0.2);
  EXPECT_LT(Flat(Position("Walker"), {6, 0, 8}), 1.0f) << "the body follows the agent, no fall";
  Run(2.0);
  EXPECT_LT(Flat(Position("Walker"), {8, 0, 8}), 0.1f);
  EXPECT_NEAR(Position("Walker").y, 0.0f, 0.2f);
}

TEST_F(NavigationTest, TwoRunsOfOneSceneMoveEverythingTheSameFrameForFrame) {
  // Mixes what could make runs differ: agents that follow each other or share a goal, two bodies
  // falling close together, and a player moved by keys who is also an obstacle to the agents.
  const std::string scene = FloorWithBlock(R"(
      {"name": "A0", "position": [-8, 0, -1], "components": [{"type": "NavMeshAgent"},
          {"type": "AICharacterControl", "target": "A3"}]},
      {"name": "A1", "position": [-8, 0, 1], "components": [{"type": "NavMeshAgent"},
          {"type": "AICharacterControl", "target": "Goal"}]},
      {"name": "A2", "position": [8, 0, -1], "components": [{"type": "NavMeshAgent"},
          {"type": "AICharacterControl", "target": "A0"}]},
      {"name": "A3", "position": [8, 0, 1], "components": [{"type": "NavMeshAgent"},
          {"type": "AICharacterControl", "target": "Goal"}]},
      {"name": "Goal", "position": [0, 0, 7]},
      {"name": "Ball", "position": [3, 6, 3], "components": [{"type": "SphereCollider"},
          {"type": "Rigidbody"}]},
      {"name": "Box", "position": [3.3, 9, 3], "rotation": [20, 30, 0],
          "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]},
      {"name": "Player", "tag": "Player", "position": [-5, 0, -6], "components": [
          {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
          {"type": "Rigidbody"}, {"type": "ThirdPersonCharacter"}, {"type": "ThirdPersonUserInput"},
          {"type": "NavMeshObstacle"}]})");
  Start(scene);
  const std::vector<Vec3> first = RecordRun();
  // Called by hand to give the second run a fresh engine, so that nothing from the first one
  // carries over.
  SetUp();
  Start(scene);
  const std::vector<Vec3> second = RecordRun();
  ASSERT_EQ(first.size(), second.size());
  // Compares without a tolerance and stops at the first difference, which is the useful one, as
  // later ones may follow from it. Entries go by frame and then by name: index 15 is object 1, A1,
  // in frame 2.
  for (size_t i = 0; i < first.size(); ++i)
    ASSERT_EQ(first[i], second[i]) << "object " << i % 7 << " differs in frame " << i / 7;
  // Player is the last name recorded, so back() is its final position. Two runs in which the keys
  // moved nobody would also be equal, and this rules that out.
  EXPECT_GT(Flat(first.back(), {-5, 0, -6}), 3.0f) << "the player did walk";
}

}  // namespace
}  // namespace cp::test
