// The suspect's catch and the attack zone around him: the dog's bite (a "DogHand" collider) makes
// him fall and stop once, under the level manager's fade, and the attack button follows the
// player's presence in the zone.
#include "security/SuspectedPersonCatchByDog.h"

#include "mission/LevelScriptFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"

namespace cp::test {
namespace {

class SuspectedPersonCatchByDogTest : public LevelPlayFixture {
 protected:
  // The dog, jaw and paw wait at x = 60, 8 apart in z, so nothing touches the suspect until a test
  // moves it. Jaw and Paw are built alike apart from position and tag, which leaves the tag to
  // decide what is a bite.
  void Open() {
    // With no transitions listed, Falling does not lead back to Walk by itself, so the state can
    // be read well after the bite.
    const std::string controller = WriteTestAsset("animators/Suspect.json", R"({"layers": [
      {"name": "Base", "defaultState": "Walk", "states": [{"name": "Walk", "loop": true,
       "duration": 1}, {"name": "Falling", "duration": 1}]}]})");
    Play(R"({"name": "Rec", "components": [{"type": "Recorder"}]},
      {"name": "Suspect", "position": [40, 0, 0], "components": [
        {"type": "Animator", "runtimeAnimatorController": ")" +
         controller + R"("},
        {"type": "Rigidbody", "isKinematic": true},
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
        {"type": "NavMeshAgent", "speed": 1.7},
        {"type": "SuspectedPersonCatchByDog", "CriminalCaughtEvents": [)" +
         MarkCall("Rec", "caught") + R"(]}],
       "children": [{"name": "Zone", "components": [
         {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
         {"type": "DogInSuspectedPersonTrigger", "AttackButton": "Bite"}]}]},
      {"name": "Bite", "active": false},
      {"name": "Dog", "tag": "Player", "position": [60, 0, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.2}]},
      {"name": "Jaw", "tag": "DogHand", "position": [60, 0, 8], "components": [
        {"type": "Rigidbody", "isKinematic": true},
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.2}]},
      {"name": "Paw", "tag": "Untagged", "position": [60, 0, 16], "components": [
        {"type": "Rigidbody", "isKinematic": true},
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.2}]})");
    // Drops any marks left from loading, so a test compares just its own.
    TakeMarks();
  }
  std::string State() { return Get<Animator>("Suspect").GetCurrentStateName(0); }
  float Speed() { return Get<NavMeshAgent>("Suspect").speed; }
  bool Faded() { return Find("UI/Fade").activeSelf(); }
};

TEST_F(SuspectedPersonCatchByDogTest, TheBiteFellsAndStopsHimAndTheListFiresUnderTheFade) {
  Open();
  MoveTo(Find("Jaw"), {40, 0.3f, 0});
  EXPECT_EQ(State(), "Falling");
  EXPECT_EQ(Speed(), 0.0f);
  EXPECT_TRUE(Get<SuspectedPersonCatchByDog>("Suspect").iscaught);
  EXPECT_TRUE(Faded()) << "the fade starts with the bite";
  // 0.75 s is 48 frames of 1/64 s, and the next 0.1 s rounds from 6.4 frames to 6. Together the 54
  // frames pass the 51.2 that 0.8 s takes, so the two checks lie on either side of the delay.
  Run(0.75, 1.0 / 64);
  EXPECT_EQ(TakeMarks(), Lines{}) << "the list waits 0.8 s";
  Run(0.1, 1.0 / 64);
  EXPECT_EQ(TakeMarks(), Lines{"Rec caught"});
  EXPECT_TRUE(Faded()) << "the fade still covers the screen";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(SuspectedPersonCatchByDogTest, OnlyTheFirstBiteCountsAndOtherCollidersNever) {
  Open();
  MoveTo(Find("Paw"), {40, 0.3f, 0});
  // The centres end about 0.42 apart, less than the radii 0.5 and 0.2 together, so the dog's body
  // does overlap the suspect's trigger and the tag has to rule it out.
  MoveTo(Find("Dog"), {40.3f, 0.3f, 0});
  EXPECT_EQ(State(), "Walk") << "neither a paw nor the dog's body is a bite";
  MoveTo(Find("Jaw"), {40, 0.3f, 0});
  Run(1, 1.0 / 64);
  // Without this the animator would still be in Falling from the first bite, and a replayed fall
  // could not be told from none.
  Get<Animator>("Suspect").Play("Walk");
  // The jaw has to leave the trigger first, so that coming back is a new entry.
  MoveTo(Find("Jaw"), {60, 0, 8});
  MoveTo(Find("Jaw"), {40, 0.3f, 0});
  Run(1, 1.0 / 64);
  EXPECT_EQ(State(), "Walk") << "a second bite does not replay the fall";
  EXPECT_EQ(TakeMarks(), Lines{"Rec caught"});
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(SuspectedPersonCatchByDogTest, TheAttackButtonFollowsThePlayerInTheZone) {
  Open();
  // The steps build on each other, since a moved object stays where it was put. Paw and Jaw are
  // still in the zone when the dog leaves, so the hidden button shows that they do not hold it on.
  // The zone spans x 38 to 42, which puts the dog at 41.5 inside it.
  struct Step {
    const char* name;
    const char* mover;
    Vec3 to;
    bool shown;
  } steps[] = {
      {"a paw comes in", "Paw", {41, 0.5f, 1}, false},
      {"the dog comes in", "Dog", {41.5f, 0.5f, 0}, true},
      {"a bite under way", "Jaw", {40, 0.3f, 0}, true},
      {"the dog leaves mid-attack", "Dog", {60, 0, 0}, false},
      {"the dog comes back", "Dog", {39, 0.5f, -1}, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    MoveTo(Find(s.mover), s.to);
    EXPECT_EQ(Find("Bite").activeSelf(), s.shown);
  }
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
