// A suspect's route of waypoint zones: each zone, reached by the suspect, switches the next one
// on, sends him there and switches itself off; nobody else moves the route, and a missing next
// waypoint ends the route with a log line.
#include "security/SuspectedPersonAirport.h"

#include "mission/LevelScriptFixture.h"
#include "platform/core/GameObject.h"
#include "platform/packages/AICharacterControl.h"

namespace cp::test {
namespace {

class SuspectedPersonAirportTest : public LevelPlayFixture {
 protected:
  // Two chained waypoints far from the level's ground; the walkers are moved by hand.
  void Open() {
    Play(R"({"name": "Suspect", "position": [40, 0, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "CapsuleCollider"},
        {"type": "AICharacterControl"}]},
      {"name": "Dog", "tag": "Player", "position": [40, 0, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.3}]},
      {"name": "Route", "children": [
        {"name": "W1", "position": [50, 0, 0], "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]},
          {"type": "SuspectedPersonAirport", "AIModel": "Suspect#AICharacterControl",
           "target": "Route/W2", "Name": "Suspect"}]},
        {"name": "W2", "active": false, "position": [60, 0, 0], "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]},
          {"type": "SuspectedPersonAirport", "AIModel": "Suspect#AICharacterControl",
           "target": "Route/End", "Name": "Suspect"}]},
        {"name": "End", "position": [70, 0, 0]}]})");
  }
  Transform* WalkTarget() { return Get<AICharacterControl>("Suspect").target.Get(); }
  bool On(const std::string& path) { return Find(path).activeSelf(); }
};

TEST_F(SuspectedPersonAirportTest, OnlyTheNamedSuspectMovesTheRouteOnOneZoneAtATime) {
  Open();
  MoveTo(Find("Dog"), {50, 0.5f, 0});
  EXPECT_TRUE(On("Route/W1")) << "the dog walking through changes nothing";
  EXPECT_FALSE(On("Route/W2"));
  EXPECT_EQ(WalkTarget(), nullptr);
  MoveTo(Find("Suspect"), {50, 0.5f, 0});
  EXPECT_FALSE(On("Route/W1")) << "a reached waypoint switches itself off";
  EXPECT_TRUE(On("Route/W2"));
  EXPECT_EQ(WalkTarget(), &Find("Route/W2").transform());
  MoveTo(Find("Suspect"), {60, 0.5f, 0});
  EXPECT_FALSE(On("Route/W2"));
  EXPECT_EQ(WalkTarget(), &Find("Route/End").transform());
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(SuspectedPersonAirportTest, AMissingNextWaypointEndsTheRouteThereWithALogLine) {
  Open();
  Destroy(&Find("Route/W2"));
  Frames(1);
  MoveTo(Find("Suspect"), {50, 0.5f, 0});
  EXPECT_FALSE(On("Route/W1")) << "the zone is spent as usual";
  EXPECT_EQ(WalkTarget(), nullptr) << "the suspect is not sent anywhere";
  EXPECT_EQ(LogLines("the next waypoint is missing").size(), 1u);
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
