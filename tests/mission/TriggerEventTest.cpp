// Interaction zones: each press of the action button while the player is inside fires the zone's
// list; they share the on-screen button with the waypoints by the same protocol.
#include "mission/TriggerEvent.h"

#include <functional>
#include <utility>

#include "mission/LevelScriptFixture.h"
#include "platform/core/GameObject.h"

namespace cp::test {
namespace {

const std::string kRecorder = R"({"name": "Rec", "components": [{"type": "Recorder"}]})";
// An interaction zone 4 m wide at x = `x` that uses the shared action button.
std::string Zone(const std::string& name, float x) {
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 1, 20],
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
        {"type": "TriggerEvent", "actionbtn": "UI/HUD/Action", "TriggerEvents": [)" +
         MarkCall("Rec", name + " pressed") + "]}]}";
}
const Vec3 kOutside{0, 1, -20};

class TriggerEventTest : public LevelPlayFixture {};

TEST_F(TriggerEventTest, EveryPressInsideFiresTheListAndHidesTheButton) {
  Play(kRecorder + "," + Zone("T", 0));
  TakeMarks();
  EXPECT_FALSE(ActionShown());
  MoveTo(Player(), {0, 1, 20});
  ASSERT_TRUE(ActionShown());
  ASSERT_TRUE(ActionButton().Click());
  EXPECT_EQ(TakeMarks(), Lines{"Rec T pressed"});
  EXPECT_FALSE(ActionShown());
  EXPECT_FALSE(ActionButton().Click()) << "a hidden button takes no press";
  EXPECT_EQ(ActionButton().onClick.ListenerCount(), 1) << "the handler stays";
  // Out and in again: shown again, and a press fires again.
  MoveTo(Player(), kOutside);
  MoveTo(Player(), {0, 1, 20});
  ASSERT_TRUE(ActionButton().Click());
  EXPECT_EQ(TakeMarks(), Lines{"Rec T pressed"});
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(TriggerEventTest, OnlyThePlayerCounts) {
  for (const char* tag : {"Vehicle", "AI"}) {
    SCOPED_TRACE(tag);
    Play(kRecorder + "," + Zone("T", 0) + R"(, {"name": "Mover", "tag": ")" + tag +
         R"(", "position": [-20, 1, -20], "components": [{"type": "BoxCollider"},
             {"type": "Rigidbody", "isKinematic": true}]})");
    MoveTo(Find("Mover"), {0, 1, 20});
    EXPECT_FALSE(ActionShown());
    EXPECT_EQ(ActionButton().onClick.ListenerCount(), 0);
  }
}

TEST_F(TriggerEventTest, SwitchingTheZoneOffHidesTheButton) {
  // No leave comes when a zone is switched off, so the zone hides the button itself.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"component disabled", [this] { Get<TriggerEvent>("T").SetEnabled(false); }},
      {"object switched off", [this] { Find("T").SetActive(false); }},
      {"object destroyed", [this] { Destroy(&Find("T")); }},
  };
  for (const auto& [what, off] : cases) {
    SCOPED_TRACE(what);
    Play(kRecorder + "," + Zone("T", 0));
    MoveTo(Player(), {0, 1, 20});
    ASSERT_TRUE(ActionShown());
    off();
    EXPECT_FALSE(ActionShown());
    Frame();
    EXPECT_EQ(Faults(), Lines{});
  }
}

TEST_F(TriggerEventTest, AZoneAndAWaypointShareTheButtonAndTheLastEnteredOwnsIt) {
  // The waypoint W spans x -2..2, the zone T 1..5.
  const std::string waypoint = R"({"name": "W", "position": [0, 1, 20],
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
        {"type": "WaitTrigger", "Interacted": true, "mideventwait": 5, "TriggerEvents": [)" +
                               MarkCall("Rec", "W taken") + "]}]}";
  Play(kRecorder + "," + waypoint + "," + Zone("T", 3));
  TakeMarks();
  MoveTo(Player(), {-1, 1, 20});
  MoveTo(Player(), {1.5f, 1, 20});
  ASSERT_TRUE(ActionButton().Click());
  EXPECT_EQ(TakeMarks(), Lines{"Rec T pressed"}) << "the zone entered last";
  // Back into the waypoint alone: leaving T hid the button and cleared T's handler.
  MoveTo(Player(), {-1, 1, 20});
  EXPECT_FALSE(ActionShown());
  EXPECT_EQ(ActionButton().onClick.ListenerCount(), 0);
  MoveTo(Player(), kOutside);
  MoveTo(Player(), {-1, 1, 20});
  ASSERT_TRUE(ActionButton().Click());
  EXPECT_EQ(TakeMarks(), Lines{"Rec W taken"});
}

}  // namespace
}  // namespace cp::test
