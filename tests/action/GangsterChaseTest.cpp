// The chase's components: ramming the gangster's car, the arrest countdown, the arrest, the
// escape, the hijackers' street, the swap zone, the chosen character and self-removal.
#include <string>

#include "action/AICarHealth.h"
#include "action/AutomaticDestroy.h"
#include "action/CarTrigger.h"
#include "action/GangsterArrestTimer.h"
#include "action/GangsterCarRunAway.h"
#include "action/GangsterEnterInPoliceRange.h"
#include "action/InRangeOfHijackers.h"
#include "core/GameManager.h"
#include "core/LevelFixture.h"
#include "core/PlayerPrefsManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Transform.h"
#include "platform/packages/AICharacterControl.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cp {
namespace {

using test::Lines;

// The text ends in a comma because SetUp places it before another object. The first five entries
// are trigger boxes that differ by tag and are handed straight to OnTriggerEnter. The Flags
// children are markers that event lists and the swap zone switch. ArrestClock, LateHolder and
// Smoke start inactive so that a test decides when their components begin.
constexpr const char* kChase = R"(
  {"name": "Rammer", "position": [100, 50, 0], "tag": "PlayerCar", "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Walker", "position": [110, 50, 0], "tag": "Player", "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Driven", "position": [120, 50, 0], "tag": "Vehicle", "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Getaway", "position": [130, 50, 0], "tag": "EnemyCar", "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Bus", "position": [140, 50, 0], "tag": "Untagged", "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Flags", "children": [{"name": "Beaten", "active": false}, {"name": "Simple", "active": false},
    {"name": "RanAway", "active": false}, {"name": "Show1"}, {"name": "Show2"}, {"name": "Hide1"}]},
  {"name": "GangCar", "position": [-100, 50, 0], "components": [{"type": "Rigidbody", "mass": 1000, "useGravity": false}, {"type": "BoxCollider"}],
   "children": [{"name": "RamZone", "components": [{"type": "BoxCollider", "isTrigger": true},
     {"type": "AICarHealth", "AiCarHealth": 1, "AICarHealSlider": "ChaseUI/CarBar#Slider",
      "CarChaseEvent": [{"target": "Flags/Beaten", "call": "GameObject.SetActive", "arg": true}]}]}]},
  {"name": "ChaseUI", "children": [
    {"name": "CarBar", "components": [{"type": "Slider"}]},
    {"name": "TimerPanel", "active": false, "children": [{"name": "Time", "components": [{"type": "Text"}]}]},
    {"name": "Warning", "active": false}]},
  {"name": "ArrestClock", "active": false, "components": [{"type": "GangsterArrestTimer",
    "timerText": "ChaseUI/TimerPanel/Time#Text", "TimerPanel": "ChaseUI/TimerPanel", "GangsterArrestTime": 2,
    "SimpleEvents": [{"target": "Flags/Simple", "call": "GameObject.SetActive", "arg": true}],
    "GansterRunAwayEvents": [{"target": "Flags/RanAway", "call": "GameObject.SetActive", "arg": true}]}]},
  {"name": "Gangster", "position": [-110, 50, 4], "components": [
    {"type": "Animator", "runtimeAnimatorController": "animators/Gangster.json"},
    {"type": "NavMeshAgent"}, {"type": "AICharacterControl", "target": "Flags/Show1"},
    {"type": "CapsuleCollider", "isTrigger": true}, {"type": "GangsterEnterInPoliceRange"}],
   "children": [{"name": "ShoulderL"}, {"name": "ShoulderR"}, {"name": "HipL"}, {"name": "HipR"}]},
  {"name": "RangeEdge", "position": [-120, 50, 0], "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "GangsterCarRunAway"}]},
  {"name": "Hijackers", "position": [-130, 50, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
    {"type": "InRangeOfHijackers", "InRangePanel": "ChaseUI/Warning"}]},
  {"name": "Swap", "position": [-140, 50, 0], "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "CarTrigger",
    "ObjectsToShow": ["Flags/Show1", "Flags/Show2", "Flags/Beaten"], "ObjectsToHide": ["Flags/Hide1"]}]},
  {"name": "Holder", "components": [{"type": "CheckActivePlayer"}], "children": [
    {"name": "M0", "active": false}, {"name": "M1", "active": false}, {"name": "M2", "active": false}]},
  {"name": "LateHolder", "active": false, "components": [{"type": "CheckActivePlayer"}], "children": [
    {"name": "M0", "active": false}, {"name": "M1", "active": false}, {"name": "M2", "active": false}]},
  {"name": "Smoke", "active": false, "components": [{"type": "AutomaticDestroy"}]},)";

// The tests call the trigger callbacks themselves, so no body has to travel into a collision; what
// follows each call is then measured in simulated time with Run and Frames.
class GangsterChaseTest : public test::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    std::string scene = LevelScene();
    // The marker must match the level text exactly, leading spaces included: if find returned
    // npos, insert would throw std::out_of_range.
    scene.insert(scene.find(R"(  {"name": "Players")"), kChase);
    WriteScene("GamePlay", scene);
    StartLevel(0, 0, 2);
    Gm().Resume();
    Run(0.25);
  }
  Collider& By(const std::string& path) { return Get<Collider>(path); }
  // Reads the object's own flag, so an inactive parent does not turn the answer false.
  bool Active(const std::string& path) { return Find(path).activeSelf(); }
  float CarBar() { return Get<Slider>("ChaseUI/CarBar").value(); }
};

// The fifth ram makes the body kinematic at once and fires CarChaseEvent 0.75 s later; the sixth
// may change only the health.
TEST_F(GangsterChaseTest, TheFifthRamBeatsTheCarAndLaterRamsOnlyLowerItsBar) {
  AICarHealth& car = Get<AICarHealth>("GangCar/RamZone");
  EXPECT_FLOAT_EQ(CarBar(), 1.0f);
  car.OnTriggerEnter(By("Walker"));
  car.OnTriggerEnter(By("Bus"));
  EXPECT_FLOAT_EQ(CarBar(), 1.0f) << "only the player's car hurts it";
  // Each ram takes a fifth of the bar: 1, 0.8, 0.6, 0.4, 0.2. The check below allows a tolerance
  // because these steps are not exact in binary.
  for (int ram = 1; ram <= 4; ++ram) car.OnTriggerEnter(By("Rammer"));
  EXPECT_NEAR(CarBar(), 0.2f, 1e-5f);
  EXPECT_FALSE(Get<Rigidbody>("GangCar").isKinematic) << "four rams are not enough";
  car.OnTriggerEnter(By("Rammer"));
  EXPECT_TRUE(Get<Rigidbody>("GangCar").isKinematic) << "beaten: no longer pushed";
  // Stops one step short of the 0.75 s delay; the two frames below carry the clock past it, which
  // pins the moment from both sides.
  Run(0.75 - kStep);
  EXPECT_FALSE(Active("Flags/Beaten"));
  Frames(2);
  EXPECT_TRUE(Active("Flags/Beaten"));
  // Clears the marker, so a second CarChaseEvent would show as Beaten turning active again within
  // the last 1 s run, which is longer than the delay.
  Find("Flags/Beaten").SetActive(false);
  car.OnTriggerEnter(By("Rammer"));
  EXPECT_LT(car.AiCarHealth, 0.0f) << "rams still count";
  EXPECT_EQ(CarBar(), 0.0f);
  Run(1.0);
  EXPECT_FALSE(Active("Flags/Beaten")) << "the chase goes on once";
  EXPECT_EQ(Faults(), Lines{});
}

// From switching the clock on: 2 s of counting, 0.7 s more to SimpleEvents, then another 0.1 s to
// GansterRunAwayEvents, about 2.8 s in all.
TEST_F(GangsterChaseTest, TheArrestCountdownHidesItsPanelAtZeroThenFiresItsListsInTurn) {
  Find("ArrestClock").SetActive(true);
  EXPECT_TRUE(Active("ChaseUI/TimerPanel"));
  Run(1.0);
  // Seconds are not padded with a zero: 1 s left of the 2 reads "0:1", not "0:01".
  EXPECT_EQ(Get<Text>("ChaseUI/TimerPanel/Time").text, "0:1");
  Run(1.0);
  EXPECT_FALSE(Active("ChaseUI/TimerPanel")) << "hidden at once at zero";
  EXPECT_FALSE(Get<GangsterArrestTimer>("ArrestClock").enabled());
  // Just under the 0.7 s wait. Two more frames pass it yet stay short of the further 0.1 s, so the
  // two lists can be told apart.
  Run(0.6875);
  EXPECT_FALSE(Active("Flags/Simple"));
  Frames(2);
  EXPECT_TRUE(Active("Flags/Simple")) << "0.7 s after zero";
  EXPECT_FALSE(Active("Flags/RanAway"));
  Run(0.125);
  EXPECT_TRUE(Active("Flags/RanAway")) << "0.1 s after that";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(GangsterChaseTest, ReachingTheGangsterArrestsHimAndWinsOnceThreeSecondsLater) {
  GangsterEnterInPoliceRange& gangster = Get<GangsterEnterInPoliceRange>("Gangster");
  // Show1 is the target set in the scene, so finding it unchanged proves that the tag Vehicle was
  // ignored.
  gangster.OnTriggerEnter(By("Driven"));
  EXPECT_EQ(Get<AICharacterControl>("Gangster").target.Get(), &Find("Flags/Show1").transform())
      << "a car does not arrest him";
  gangster.OnTriggerEnter(By("Walker"));
  EXPECT_EQ(Get<AICharacterControl>("Gangster").target.Get(), &Find("Gangster").transform())
      << "he stops where he stands";
  EXPECT_EQ(Get<Animator>("Gangster").GetCurrentStateName(0), "Terrified");
  GameObject& player = *Gm().player;
  EXPECT_TRUE(player.GetComponent<Animator>()->GetBool("Shooting"));
  EXPECT_TRUE(player.GetComponent<Rigidbody>()->isKinematic);
  Vec3 toGangster = Find("Gangster").transform().position() - player.transform().position();
  // The gangster stands at height 50, so height is dropped and only the horizontal direction is
  // compared.
  toGangster.y = 0;
  const Vec3 facing = player.transform().rotation().Rotate({0, 0, 1});
  // For unit vectors the dot product is the cosine of the angle between them, so above 0.999 means
  // within about 2.6 degrees.
  EXPECT_GT(Vec3::Dot(facing, toGangster / toGangster.Magnitude()), 0.999f) << "aims at him";
  // A second touch inside the 3 s wait: a repeated arrest would pay again and leave more than
  // 1000.
  gangster.OnTriggerEnter(By("Walker"));
  Run(3.0 - kStep);
  EXPECT_FALSE(Active("UI/WinPanel"));
  Run(0.5);
  EXPECT_TRUE(Active("UI/WinPanel"));
  EXPECT_EQ(Cash(), 1000) << "paid once";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(GangsterChaseTest, TheGetawayCarCrossingTheEdgeTwiceLosesOnceAfterItsMessage) {
  GangsterCarRunAway& edge = Get<GangsterCarRunAway>("RangeEdge");
  edge.OnTriggerEnter(By("Driven"));
  Run(5.0);
  EXPECT_FALSE(Active("UI/FailPanel")) << "only the gangster's car escapes";
  edge.OnTriggerEnter(By("Getaway"));
  Run(1.0);
  EXPECT_NE(Get<Text>("UI/DialoguePanel/Line").text.find("The Gangster"), std::string::npos);
  edge.OnTriggerEnter(By("Getaway"));
  // Counted from the first crossing, the second comes at 1 s, this run ends just before 4.75 s and
  // the last one just before 5 s. A wait restarted by the second crossing would end at 5.75 s, too
  // late for the final check.
  Run(3.75 - kStep);
  EXPECT_FALSE(Active("UI/FailPanel"));
  Run(0.25);
  EXPECT_TRUE(Active("UI/FailPanel")) << "4.75 s after the first crossing";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(GangsterChaseTest, EnteringTheHijackersStreetOnFootOrByCarLosesFourSecondsLater) {
  struct Case {
    const char* name;
    const char* who;
    bool loses;
  } cases[] = {{"on foot", "Walker", true}, {"by car", "Driven", true}, {"a bus", "Bus", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The level starts afresh for each case, so a warning or fail panel left by one case cannot
    // pass for the result of the next.
    StartLevel(0);
    Gm().Resume();
    Get<InRangeOfHijackers>("Hijackers").OnTriggerEnter(By(c.who));
    EXPECT_EQ(Active("ChaseUI/Warning"), c.loses);
    Run(4.0 - kStep);
    EXPECT_FALSE(Active("UI/FailPanel"));
    Frames(2);
    EXPECT_EQ(Active("UI/FailPanel"), c.loses);
  }
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(GangsterChaseTest, TheSwapZoneShowsAndHidesWhileThePlayerIsInside) {
  CarTrigger& zone = Get<CarTrigger>("Swap");
  // Show1 and Show2 are active in the scene, so they are switched off first; otherwise entering
  // the zone would change nothing that the test could see.
  Find("Flags/Show1").SetActive(false);
  Find("Flags/Show2").SetActive(false);
  zone.OnTriggerEnter(By("Driven"));
  EXPECT_FALSE(Active("Flags/Show1")) << "only the player on foot counts";
  zone.OnTriggerEnter(By("Walker"));
  EXPECT_TRUE(Active("Flags/Show1"));
  EXPECT_TRUE(Active("Flags/Show2"));
  EXPECT_TRUE(Active("Flags/Beaten"));
  EXPECT_FALSE(Active("Flags/Hide1"));
  // Leaving applies both lists the other way round: the shown objects go off and the hidden one
  // comes back.
  zone.OnTriggerExit(By("Walker"));
  EXPECT_FALSE(Active("Flags/Show1"));
  EXPECT_FALSE(Active("Flags/Show2"));
  EXPECT_FALSE(Active("Flags/Beaten"));
  EXPECT_TRUE(Active("Flags/Hide1"));
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(GangsterChaseTest, TheHolderShowsTheChosenCharacterAndEffectsRemoveThemselves) {
  EXPECT_FALSE(Active("Holder/M0"));
  EXPECT_FALSE(Active("Holder/M1"));
  EXPECT_TRUE(Active("Holder/M2")) << "character 2 was chosen";
  // Smoke is inactive in the scene, so its 3 s are counted from here and not from the start of the
  // level.
  Find("Smoke").SetActive(true);
  Run(3.0 - kStep);
  EXPECT_NE(engine_->Find("Smoke"), nullptr);
  Frames(2);
  EXPECT_EQ(engine_->Find("Smoke"), nullptr) << "gone 3 s after it was switched on";
  EXPECT_EQ(Faults(), Lines{});
}

// A saved choice outside the holder's models shows model 0 and leaves the stored choice alone.
TEST_F(GangsterChaseTest, AHolderWithNoModelForTheSavedChoiceShowsTheFirst) {
  // The holder has models 0 to 2: 3 is the first index past the end, 99 lies far past it and -1
  // below the start.
  for (int saved : {3, 99, -1}) {
    SCOPED_TRACE(saved);
    PlayerPrefsManager::CharacterPref(saved);
    // LateHolder itself stays inactive, so each copy starts inactive too and CheckActivePlayer
    // first runs at SetActive(true), after the choice above has been stored.
    GameObject& holder = Instantiate(Find("LateHolder"), {0, 0, 0}, Quat{});
    holder.SetActive(true);
    EXPECT_TRUE(holder.transform().GetChild(0).gameObject().activeSelf());
    EXPECT_FALSE(holder.transform().GetChild(1).gameObject().activeSelf());
    EXPECT_FALSE(holder.transform().GetChild(2).gameObject().activeSelf());
    EXPECT_EQ(PlayerPrefsManager::CharacterPref(), saved) << "the stored choice is untouched";
    EXPECT_EQ(LogLines("no model " + std::to_string(saved)).size(), 1u);
  }
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp
