// The bomb: four wires cut in the order blue, yellow, green through their buttons, red the trap,
// a hint at the next wire, the countdown label coloured after each cut, and two final outcomes
// reported through event lists after the level manager's fade.
#include "action/BombDiffuse.h"

#include "action/BombTimer.h"
#include "mission/LevelScriptFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cp::test {
namespace {

// A bomb as the level builds it: the model (first child, hidden until the bomb starts), four
// wires with the wire controller, cut effects, the hints under one group, the four cut buttons
// (blue and red interactable at first), the two outcome objects and the countdown label with
// its own countdown on it.
std::string Bomb() {
  std::string wires, effects, buttons;
  const char* handlers[] = {"BlueButton", "YellowButton", "GreenButton", "RedButton"};
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    wires += std::string(i ? "," : "") + R"({"name": "W)" + n +
             R"(", "components": [{"type": "Animator", "runtimeAnimatorController":
             "animators/BombWire.json"}], "children": [{"name": "Strand"}]})";
    effects += std::string(i ? "," : "") + R"({"name": "P)" + n + R"(", "active": false})";
    buttons += std::string(i ? "," : "") + R"({"name": "B)" + n +
               R"(", "components": [{"type": "Image"}, {"type": "Button", "interactable": )" +
               (i == 1 || i == 2 ? "false" : "true") +
               R"(, "onClick": [{"target": "Bomb", "call": "BombDiffuse.)" + handlers[i] +
               R"("}]}]})";
  }
  return R"({"name": "Bomb", "components": [{"type": "BombDiffuse",
      "Particles": ["Effects/P0", "Effects/P1", "Effects/P2", "Effects/P3"],
      "Buttons": ["Wires/W0", "Wires/W1", "Wires/W2", "Wires/W3"],
      "Help": ["Hints/H0", "Hints/H1", "Hints/H2"],
      "UIButtons": ["Cuts/B0", "Cuts/B1", "Cuts/B2", "Cuts/B3"],
      "Activated": "Boom", "Difused": "Safe", "Timer": "Clock",
      "BombDiffuseComplete": [)" +
         MarkCall("Rec", "defused") + R"(],
      "BombDiffuseFail": [)" +
         MarkCall("Rec", "exploded") + R"(]}],
     "children": [{"name": "Model", "active": false}]},
    {"name": "Wires", "children": [)" +
         wires + R"(]},
    {"name": "Effects", "children": [)" +
         effects + R"(]},
    {"name": "Hints", "children": [{"name": "H0", "active": false},
      {"name": "H1", "active": false}, {"name": "H2", "active": false}]},
    {"name": "Cuts", "children": [)" +
         buttons + R"(]},
    {"name": "Boom", "active": false}, {"name": "Safe", "active": false},
    {"name": "Clock", "components": [{"type": "Text"},
      {"type": "BombTimer", "timerText": "Clock", "levelTime": 90,
       "BombTimeCompleteEvents": [)" +
         MarkCall("Rec", "time up") + R"(]}]},
    {"name": "Rec", "components": [{"type": "Recorder"}]})";
}

// 8-bit channel values of a colour.
std::vector<int> Bytes(Color c) {
  auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

class BombDiffuseTest : public LevelPlayFixture {
 protected:
  void SetUp() override {
    LevelPlayFixture::SetUp();
    Play(Bomb(), 4);
  }
  Button& Cut(int i) { return Get<Button>("Cuts/B" + std::to_string(i)); }
  bool Tap(int i) { return Cut(i).Click(); }
  bool Hint(int i) { return Active("Hints/H" + std::to_string(i)); }
  bool Effect(int i) { return Active("Effects/P" + std::to_string(i)); }
  std::string WireState(int i) {
    return Get<Animator>("Wires/W" + std::to_string(i)).GetCurrentStateName(0);
  }
  Color LabelColor() { return Get<Text>("Clock").color; }
  std::vector<bool> Interactable() {
    std::vector<bool> flags;
    for (int i = 0; i < 4; ++i) flags.push_back(Cut(i).IsInteractable());
    return flags;
  }
  static constexpr int kSecond = 64;  // frames of 1/64 s
};

TEST_F(BombDiffuseTest, StartsWithTheModelShownTheHintAtBlueAndOnlyBlueAndRedCuttable) {
  EXPECT_TRUE(Active("Bomb/Model"));
  EXPECT_TRUE(Hint(0));
  EXPECT_FALSE(Hint(1));
  EXPECT_FALSE(Hint(2));
  EXPECT_EQ(Interactable(), (std::vector<bool>{true, false, false, true}));
  EXPECT_FALSE(Tap(1)) << "yellow is not armed yet";
  EXPECT_FALSE(Tap(2)) << "green is not armed yet";
}

TEST_F(BombDiffuseTest, BlueYellowGreenEachTwoSecondsApartDefusesTheBomb) {
  struct Step {
    int wire;
    const char* state;
    std::vector<int> colour;
  };
  const Step steps[] = {{0, "ButtonBlue", {0, 0, 255, 255}},
                        {1, "ButtonYellow", {255, 235, 4, 255}},
                        {2, "ButtonGreen", {0, 255, 0, 255}}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.state);
    ASSERT_TRUE(Tap(s.wire));
    EXPECT_EQ(Bytes(LabelColor()), s.colour) << "the label takes the wire's colour at once";
    Frame();  // the visible cut comes on the next frame
    EXPECT_FALSE(Hint(s.wire));
    EXPECT_TRUE(Effect(s.wire));
    EXPECT_FALSE(Cut(s.wire).IsInteractable());
    EXPECT_EQ(WireState(s.wire), s.state);
    if (s.wire == 2) break;
    const int next = s.wire + 1;
    Frames(2 * kSecond - 2);
    EXPECT_FALSE(Cut(next).IsInteractable()) << "armed no sooner than 2 s after the cut";
    EXPECT_FALSE(Hint(next));
    EXPECT_FALSE(Tap(next));
    Frame();
    EXPECT_TRUE(Cut(next).IsInteractable());
    EXPECT_TRUE(Hint(next));
  }
  EXPECT_TRUE(Active("Safe"));
  EXPECT_FALSE(Active("Clock")) << "the countdown label is hidden";
  EXPECT_FALSE(Active("Hints")) << "no \"cut next\" tag is left over the defused bomb";
  EXPECT_EQ(Interactable(), (std::vector<bool>{false, false, false, false}));
  EXPECT_FALSE(Active("Boom"));
  // BombDiffuseComplete comes 1.8 s after green: 1 s (64 frames) to the fade, then 0.8 s, which
  // ends on the 52nd frame after it.
  Frames(kSecond + 52 - 2);
  EXPECT_EQ(TakeMarks(), Lines{});
  Frame();
  EXPECT_EQ(TakeMarks(), Lines{"Rec defused"});
  EXPECT_TRUE(Active("UI/Fade")) << "the level manager's fade ran";
  Run(100);
  EXPECT_EQ(TakeMarks(), Lines{}) << "the hidden countdown never runs out";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(BombDiffuseTest, CuttingRedExplodesAtOnceAndFailsAfterOnePointSixSeconds) {
  // Red at three moments before green: at the start, after blue, after yellow.
  for (int cutsBefore = 0; cutsBefore < 3; ++cutsBefore) {
    SCOPED_TRACE(cutsBefore);
    if (cutsBefore > 0) Play(Bomb(), 4);
    for (int w = 0; w < cutsBefore; ++w) {
      ASSERT_TRUE(Tap(w));
      Frames(2 * kSecond);
    }
    ASSERT_TRUE(Tap(3));
    EXPECT_TRUE(Active("Boom"));
    EXPECT_TRUE(Effect(3)) << "the explosion";
    EXPECT_FALSE(Active("Clock"));
    EXPECT_FALSE(Active("Hints")) << "the hint group goes";
    EXPECT_EQ(Interactable(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(WireState(3), "ButtonRed");
    // 0.8 s to the fade and 0.8 s after it: 52 frames each.
    Frames(52 + 52 - 1);
    EXPECT_EQ(TakeMarks(), Lines{});
    Frame();
    EXPECT_EQ(TakeMarks(), Lines{"Rec exploded"});
    EXPECT_FALSE(Active("Safe"));
  }
  EXPECT_EQ(Faults(), Lines{});
}

// A wire whose arming was pending when red was cut stays dead: the bomb cannot be defused after
// it has gone off.
TEST_F(BombDiffuseTest, RedStopsThePendingArmingOfTheNextWire) {
  ASSERT_TRUE(Tap(0));
  Frames(kSecond);
  ASSERT_TRUE(Tap(3));
  Frames(kSecond + 8);  // past 2 s after blue
  EXPECT_FALSE(Cut(1).IsInteractable());
  EXPECT_FALSE(Hint(1));
  EXPECT_FALSE(Tap(1));
  Run(5);
  EXPECT_FALSE(Cut(1).IsInteractable());
  EXPECT_FALSE(Cut(2).IsInteractable());
  EXPECT_FALSE(Active("Safe"));
  EXPECT_EQ(TakeMarks(), Lines{"Rec exploded"});
  // Red again after yellow, with green pending.
  Play(Bomb(), 4);
  ASSERT_TRUE(Tap(0));
  Frames(2 * kSecond);
  ASSERT_TRUE(Tap(1));
  Frames(kSecond / 2);
  ASSERT_TRUE(Tap(3));
  Run(5);
  EXPECT_FALSE(Cut(2).IsInteractable());
  EXPECT_FALSE(Hint(2));
  EXPECT_FALSE(Tap(2));
  EXPECT_EQ(TakeMarks(), Lines{"Rec exploded"});
}

TEST_F(BombDiffuseTest, TheCountdownRunsOutWhileTheWiresAreLeftAlone) {
  // The scene's first frame has run: 1 frame of the 90 s (5760 frames) has gone.
  auto& label = Get<Text>("Clock");
  Frames(kSecond / 2 - 1);
  EXPECT_EQ(label.text, "1:30") << "89.5 s left";
  Frames(31 * kSecond - kSecond / 2);
  EXPECT_EQ(label.text, "0:59") << "59 s left";
  Frames(59 * kSecond - 1);
  EXPECT_EQ(TakeMarks(), Lines{});
  EXPECT_TRUE(Get<BombTimer>("Clock").enabled());
  Frame();  // 90 s: zero
  EXPECT_FALSE(Get<BombTimer>("Clock").enabled());
  EXPECT_EQ(label.text, "0:0");
  Frames(52 - 1);  // 0.8 s ends on the 52nd frame
  EXPECT_EQ(TakeMarks(), Lines{});
  Frame();
  EXPECT_EQ(TakeMarks(), Lines{"Rec time up"});
  Run(5);
  EXPECT_EQ(TakeMarks(), Lines{}) << "once";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(BombDiffuseTest, PausingTheCountdownFreezesItsLabelAndACheckWhilePausedDoesNothing) {
  auto& timer = Get<BombTimer>("Clock");
  auto& label = Get<Text>("Clock");
  Run(10);
  timer.boolenbabled(false);
  const std::string frozen = label.text;
  EXPECT_EQ(frozen, "1:20");
  Run(120);
  EXPECT_EQ(label.text, frozen);
  timer.checkTime();
  EXPECT_TRUE(timer.enabled());
  EXPECT_EQ(TakeMarks(), Lines{});
  timer.boolenbabled(true);
  Run(5);
  EXPECT_EQ(label.text, "1:15") << "continues from the same remaining time";
}

// An outcome hides the label that carries the countdown, so a countdown that would have run out
// during the outcome's fade stays silent.
TEST_F(BombDiffuseTest, NeitherOutcomeCanBeFollowedByTheCountdownRunningOut) {
  for (const bool defuse : {true, false}) {
    SCOPED_TRACE(defuse);
    Play(Bomb(), 4);
    if (defuse) {
      ASSERT_TRUE(Tap(0));
      Frames(2 * kSecond);
      ASSERT_TRUE(Tap(1));
      Frames(2 * kSecond);
      Run(90 - 4 - 0.5);
      ASSERT_TRUE(Tap(2));
    } else {
      Run(90 - 0.5);
      ASSERT_TRUE(Tap(3));
    }
    Run(10);
    EXPECT_EQ(TakeMarks(), Lines{defuse ? "Rec defused" : "Rec exploded"});
  }
}

// Broken scene data faults at the checked access and abandons the rest of that callback only:
// a bomb without its close-up child shows no hint, and a hint outside any group stops the red
// cut after the explosion notice, so no fail is reported from a half-run cut.
TEST_F(BombDiffuseTest, BrokenSceneDataAbortsOnlyTheCallbackThatReachesIt) {
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  Debug::Clear();
  Play(replace(Bomb(), R"("children": [{"name": "Model", "active": false}])", R"("children": [])"),
       4);
  Lines faults = Faults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("Bomb BombDiffuse.Start: child of \"Bomb\" 0 is out of range"),
            std::string::npos)
      << faults[0];
  EXPECT_FALSE(Hint(0)) << "the rest of the first frame is abandoned";

  Debug::Clear();
  Play(replace(Bomb(), R"("Help": ["Hints/H0")", R"("Help": ["LoneHint")") +
           R"(, {"name": "LoneHint", "active": false})",
       4);
  // The click as the UI dispatches it: under the engine's fault guard.
  Engine::Guard(&Cut(3), "onClick", [&] { Tap(3); });
  faults = Faults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("LoneHint has no hint group"), std::string::npos) << faults[0];
  EXPECT_TRUE(Active("Boom"));
  EXPECT_FALSE(Active("Clock"));
  EXPECT_FALSE(Effect(3)) << "the cut stops at the missing group";
  Run(3);
  EXPECT_EQ(TakeMarks(), Lines{});
}

}  // namespace
}  // namespace cp::test
