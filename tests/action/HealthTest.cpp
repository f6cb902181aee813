// The damage model of the fights: which tagged colliders hurt the player, a guard and a
// bystander and by how much, the single-precision tenth hit, the death routine that runs once,
// the money and effects each death leaves, and the guard's timed attack loop at its post.
#include <cmath>

#include "action/AISecurityGuard.h"
#include "action/AttackEvent.h"
#include "action/GuardHealth.h"
#include "action/HealthSteps.h"
#include "action/PeopleHealth.h"
#include "action/PlayerHealth.h"
#include "mission/LevelScriptFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/packages/AICharacterControl.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cp::test {
namespace {

constexpr int kSecond = 64;  // frames of 1/64 s

// Where each character under test stands, far enough apart that a weapon touches one at a time.
const Vec3 kGuardAt{10, 0, 0}, kPersonAt{20, 0, 0}, kHeroAt{30, 0, 0}, kAway{0, 0, 40};

// A character with a capsule hit zone at `x`; `extra` adds components, `children` children.
std::string Character(const std::string& name, float x, const std::string& extra,
                      const std::string& children = "") {
  // `extra` is pasted right after the Animator entry, so it must begin with a comma and hold whole
  // components. `children` fills an array of its own and needs no leading comma.
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
         R"(, 0, 0], "components": [
      {"type": "CapsuleCollider", "isTrigger": true, "center": [0, 1, 0], "radius": 0.4,
       "height": 1.8},
      {"type": "Animator", "runtimeAnimatorController": "test/animators/Fighter.json"})" +
         extra + R"(], "children": [)" + children + "]}";
}

// A kinematic weapon far from everyone, tagged `tag`.
std::string Weapon(const std::string& name, const std::string& tag) {
  // Characters have no Rigidbody unless a test adds one, so the weapon brings its own. Its box is
  // centred 1 m up, as the capsules are, so moving the weapon to a character's position puts the
  // box in the middle of the hit zone.
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [0, 0, 40],
      "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [0.3, 0.3, 0.3]}]})";
}

// The two parameters land in different places. `guardExtra` goes inside the GuardHealth entry and
// holds further fields; `guardParts` goes after that entry's closing brace and holds further
// components. Both must begin with a comma when they are not empty.
std::string Scene(const std::string& guardExtra = "", const std::string& guardParts = "") {
  // The effect templates lie 50 m below the ground, away from the characters; tests look at their
  // copies, which have "(Clone)" in the name.
  const std::string templates = R"(
    {"name": "Spark", "position": [0, -50, 0]}, {"name": "Puff", "position": [0, -50, 0]},
    {"name": "Cash", "position": [0, -50, 0]},
    {"name": "Bars", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "Guard", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
      {"name": "Hero", "components": [{"type": "RectTransform"}, {"type": "Slider"}]}]})";
  // Chest and Feet are the spawn points, so their local offsets reappear in the expected copy
  // positions. The baton's box reaches from 0.55 to 0.65 m in front of the guard, outside the
  // capsule's radius of 0.4.
  const std::string guard = Character(
      "Guard", kGuardAt.x,
      R"(, {"type": "GuardHealth", "GuardHealthSlider": "Bars/Guard", "Money": "Cash",
        "hitParticle": "Spark", "DeathParticle": "Puff", "SpawnPoint": "Guard/Chest",
        "MoneySpawnPoint": "Guard/Feet", "GuardDeathEvents": [)" +
          MarkCall("Rec", "guard down") + "]" + guardExtra + "}" + guardParts,
      R"({"name": "Chest", "position": [0, 1.2, 0]}, {"name": "Feet", "position": [0, 0.1, 0.5]},
        {"name": "Baton", "tag": "EnemyWeapon", "components": [
          {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0.6],
           "size": [0.1, 0.1, 0.1]}]})");
  const std::string person =
      Character("Person", kPersonAt.x,
                R"(, {"type": "PeopleHealth", "Money": "Cash", "hitParticle": "Spark",
        "DeathParticle": "Puff", "SpawnPoint": "Person/Chest"})",
                R"({"name": "Chest", "position": [0, 1.2, 0]})");
  // This Bat is a child without a tag and is reached as "Hero/Bat"; the plain path "Bat" means the
  // tagged weapon at the scene root. The guard's Baton and the root Baton are told apart in the
  // same way.
  const std::string hero = Character(
      "Hero", kHeroAt.x, R"(, {"type": "PlayerHealth", "GuardHealthSlider": "Bars/Hero"})",
      R"({"name": "Bat", "components": [{"type": "BoxCollider", "isTrigger": true,
                  "center": [0, 1, 0.6], "size": [0.1, 0.1, 0.1]}]})");
  return templates + "," + guard + "," + person + "," + hero + "," + Weapon("Bat", "Weapon") + "," +
         Weapon("Baton", "EnemyWeapon") + "," + Weapon("Ram", "PlayerCar") + "," +
         Weapon("Walker", "Player") + "," + Weapon("Bot", "AI") +
         R"(, {"name": "Rec", "components": [{"type": "Recorder"}]})";
}

class HealthTest : public LevelPlayFixture {
 protected:
  void SetUp() override {
    LevelPlayFixture::SetUp();
    // Must be written before a scene is played, since each Character names this file as its
    // controller. Only Idle and Swing are linked, through Attack. Hit and Death have no
    // transitions in or out, so they are entered by name, and State still reports them afterwards.
    WriteTestAsset("animators/Fighter.json", R"({"parameters": [{"name": "Attack", "type": "bool"}],
      "layers": [{"name": "Base", "defaultState": "Idle", "states": [
        {"name": "Idle", "loop": true, "duration": 1,
         "transitions": [{"to": "Swing", "conditions": [{"parameter": "Attack", "is": true}]}]},
        {"name": "Swing", "duration": 0.5,
         "transitions": [{"to": "Idle", "conditions": [{"parameter": "Attack", "is": false}]}]},
        {"name": "Hit", "duration": 0.5}, {"name": "Death", "duration": 1}]}]})");
  }
  // One touch of `weapon` on the character at `at`: in, a physics step, out again.
  void Hit(const std::string& weapon, Vec3 at) {
    MoveTo(Find(weapon), at);
    // The weapon has to leave again, because the hit is counted on entering: a weapon left inside
    // would not enter a second time.
    MoveTo(Find(weapon), kAway);
  }
  void Hits(const std::string& weapon, Vec3 at, int n) {
    for (int i = 0; i < n; ++i) Hit(weapon, at);
  }
  std::string State(const std::string& path) { return Get<Animator>(path).GetCurrentStateName(0); }
  // The copies made so far, as "<name> at x y z", in creation order.
  Lines Copies() {
    Lines out;
    for (const auto& root : engine_->ActiveScene().roots()) {
      // Objects already marked for destruction can still be among the roots, so they are skipped.
      // Only roots are searched; a copy placed under a parent would not be listed.
      if (root->IsDestroying() || root->name.find("(Clone)") == std::string::npos) continue;
      const Vec3 p = root->transform().position();
      char text[96];
      // %g prints six significant digits without trailing zeros, so a float 1.2, which is really
      // 1.20000005, comes out as "1.2" and can be compared as text.
      std::snprintf(text, sizeof text, "%s at %g %g %g", root->name.c_str(), p.x, p.y, p.z);
      out.push_back(text);
    }
    return out;
  }
  bool Exists(const std::string& path) { return engine_->Find(path) != nullptr; }
};

// Each row is one touch on a fresh scene with health 1. A hit takes 0.1 from the guard and the
// hero but the whole 1 from the bystander, so one table covers ignored, wounding and fatal
// touches.
TEST_F(HealthTest, EachOwnerIsHurtOnlyByItsOwnTags) {
  struct Case {
    const char* owner;
    Vec3 at;
    const char* weapon;
    float after;
  } cases[] = {
      {"Guard", kGuardAt, "Bat", 0.9f},     {"Guard", kGuardAt, "Baton", 1.0f},
      {"Guard", kGuardAt, "Ram", 1.0f},     {"Guard", kGuardAt, "Walker", 1.0f},
      {"Person", kPersonAt, "Bat", 0.0f},   {"Person", kPersonAt, "Ram", 0.0f},
      {"Person", kPersonAt, "Baton", 1.0f}, {"Person", kPersonAt, "Bot", 1.0f},
      {"Hero", kHeroAt, "Baton", 0.9f},     {"Hero", kHeroAt, "Bat", 1.0f},
      {"Hero", kHeroAt, "Ram", 1.0f},       {"Hero", kHeroAt, "Bot", 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.owner) + " touched by " + c.weapon);
    Play(Scene(), 5);
    Frame();
    Hit(c.weapon, c.at);
    const std::optional<float> health = HealthSteps::HealthOf(Find(c.owner));
    // HealthOf returns an optional; the assertion ends the test before an empty one is
    // dereferenced.
    ASSERT_TRUE(health);
    EXPECT_FLOAT_EQ(*health, c.after);
    // The expected state follows from the health: 0 gives "Death", 0.9 gives "Hit" and an
    // untouched 1 stays "Idle".
    const char* state = c.after <= 0.0f ? "Death" : c.after < 1.0f ? "Hit" : "Idle";
    EXPECT_EQ(State(c.owner), state);
    EXPECT_EQ(Faults(), Lines{});
  }
}

TEST_F(HealthTest, TheTenthHitOfATenthKillsInSinglePrecisionAndTheDeathRunsOnce) {
  struct Case {
    const char* name;
    const char* owner;
    Vec3 at;
    const char* weapon;
    const char* bar;
  } cases[] = {{"a guard", "Guard", kGuardAt, "Bat", "Bars/Guard"},
               {"the player", "Hero", kHeroAt, "Baton", "Bars/Hero"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(Scene(), 5);
    Frame();
    Hits(c.weapon, c.at, 9);
    EXPECT_GT(*HealthSteps::HealthOf(Find(c.owner)), 0.0f) << "nine hits leave a sliver";
    EXPECT_NEAR(Get<Slider>(c.bar).value(), 0.1f, 1e-5f);
    Hit(c.weapon, c.at);
    // Kept so that the next hit can be compared exactly: even one more subtraction of 0.1 would
    // change it.
    const float tenth = *HealthSteps::HealthOf(Find(c.owner));
    EXPECT_LT(tenth, 0.0f) << "1 - 10 x 0.1f in single precision is -7.45e-8, not +1.4e-16";
    EXPECT_EQ(State(c.owner), "Death");
    Hit(c.weapon, c.at);
    EXPECT_EQ(*HealthSteps::HealthOf(Find(c.owner)), tenth) << "a dead owner takes no more hits";
    // 64 * 5 / 2 - 8 is 152 frames, 8 short of the 160 that make 2.5 s. The margin leaves room for
    // the frames the extra hit has already used, since the delay runs from the tenth.
    Frames(kSecond * 5 / 2 - 8);
    EXPECT_TRUE(Exists(c.owner) || std::string(c.owner) == "Hero");
    EXPECT_FALSE(Active("UI/FailPanel"));
    Frames(8);
    // The same damage rule ends in two ways: the guard fires its list and disappears, while the
    // hero stays in the scene and the level fails.
    if (std::string(c.owner) == "Guard") {
      EXPECT_EQ(TakeMarks(), Lines{"Rec guard down"}) << "the death list fires once";
      EXPECT_FALSE(Exists("Guard")) << "the guard is removed after 2.5 s";
      EXPECT_FALSE(Active("UI/FailPanel"));
    } else {
      EXPECT_TRUE(Active("UI/FailPanel")) << "the knocked-down player fails the level";
      EXPECT_FALSE(Exists("Bars/Hero")) << "the player's health bar is removed";
      EXPECT_TRUE(Exists("Hero"));
    }
    EXPECT_EQ(Faults(), Lines{});
  }
}

// With HealthReduce 0.5 the health goes 1, 0.5, 0. These values are exact in binary, so the second
// hit lands on exactly 0, which must count as dead.
TEST_F(HealthTest, AGuardLeavesHitSparksAtItsChestAndMoneyAndAPuffAtItsFeet) {
  Play(Scene(R"(, "HealthReduce": 0.5)"), 5);
  Frame();
  Hit("Bat", kGuardAt);
  // The guard's position (10, 0, 0) plus Chest's offset (0, 1.2, 0).
  EXPECT_EQ(Copies(), (Lines{"Spark(Clone) at 10 1.2 0"}));
  EXPECT_FALSE(Get<BoxCollider>("Guard/Baton").enabled())
      << "each counted hit switches off the first box collider of the guard's hierarchy";
  Hit("Bat", kGuardAt);
  // The fatal hit leaves its own spark first, then the money and the puff, both at Feet: (10, 0,
  // 0) plus (0, 0.1, 0.5).
  EXPECT_EQ(Copies(), (Lines{"Spark(Clone) at 10 1.2 0", "Spark(Clone) at 10 1.2 0",
                             "Cash(Clone) at 10 0.1 0.5", "Puff(Clone) at 10 0.1 0.5"}))
      << "a guard with HealthReduce 0.5 falls at the second hit";
  EXPECT_TRUE(Get<GuardHealth>("Guard").IsDead());
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(HealthTest, ABystandersSecondHitDuringItsFallCountsButStartsNoSecondDeath) {
  Play(Scene(), 5);
  Frame();
  // One hit is fatal here. The person has no MoneySpawnPoint, so the places of money and puff come
  // from its own position.
  Hit("Ram", kPersonAt);
  EXPECT_EQ(Copies(),
            (Lines{"Spark(Clone) at 20 1.2 0", "Cash(Clone) at 20 1 0", "Puff(Clone) at 20 0 0"}))
      << "money 1 m above the person, the puff where it stands";
  Hit("Bat", kPersonAt);
  EXPECT_EQ(Copies().size(), 4u) << "a second spark and nothing else";
  EXPECT_EQ(State("Person"), "Hit") << "the second hit replays \"Hit\"";
  // These 160 frames, 2.5 s, begin after the second hit, so the removal started by the first is
  // due before they end.
  Frames(kSecond * 5 / 2);
  EXPECT_FALSE(Exists("Person"));
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(HealthTest, TheManagerStopsAndTellsOfTheLockerAndAWalkerLosesGravityAndCapsule) {
  // Gives the person a way to walk, with Exit as its target, so that the check after the hit can
  // see the target change to its own transform.
  const std::string walker = R"(, {"type": "Rigidbody", "isKinematic": true},
      {"type": "NavMeshAgent"}, {"type": "AICharacterControl", "target": "Exit"},
      {"type": "ModelsAnimator", "model": "Person"})";
  for (const char* role : {"IsManager", "IsEnvironmentAI"}) {
    SCOPED_TRACE(role);
    std::string scene = Scene();
    // The closing brace belongs to the match: the replacement adds the role flag, closes
    // PeopleHealth again and then appends the walker's components. "Person/Chest" keeps the
    // guard's SpawnPoint from matching.
    const std::string from = R"("SpawnPoint": "Person/Chest"})";
    scene.replace(
        scene.find(from), from.size(),
        R"("SpawnPoint": "Person/Chest", ")" + std::string(role) + R"(": true})" + walker);
    Play(scene + R"(, {"name": "Exit", "position": [20, 0, 30]})", 5);
    Frame();
    Hit("Ram", kPersonAt);
    EXPECT_EQ(&*Get<AICharacterControl>("Person").target, &Find("Person").transform())
        << "the person stops where it falls";
    const bool manager = std::string(role) == "IsManager";
    EXPECT_EQ(Get<Rigidbody>("Person").useGravity, manager);
    EXPECT_EQ(Get<CapsuleCollider>("Person").enabled(), manager);
    Run(2);  // the line types itself out while the body is still there
    const std::string line = Get<cp::Text>("UI/DialoguePanel/Line").text;
    // rfind with position 0 can match only at the very start, so this asks whether the line begins
    // with the words. For the other role it must not.
    EXPECT_EQ(line.rfind("Open The Locker", 0) == 0, manager) << line;
    EXPECT_EQ(Faults(), Lines{});
  }
}

TEST_F(HealthTest, HealthOutsideZeroToOneInSceneDataIsClampedWithOneLine) {
  Play(Scene(R"(, "Health": 3, "HealthReduce": -0.5)"), 5);
  // Two lines because two fields are out of range, one each for Health 3 and HealthReduce -0.5;
  // the latter becomes 0.
  EXPECT_EQ(LogLines("outside 0..1").size(), 2u);
  EXPECT_FLOAT_EQ(Get<GuardHealth>("Guard").HealthReduce, 0.0f);
  EXPECT_EQ(Faults(), Lines{});
}

// ---- The guard's post -----------------------------------------------------------------------

class GuardPostTest : public HealthTest {
 protected:
  // Passed on as Scene's second argument, so here `guardExtra` means whole components and not
  // fields of GuardHealth. By default it makes the guard able to walk.
  void Open(const std::string& guardExtra = R"(, {"type": "NavMeshAgent"},
      {"type": "AICharacterControl"})") {
    // The post's box spans x -3 to 3 and z -33 to -27, away from the characters and the parked
    // weapons, so nothing is inside until a test moves the Walker there.
    Play(Scene("", guardExtra) + R"(, {"name": "Post", "position": [0, 0, -30], "components": [
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [6, 2, 6]},
        {"type": "AISecurityGuard", "NewTarget": "Home", "Model": "Guard",
         "Canvas": "Bars/Guard"}]},
      {"name": "Home", "position": [10, 0, 5]})",
         5);
    Frame();
  }
  // Reads the Attack parameter and not the animator's state, so the answer does not depend on a
  // transition having run.
  bool Swinging() { return Get<Animator>("Guard").GetBool("Attack"); }
};

TEST_F(GuardPostTest, TheGuardSwingsEveryTwoAndAHalfSecondsWhileThePlayerIsInside) {
  Open();
  MoveTo(Find("Walker"), {0, 0, -30});
  EXPECT_TRUE(Get<AISecurityGuard>("Post").Inrange);
  EXPECT_TRUE(Active("Bars/Guard")) << "the guard's health bar shows in a fight";
  // Swings start 1 s after the player arrives and last 0.25 s, one every 2.5 s.
  struct Mark {
    double at;
    bool swinging;
  } marks[] = {{0.95, false}, {1.05, true}, {1.2, true},  {1.3, false},
               {3.45, false}, {3.55, true}, {3.8, false}, {6.05, true}};
  // The marks are times since arrival, while Run takes a duration, so each pass runs the
  // difference, such as 0.1 s from 0.95 to 1.05. Swings fill 1 to 1.25, 3.5 to 3.75 and 6 to 6.25
  // s, and each mark lies 0.05 s, about three frames, from an edge.
  double now = 0;
  for (const Mark& m : marks) {
    SCOPED_TRACE(m.at);
    Run(m.at - now);
    now = m.at;
    EXPECT_EQ(Swinging(), m.swinging);
  }
  // The last mark was 6.05 s, inside the third swing, so the player leaves while Attack is still
  // true.
  MoveTo(Find("Walker"), kAway);
  EXPECT_FALSE(Swinging()) << "leaving mid-swing ends the swing at once";
  EXPECT_FALSE(Get<AISecurityGuard>("Post").Inrange);
  EXPECT_FALSE(Active("Bars/Guard"));
  EXPECT_EQ(&*Get<AICharacterControl>("Guard").target, &Find("Home").transform());
  Run(5);
  EXPECT_FALSE(Swinging()) << "the loop ended with the player gone";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(GuardPostTest, ADeadGuardsLoopStopsAndItsPostNoLongerReacts) {
  Open();
  MoveTo(Find("Walker"), {0, 0, -30});
  // The guard walks toward the player, so each swing goes where the guard is now.
  for (int i = 0; i < 10 && Exists("Guard"); ++i) Hit("Bat", Find("Guard").transform().position());
  // Three seconds outlast the 2.5 s between a guard's death and its removal.
  Frames(kSecond * 3);
  ASSERT_FALSE(Exists("Guard"));
  Run(3);
  // The Walker has not left the box, so Inrange can be false here only because the loop itself
  // cleared it.
  EXPECT_FALSE(Get<AISecurityGuard>("Post").Inrange) << "the loop ended";
  EXPECT_EQ(LogLines("the guard is gone").size(), 1u);
  // Leaving and entering again runs both trigger callbacks with the guard already gone.
  MoveTo(Find("Walker"), kAway);
  MoveTo(Find("Walker"), {0, 0, -30});
  Run(3);
  EXPECT_EQ(Faults(), Lines{}) << "the post of a removed guard does nothing";
}

TEST_F(GuardPostTest, AGuardThatCannotWalkIsLoggedOnceAndStillSwings) {
  // Without NavMeshAgent and AICharacterControl the guard cannot follow a target. The check at 1.1
  // s falls inside the first swing, which lasts from 1 to 1.25 s.
  Open("");
  MoveTo(Find("Walker"), {0, 0, -30});
  Run(1.1);
  EXPECT_TRUE(Swinging());
  EXPECT_EQ(LogLines("it stands guard").size(), 1u);
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(HealthTest, AttackEventSwitchesTheWeaponCollidersOfItsActiveHierarchy) {
  Play(R"({"name": "Fighter", "components": [{"type": "AttackEvent"}], "children": [
      {"name": "Bat", "components": [{"type": "BoxCollider", "enabled": false}]},
      {"name": "Spare", "active": false, "components": [{"type": "BoxCollider"}]},
      {"name": "Hand", "children": [{"name": "Knuckle", "components": [{"type": "BoxCollider"}]}]}]})",
       5);
  Frame();
  AttackEvent& attack = Get<AttackEvent>("Fighter");
  // The two are Bat and Knuckle, the latter two levels down. An inactive object keeps its collider
  // out of the list; a disabled collider on an active object does not.
  EXPECT_EQ(attack.colliders.size(), 2u) << "the switched-off bat counts, the inactive spare not";
  attack.AttackBegin();
  EXPECT_TRUE(Get<BoxCollider>("Fighter/Bat").enabled());
  EXPECT_TRUE(Get<BoxCollider>("Fighter/Hand/Knuckle").enabled());
  attack.AttackEnd();
  EXPECT_FALSE(Get<BoxCollider>("Fighter/Bat").enabled());
  EXPECT_FALSE(Get<BoxCollider>("Fighter/Hand/Knuckle").enabled());
  EXPECT_TRUE(Get<BoxCollider>("Fighter/Spare").enabled()) << "never collected";
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
