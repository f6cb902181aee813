// The passenger check at the desk: the four rows of the decision table with their timings (the
// event list 0.8 s after a right call; the notice for 2 s and the fail panel 3.2 s after a wrong
// one), the right-decision sign and the wrong call's own list, a second press, a wrong decision
// called from an event list, and the take-over of the shared decision buttons by the check
// started last, which leaves the scene's own handlers on.
#include "security/CheckPassenger.h"

#include "mission/LevelScriptFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"

namespace cp::test {
namespace {

constexpr int kSecond = 64;        // frames of 1/64 s
constexpr int kToEvents = 52;      // 0.8 s ends on the 52nd frame
constexpr int kToNoticeOff = 128;  // 2 s
constexpr int kToFailPanel = 205;  // 2 s + 0.5 s + 0.7 s, on frames of 1/64 s: 3.203 s

// The desk: the decision panel with the real controller and buttons that already carry a
// scene-wired call each, the notice, and two checks (the second off until a test starts it).
std::string Desk(bool firstIsSuspect, bool secondIsSuspect = true,
                 const std::string& firstInnocentExtra = "", const std::string& firstFields = "") {
  auto check = [](const std::string& name, bool suspect, bool active, const std::string& extra,
                  const std::string& fields) {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "CheckPassenger",
        "AcceptButton": "Desk/Panel/Accept", "RejectButton": "Desk/Panel/Reject",
        "IsSuspectedPassenger": )" +
           (suspect ? "true" : "false") + R"(,
        "SuspectedPassengerEvents": [)" +
           MarkCall("Rec", name + " held") + R"(],
        "SimplePassengerEvents": [)" +
           MarkCall("Rec", name + " let through") + extra + R"(],
        "MakeWrongDecision": "Desk/Notice", "AcceptReject": "Desk/Panel")" +
           fields + "}]}";
  };
  return R"({"name": "Desk", "children": [
      {"name": "Panel", "components": [
        {"type": "Animator", "runtimeAnimatorController": "animators/AcceptReject.json"}],
       "children": [
        {"name": "Accept", "components": [{"type": "Image"},
          {"type": "Button", "onClick": [)" +
         MarkCall("Rec", "scene accept") + R"(]}]},
        {"name": "Reject", "components": [{"type": "Image"},
          {"type": "Button", "onClick": [)" +
         MarkCall("Rec", "scene reject") + R"(]}]}]},
      {"name": "Notice", "active": false},
      {"name": "Sign", "active": false},
      )" +
         check("Check1", firstIsSuspect, true, firstInnocentExtra, firstFields) + ",\n" +
         check("Check2", secondIsSuspect, false, "", "") + R"(]},
    {"name": "Rec", "components": [{"type": "Recorder"}]})";
}

class CheckPassengerTest : public LevelPlayFixture {
 protected:
  void PlayDesk(const std::string& objects) {
    Play(objects, 1);
    Frame();  // the checks' first frame: the buttons are taken
    TakeMarks();
  }
  void Press(const char* button) {
    ASSERT_TRUE(Get<Button>(std::string("Desk/Panel/") + button).Click());
  }
  /// The marks since the last call, without the buttons' own scene-wired calls.
  static Lines Outcomes() {
    Lines out;
    for (const std::string& m : TakeMarks())
      if (m.find("scene ") == std::string::npos) out.push_back(m);
    return out;
  }
  std::string PanelState() { return Get<Animator>("Desk/Panel").GetCurrentStateName(0); }
  bool Notice() { return Active("Desk/Notice"); }
  bool Failed() { return Active("UI/FailPanel"); }
};

TEST_F(CheckPassengerTest, EveryRowOfTheDecisionTable) {
  struct Case {
    const char* why;
    bool suspect;
    const char* button;
    const char* outcome;  // the event list's mark for a right call, empty for a wrong one
  };
  const Case cases[] = {
      {"suspect held", true, "Reject", "Rec Check1 held"},
      {"innocent held", false, "Reject", ""},
      {"innocent let through", false, "Accept", "Rec Check1 let through"},
      {"suspect let through", true, "Accept", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    PlayDesk(Desk(c.suspect));
    Press(c.button);
    EXPECT_EQ(PanelState(), "ItemsAcceptRejectReverse") << "the panel hides at the press";
    if (*c.outcome) {
      EXPECT_FALSE(Notice());
      Frames(kToEvents - 1);
      EXPECT_EQ(Outcomes(), Lines{});
      EXPECT_TRUE(Active("UI/Fade")) << "the fade covers the hand-over";
      Frame();
      EXPECT_EQ(Outcomes(), Lines{c.outcome});
      Frames(4 * kSecond);
      EXPECT_EQ(Outcomes(), Lines{}) << "exactly one list, once";
      EXPECT_FALSE(Notice());
      EXPECT_FALSE(Failed());
    } else {
      EXPECT_TRUE(Notice());
      Frames(kToNoticeOff - 1);
      EXPECT_TRUE(Notice());
      Frame();
      EXPECT_FALSE(Notice()) << "the notice shows for 2 s";
      Frames(kToFailPanel - kToNoticeOff - 1);
      EXPECT_FALSE(Failed());
      EXPECT_TRUE(Active("UI/Fade")) << "the fade comes 0.7 s before the fail panel";
      Frame();
      EXPECT_TRUE(Failed()) << "the fail panel 3.2 s after the press";
      EXPECT_EQ(Time::timeScale(), 0.0f);
      EXPECT_EQ(Outcomes(), Lines{}) << "a wrong call fires neither list";
    }
    EXPECT_EQ(Faults(), Lines{});
  }
}

TEST_F(CheckPassengerTest, ARightPressThenAWrongOneFiresTheListAndStillFailsTheLevel) {
  PlayDesk(Desk(false));
  Press("Accept");
  Frames(20);
  Press("Reject");
  Frames(kToEvents - 20);
  EXPECT_EQ(Outcomes(), Lines{"Rec Check1 let through"});
  EXPECT_TRUE(Notice());
  Frames(kToFailPanel - (kToEvents - 20) - 1);
  EXPECT_FALSE(Failed());
  Frame();
  EXPECT_TRUE(Failed()) << "3.2 s after the wrong press";
}

TEST_F(CheckPassengerTest, ARightCallShowsTheSignUntilItsListAndAWrongOneFiresItsListAtThePress) {
  const std::string fields = R"(, "MakeRightDecision": "Desk/Sign", "WrongDecisionEvents": [)" +
                             MarkCall("Rec", "reason set") + "]";
  struct Case {
    const char* why;
    bool suspect;
    const char* button;
    bool right;
  } cases[] = {
      {"suspect held", true, "Reject", true},
      {"innocent let through", false, "Accept", true},
      {"innocent held", false, "Reject", false},
      {"suspect let through", true, "Accept", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    PlayDesk(Desk(c.suspect, true, "", fields));
    Press(c.button);
    if (c.right) {
      EXPECT_TRUE(Active("Desk/Sign")) << "the sign comes with the press, before the fade";
      EXPECT_EQ(Outcomes(), Lines{});
      Frames(kToEvents - 1);
      EXPECT_TRUE(Active("Desk/Sign"));
      Frame();
      EXPECT_FALSE(Active("Desk/Sign")) << "the sign goes when the list runs";
      EXPECT_EQ(Outcomes().size(), 1u);
    } else {
      EXPECT_EQ(Outcomes(), Lines{"Rec reason set"}) << "at the press, before the notice ends";
      EXPECT_FALSE(Active("Desk/Sign"));
      Frames(kToFailPanel);
      EXPECT_TRUE(Failed());
      EXPECT_EQ(Outcomes(), Lines{}) << "once";
    }
    EXPECT_EQ(Faults(), Lines{});
  }
  // A right press then a wrong one: the notice takes the sign's place.
  PlayDesk(Desk(false, true, "", fields));
  Press("Accept");
  Frames(10);
  Press("Reject");
  EXPECT_FALSE(Active("Desk/Sign"));
  EXPECT_TRUE(Notice());
}

TEST_F(CheckPassengerTest, WrongDecisionFromAnEventListFailsARightlyJudgedPassenger) {
  PlayDesk(
      Desk(false, true, R"(, {"target": "Desk/Check1", "call": "CheckPassenger.WrongDecision"})"));
  Press("Accept");
  Frames(kToEvents);
  EXPECT_EQ(Outcomes(), Lines{"Rec Check1 let through"});
  EXPECT_TRUE(Notice());
  Frames(kToFailPanel - 1);
  EXPECT_FALSE(Failed());
  Frame();
  EXPECT_TRUE(Failed());
}

TEST_F(CheckPassengerTest, TheCheckStartedLastOwnsTheButtonsAndTheSceneHandlersStay) {
  PlayDesk(Desk(false, true));
  Press("Reject");  // the innocent first passenger: a wrong call if Check1 still listened
  EXPECT_EQ(TakeMarks(), Lines{"Rec scene reject"});
  EXPECT_TRUE(Notice());
  // A fresh desk: the second check comes on later and takes the buttons over.
  PlayDesk(Desk(false, true));
  Find("Desk/Check2").SetActive(true);
  Frame();
  Press("Reject");
  EXPECT_EQ(TakeMarks(), Lines{"Rec scene reject"}) << "the scene-wired call still runs first";
  EXPECT_FALSE(Notice()) << "the first check no longer receives presses";
  Frames(kToEvents);
  EXPECT_EQ(Outcomes(), Lines{"Rec Check2 held"});
  Press("Accept");  // now a wrong call for the suspect, judged by the second check only
  EXPECT_EQ(TakeMarks(), Lines{"Rec scene accept"});
  EXPECT_TRUE(Notice());
  Frames(kToFailPanel);
  EXPECT_TRUE(Failed());
  EXPECT_EQ(Outcomes(), Lines{});
}

TEST_F(CheckPassengerTest, TheWaitsRunInGameTimeAndStopWhileTheGameIsPaused) {
  PlayDesk(Desk(true));
  Press("Reject");
  Frames(10);
  Time::SetTimeScale(0);
  Frames(3 * kSecond);
  EXPECT_EQ(Outcomes(), Lines{});
  Time::SetTimeScale(1);
  Frames(kToEvents - 10);
  EXPECT_EQ(Outcomes(), Lines{"Rec Check1 held"});
}

}  // namespace
}  // namespace cp::test
