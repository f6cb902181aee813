// The desk zone that stops a walking passenger: only the object named exactly as the zone's
// Name has its "Walk" bool set to false; names that differ in case or by a suffix or prefix walk
// on, and leaving the zone changes nothing.
#include "security/PassengerAnimationControls.h"

#include "mission/LevelScriptFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace cp::test {
namespace {

// A walker with the passenger controller, a body that follows its transform and a collider on
// its own object, placed away from the zone.
std::string Walker(const std::string& name, int slot) {
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(10 + 3 * slot) +
         R"(, 0, 0], "components": [
      {"type": "Animator", "runtimeAnimatorController": "animators/Passenger.json"},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8}],
     "children": [{"name": "Head"}, {"name": "ShoulderL"}, {"name": "ShoulderR"},
                  {"name": "HipL"}, {"name": "HipR"}]})";
}

class PassengerAnimationControlsTest : public LevelScriptFixture {
 protected:
  void SetUp() override {
    LevelScriptFixture::SetUp();
    std::string walkers;
    for (size_t i = 0; i < std::size(kNames); ++i)
      walkers += std::string(",\n") + Walker(kNames[i], static_cast<int>(i));
    Load(R"({"name": "DeskZone", "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]},
        {"type": "PassengerAnimationControls", "Name": "Passenger1"}]})" +
         walkers);
    Frame();
    for (const char* name : kNames) Get<Animator>(name).SetBool("Walk", true);
  }
  void Place(const std::string& name, Vec3 position) {
    Find(name).transform().SetPosition(position);
    Frames(3);  // at least one physics step sees it there
  }
  bool Walking(const std::string& name) { return Get<Animator>(name).GetBool("Walk"); }

  static constexpr const char* kNames[] = {"Passenger1",     "passenger1",  "PASSENGER1",
                                           "Passenger1 (1)", "Passenger12", "Passenger",
                                           "Passenger1 "};
};

TEST_F(PassengerAnimationControlsTest, OnlyTheExactNameStopsOtherNamesWalkThrough) {
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    Place(name, {0, 0, 0});
    EXPECT_EQ(Walking(name), std::string(name) != "Passenger1");
    Place(name, {0, 0, 20});  // out again, clear of the next walker
  }
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(PassengerAnimationControlsTest, LeavingTheZoneDoesNothingAndReenteringStopsAgain) {
  Place("Passenger1", {0, 0, 0});
  ASSERT_FALSE(Walking("Passenger1"));
  Get<Animator>("Passenger1").SetBool("Walk", true);  // sent on by the level
  Place("Passenger1", {0, 0, 20});
  EXPECT_TRUE(Walking("Passenger1")) << "leaving the zone leaves the walk alone";
  Place("Passenger1", {0, 0, 0});
  EXPECT_FALSE(Walking("Passenger1")) << "a new entry stops the passenger again";
  EXPECT_EQ(Get<Animator>("Passenger1").GetCurrentStateName(0), "Idle");
}

}  // namespace
}  // namespace cp::test
