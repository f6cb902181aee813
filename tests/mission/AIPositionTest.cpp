// Waypoints for walking characters: an "AI" character entering a point sends the point's AI
// character on to the next point at the point's speed, and the point works once.
#include "mission/AIPosition.h"

#include "mission/LevelScriptFixture.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/AICharacterControl.h"

namespace cp::test {
namespace {

// A walker: an AI character (agent and controller) whose body is a kinematic box with `tag`.
std::string Walker(const std::string& name, const std::string& tag, float x) {
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" +
         std::to_string(x) + R"(, 1, -20], "components": [
      {"type": "BoxCollider", "size": [0.6, 1.8, 0.6]}, {"type": "Rigidbody", "isKinematic": true},
      {"type": "NavMeshAgent", "speed": 1}, {"type": "AICharacterControl"}]})";
}
// Point P at (0, 1, 0) sending Guide on to Next, which starts switched off.
std::string Point(bool envAI) {
  return R"({"name": "P", "position": [0, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
      {"type": "AIPosition", "AIModel": "Guide#AICharacterControl", "target": "Next",
       "MoveSpeed": 2.5, "EnvAI": )" +
         std::string(envAI ? "true" : "false") + R"(}]},
    {"name": "Next", "active": false, "position": [8, 0, 0]})";
}

class AIPositionTest : public LevelScriptFixture {
 protected:
  void MoveTo(const std::string& who, Vec3 at) {
    Find(who).transform().SetPosition(at);
    Frames(2);
  }
  AICharacterControl& Ai(const std::string& who) { return Get<AICharacterControl>(who); }
  float Speed(const std::string& who) { return Get<NavMeshAgent>(who).speed; }
};

TEST_F(AIPositionTest, AnAICharacterEnteringRedirectsThePointsCharacterWhoeverEntered) {
  struct Case {
    const char* entering;
    bool envAI;
  };
  // The point's own character, and a different passer-by tagged "AI": the point redirects its
  // own character both times.
  for (const Case& c : {Case{"Guide", true}, Case{"Stranger", false}}) {
    SCOPED_TRACE(c.entering);
    Load(Walker("Guide", "AI", -10) + "," + Walker("Stranger", "AI", 10) + "," + Point(c.envAI));
    MoveTo(c.entering, {0, 1, 0});
    EXPECT_EQ(Ai("Guide").target.Get(), &Find("Next").transform());
    EXPECT_EQ(Speed("Guide"), 2.5f);
    EXPECT_EQ(Ai("Stranger").target.Get(), nullptr);
    EXPECT_EQ(Speed("Stranger"), 1);
    EXPECT_EQ(Find("Next").activeSelf(), c.envAI);
    EXPECT_FALSE(Find("P").activeSelf()) << "each point works once";
    EXPECT_EQ(Faults(), Lines{});
  }
}

TEST_F(AIPositionTest, OthersAreIgnored) {
  for (const char* tag : {"Player", "Vehicle", "Untagged"}) {
    SCOPED_TRACE(tag);
    Load(Walker("Guide", "AI", -10) + "," + Walker("Someone", tag, 10) + "," + Point(true));
    MoveTo("Someone", {0, 1, 0});
    EXPECT_EQ(Ai("Guide").target.Get(), nullptr);
    EXPECT_TRUE(Find("P").activeSelf());
    EXPECT_FALSE(Find("Next").activeSelf());
  }
}

TEST_F(AIPositionTest, APointWhoseCharacterIsGoneStaysAsItIs) {
  Load(Walker("Guide", "AI", -10) + "," + Walker("Stranger", "AI", 10) + "," + Point(true));
  Destroy(&Find("Guide"));
  Frame();
  MoveTo("Stranger", {0, 1, 0});
  EXPECT_EQ(Faults(), Lines{});
  EXPECT_TRUE(Find("P").activeSelf());
  EXPECT_FALSE(Find("Next").activeSelf());
  EXPECT_EQ(Ai("Stranger").target.Get(), nullptr);
}

}  // namespace
}  // namespace cp::test
