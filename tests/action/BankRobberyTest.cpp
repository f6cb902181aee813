// The bank's pieces: money picked up on foot or by car for one of five equally likely amounts,
// the key card that only the player on foot takes, the manager's escape zone, the group that
// freezes in terror (even after one of them was knocked down) and the zone that notices an AI.
#include <map>

#include "action/PickMoney.h"
#include "action/RestaurantModelsTerrified.h"
#include "mission/LevelScriptFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"

namespace cp::test {
namespace {

constexpr int kSecond = 64;  // frames of 1/64 s
// Movers start here and return here. The zones lie at z = 0, so this distance takes a mover out of
// all of them.
const Vec3 kAway{0, 0, 40};

// A kinematic mover far from everything, tagged `tag`.
std::string Mover(const std::string& name, const std::string& tag) {
  // Kinematic and without gravity, so the mover stays where a test puts it. Its box spans heights
  // 0.75 to 1.25, inside the 0 to 2 of the zones.
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [0, 0, 40],
      "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [0.5, 0.5, 0.5]}]})";
}

// A zone at `x` carrying `component`.
std::string Zone(const std::string& name, float x, const std::string& component) {
  // Zones are 1 m wide and Bank places them 10 m apart, so a visit touches one at a time.
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
         R"(, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true,
         "center": [0, 1, 0], "size": [1, 2, 1]}, )" +
         component + "]}";
}

std::string Bank() {
  std::string people;
  for (int i = 0; i < 3; ++i)
    people += R"(, {"name": "Diner)" + std::to_string(i) +
              R"(", "components": [{"type": "Animator", "runtimeAnimatorController":
              "test/animators/Diner.json"}]})";
  // The result has no comma at either end, so a test can append further objects that begin with
  // one, as kMoneyTemplate does.
  return Zone("Card", 10, R"({"type": "PickCard"})") + "," +
         Zone("Escape", 20, R"({"type": "ManagerRunAway"})") + "," +
         Zone("BackDoor", 30,
              R"({"type": "AITrigger", "AITriggerEvents": [)" +
                  MarkCall("Rec", "manager at the door") + "]}") +
         "," + Mover("Walker", "Player") + "," + Mover("Ram", "PlayerCar") + "," +
         Mover("Manager", "AI") + "," +
         R"({"name": "Corner", "components": [{"type": "RestaurantModelsTerrified",
            "RestaurantModels": ["Diner0", "Diner1", "Diner2"]}]})" +
         people + R"(, {"name": "Rec", "components": [{"type": "Recorder"}]})";
}

class BankRobberyTest : public LevelPlayFixture {
 protected:
  void SetUp() override {
    LevelPlayFixture::SetUp();
    // This is the controller the diners in Bank refer to, so it has to be written before Play
    // builds the scene.
    WriteTestAsset("animators/Diner.json", R"({"layers": [{"name": "Base", "defaultState": "Eat",
      "states": [{"name": "Eat", "loop": true, "duration": 1},
                 {"name": "Terrified", "loop": true, "duration": 1}]}]})");
  }
  // Going in and out again leaves the zone free for the next visitor.
  void Visit(const std::string& mover, float x) {
    MoveTo(Find(mover), {x, 0, 0});
    MoveTo(Find(mover), kAway);
  }
  // Drops a money pickup at `x` and lets `mover` collect it; the cash it added once counted.
  int Collect(const std::string& mover, float x) {
    // The template is inactive and so cannot be collected itself; its copy has to be switched on.
    GameObject& money = Instantiate(Find("MoneyTemplate"), {x, 0, 0}, Quat{});
    money.SetActive(true);
    Frames(2);
    const int before = Cash();
    Visit(mover, x);
    Run(6);  // coins are credited one per frame
    return Cash() - before;
  }
  bool Exists(const std::string& path) { return engine_->Find(path) != nullptr; }
  std::string State(const std::string& path) { return Get<Animator>(path).GetCurrentStateName(0); }
};

const std::string kMoneyTemplate = R"(, {"name": "MoneyTemplate", "active": false,
    "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0],
    "size": [0.6, 2, 0.6]}, {"type": "PickMoney"}]})";

TEST_F(BankRobberyTest, MoneyOnFootOrByCarAddsOneOfFiveEquallyLikelyAmounts) {
  Play(Bank() + kMoneyTemplate, 8);
  // A fixed seed repeats the same draws on every run, so the bounds below cannot fail by chance.
  engine_->Random().seed(7);
  std::map<int, int> seen;
  const int kPickups = 100;
  for (int i = 0; i < kPickups; ++i) {
    // Pickups alternate between the walker (even) and the car (odd), each at its own x from 50 to
    // 149.
    const int amount = Collect(i % 2 ? "Ram" : "Walker", 50.0f + static_cast<float>(i));
    ++seen[amount];
  }
  ASSERT_EQ(seen.size(), 5u) << "only 50, 100, 150, 200 and 250 ever occur";
  const int amounts[] = {50, 100, 150, 200, 250};
  for (int a : amounts) {
    SCOPED_TRACE(a);
    // With 100 pickups, 20 of each are expected with a standard deviation of 4, so 8 to 32 allows
    // three deviations either way.
    EXPECT_GE(seen[a], 8) << "each of the five comes up about a fifth of the time";
    EXPECT_LE(seen[a], 32);
  }
  EXPECT_EQ(Collect("Manager", 300), 0) << "an AI walking over money leaves it";
  EXPECT_TRUE(Exists("MoneyTemplate(Clone)"));
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(BankRobberyTest, MoneyPickedUpNearTheTopOfTheCashStopsAtTheLargestBalance) {
  Play(Bank() + kMoneyTemplate, 8);
  // This is 47 below the largest int, so even the smallest amount, 50, would pass it. The later
  // pickups start from the full balance.
  PlayerPrefs::SetInt("Cash", 2147483600);
  for (int i = 0; i < 3; ++i) Collect("Walker", 60.0f + static_cast<float>(i));
  EXPECT_EQ(Cash(), 2147483647) << "three pickups of at least 50 each would pass the top";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(BankRobberyTest, OnlyThePlayerOnFootTakesTheCardWhichIsGoneAQuarterSecondLater) {
  Play(Bank(), 8);
  Visit("Ram", 10);
  EXPECT_TRUE(Get<BoxCollider>("Card").enabled()) << "driving over the card leaves it";
  MoveTo(Find("Walker"), {10, 0, 0});
  EXPECT_FALSE(Get<BoxCollider>("Card").enabled()) << "the card fires once";
  // 64 / 4 - 3 = 13 frames: the card must still exist just before the quarter second is up and be
  // gone two frames later.
  Frames(kSecond / 4 - 3);
  EXPECT_TRUE(Exists("Card"));
  Frames(2);
  EXPECT_FALSE(Exists("Card"));
  Run(3);
  // rfind with position 0 can match only at the start, so this tests the beginning of the line and
  // ignores what follows.
  EXPECT_EQ(Get<Text>("UI/DialoguePanel/Line").text.rfind("Open The Locker Using Card", 0), 0u);
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(BankRobberyTest, TheManagerReachingHisZoneLosesAtOnceAndTheDoorNoticesAnAI) {
  Play(Bank(), 8);
  // The wrong movers come first, the walker into the escape zone and the car to the back door, and
  // neither may have any effect.
  Visit("Walker", 20);
  Visit("Ram", 30);
  EXPECT_FALSE(Active("UI/FailPanel")) << "only an AI counts";
  EXPECT_EQ(TakeMarks(), Lines{});
  Visit("Manager", 30);
  EXPECT_EQ(TakeMarks(), Lines{"Rec manager at the door"});
  MoveTo(Find("Manager"), {20, 0, 0});
  EXPECT_TRUE(Active("UI/FailPanel"));
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(BankRobberyTest, TheGroupFreezesAfterTheDelayEvenWithOneOfThemGone) {
  Play(Bank(), 8);
  // Removed before the timer starts, so the group has to cope with a missing member when the delay
  // ends.
  Destroy(&Find("Diner1"));
  Frame();
  RestaurantModelsTerrified& corner = Get<RestaurantModelsTerrified>("Corner");
  corner.AfterSomeTimeTerrified(2);
  // 2 * 64 - 1 = 127 frames leave the diners eating; the 128th, exactly two seconds, changes them.
  Frames(2 * kSecond - 1);
  EXPECT_EQ(State("Diner0"), "Eat");
  Frame();
  EXPECT_EQ(State("Diner0"), "Terrified");
  EXPECT_EQ(State("Diner2"), "Terrified") << "the one knocked down does not stop the rest";
  EXPECT_EQ(LogLines("model 1 is gone, skipped").size(), 1u);
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
