// Bag screening: items shown one at a time, judged with the shared decision buttons; a clean bag
// passes, a forbidden item rightly rejected fails the bag, a wrong decision ends the level.
#include "security/BagInsideItems.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "mission/LevelScriptFixture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/ScriptFault.h"
#include "platform/scene/SceneManager.h"
#include "security/Items.h"

namespace cp::test {
namespace {

const std::string kRecorder = R"({"name": "Rec", "components": [{"type": "Recorder"}]})";

// The shared decision panel with scene-wired calls on both buttons, the notice, the chart, the
// highlight, and a bag (inactive until the test opens it) whose items carry the given flags.
std::string Screening(const std::vector<bool>& forbidden, const std::string& bagFields = "") {
  std::string items, refs;
  for (size_t i = 0; i < forbidden.size(); ++i) {
    const std::string name = "Item" + std::to_string(i);
    items += std::string(i ? "," : "") + R"({"name": ")" + name + R"(", "active": false,
        "components": [{"type": "Items", "IsSuspectedItem": )" +
             (forbidden[i] ? "true" : "false") + R"(},
          {"type": "Animator", "runtimeAnimatorController": "animators/BagItem.json"}],
        "children": [{"name": "Model"}]})";
    refs += std::string(i ? "," : "") + "\"Bag/" + name + "\"";
  }
  return kRecorder + R"(,
    {"name": "Decision", "active": false, "components": [
      {"type": "Animator", "runtimeAnimatorController": "animators/AcceptReject.json"}],
     "children": [
      {"name": "Accept", "components": [{"type": "Image"}, {"type": "Button", "onClick": [)" +
         MarkCall("Rec", "accept wired") + R"(]}]},
      {"name": "Reject", "components": [{"type": "Image"}, {"type": "Button", "onClick": [)" +
         MarkCall("Rec", "reject wired") + R"(]}]}]},
    {"name": "Notice", "active": false},
    {"name": "Chart", "active": false},
    {"name": "Particle", "active": false},
    {"name": "Sign", "active": false},
    {"name": "Bag", "active": false, "components": [{"type": "BagInsideItems",
      "BagItems": [)" +
         refs + R"(], "AcceptButton": "Decision/Accept", "RejectButton": "Decision/Reject",
      "FailEvents": [)" +
         MarkCall("Rec", "bag failed") + R"(], "CompleteEvents": [)" +
         MarkCall("Rec", "bag passed") + R"(],
      "ItemParticle": "Particle", "WrongDecisionPanel": "Notice",
      "AllowedOrDisAllowedItems": "Chart", "ItemsAcceptReject": "Decision")" +
         bagFields + R"(}],
     "children": [)" +
         items + "]}";
}

enum class Press { Accept, Reject };

class BagInsideItemsTest : public LevelPlayFixture {
 protected:
  void Open(const std::vector<bool>& forbidden, const std::string& bagFields = "") {
    Play(Screening(forbidden, bagFields));
    Find("Bag").SetActive(true);
    TakeMarks();
  }
  BagInsideItems& Bag() { return Get<BagInsideItems>("Bag"); }
  Button& ButtonOf(Press p) {
    return Get<Button>(p == Press::Accept ? "Decision/Accept" : "Decision/Reject");
  }
  void Do(Press p) { ButtonOf(p).onClick.Invoke(); }
  bool Shown(const std::string& path) { return Find(path).activeSelf(); }
  std::string State(const std::string& path) { return Get<Animator>(path).GetCurrentStateName(0); }
  bool Failed() { return Find("UI/FailPanel").activeSelf(); }
  /// The marks without the scene-wired button calls.
  Lines Outcomes() {
    Lines out;
    for (const std::string& m : TakeMarks())
      if (m.find("wired") == std::string::npos) out.push_back(m);
    return out;
  }
};

TEST_F(BagInsideItemsTest, OpeningShowsTheFirstItemUnderTheHighlightWithChartAndPanel) {
  Open({false, false});
  EXPECT_EQ(Bag().ItemIndex, 0);
  EXPECT_TRUE(Shown("Particle"));
  EXPECT_TRUE(Shown("Bag/Item0"));
  EXPECT_FALSE(Shown("Bag/Item1"));
  EXPECT_TRUE(Shown("Chart"));
  EXPECT_TRUE(Shown("Decision"));
  EXPECT_FALSE(Shown("Notice"));
  EXPECT_EQ(ButtonOf(Press::Accept).onClick.ListenerCount(), 1);
  EXPECT_EQ(ButtonOf(Press::Reject).onClick.ListenerCount(), 1);
}

// Every row of the decision table, seen through what the player gets and when: frames of 1/64 s
// after the press at which the bag passes or fails, the fail panel comes, the next item shows and
// the highlight returns (-1: never within 4 s).
struct DecisionCase {
  const char* name;
  Press press;
  std::vector<bool> bag;  // the press judges item 0
  bool notice;            // the wrong-decision notice at once
  int passedAt, bagFailedAt, failPanelAt, nextShownAt, litAgainAt;
};

TEST_F(BagInsideItemsTest, EachDecisionStartsItsRoutineWithItsTimings) {
  const DecisionCase cases[] = {
      {"accept forbidden, not last", Press::Accept, {true, false}, true, -1, -1, 173, -1, -1},
      {"accept forbidden, last", Press::Accept, {true}, true, -1, -1, 173, -1, -1},
      {"accept allowed, last", Press::Accept, {false}, false, 52, -1, -1, -1, -1},
      {"accept allowed, not last", Press::Accept, {false, false}, false, -1, -1, -1, 96, 128},
      {"reject forbidden, not last", Press::Reject, {true, false}, false, -1, 52, -1, -1, -1},
      {"reject forbidden, last", Press::Reject, {true}, false, -1, 52, -1, -1, -1},
      {"reject allowed, not last", Press::Reject, {false, false}, true, -1, -1, 173, -1, -1},
      {"reject allowed, last", Press::Reject, {false}, true, -1, -1, 173, -1, -1},
  };
  for (const DecisionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.bag);
    Do(c.press);
    const bool wrong = c.failPanelAt > 0;
    EXPECT_EQ(Shown("Notice"), c.notice);
    EXPECT_EQ(State("Decision"), "ItemsAcceptRejectReverse") << "the panel goes out at once";
    EXPECT_EQ(State("Bag/Item0"), wrong ? "OnTray" : "ItemFalse");
    EXPECT_EQ(Shown("Particle"), wrong) << "a right decision puts the highlight out at once";
    const bool bagEnds = c.passedAt > 0 || c.bagFailedAt > 0;
    EXPECT_EQ(Shown("UI/Fade"), bagEnds) << "only a bag's end fades, and at once";
    int passedAt = -1, bagFailedAt = -1, failPanelAt = -1, nextShownAt = -1, litAgainAt = -1;
    for (int frame = 1; frame <= 256; ++frame) {
      Frame();
      for (const std::string& m : Outcomes()) {
        if (m == "Rec bag passed" && passedAt < 0) passedAt = frame;
        if (m == "Rec bag failed" && bagFailedAt < 0) bagFailedAt = frame;
      }
      if (failPanelAt < 0 && Failed()) failPanelAt = frame;
      if (c.bag.size() > 1 && nextShownAt < 0 && Shown("Bag/Item1")) nextShownAt = frame;
      if (nextShownAt > 0 && litAgainAt < 0 && Shown("Particle")) litAgainAt = frame;
    }
    EXPECT_EQ(passedAt, c.passedAt);
    EXPECT_EQ(bagFailedAt, c.bagFailedAt);
    EXPECT_EQ(failPanelAt, c.failPanelAt);
    EXPECT_EQ(nextShownAt, c.nextShownAt);
    EXPECT_EQ(litAgainAt, c.litAgainAt);
    EXPECT_EQ(Shown("Notice"), c.notice) << "the notice stays under the fail panel";
    if (c.nextShownAt > 0) {
      EXPECT_EQ(Bag().ItemIndex, 1);
      EXPECT_EQ(State("Decision"), "ItemsAcceptReject") << "the panel came back in";
    } else {
      EXPECT_EQ(Bag().ItemIndex, 0);
    }
  }
}

TEST_F(BagInsideItemsTest, ARightCallShowsTheSignAndAWrongOneFiresTheListOfItsKind) {
  const std::string fields = R"(, "RightDecisionPanel": "Sign", "ForbiddenAcceptedEvents": [)" +
                             MarkCall("Rec", "forbidden accepted") +
                             R"(], "AllowedRejectedEvents": [)" +
                             MarkCall("Rec", "allowed rejected") + "]";
  struct Case {
    const char* name;
    Press press;
    std::vector<bool> bag;
    const char* atPress;  // the wrong call's mark at the press, empty for a right call
    int signOffAt;        // frames of 1/64 s from the press; -1: the sign never shows
  } cases[] = {
      {"accept allowed, not last", Press::Accept, {false, false}, "", 96},
      {"accept allowed, last", Press::Accept, {false}, "", 52},
      {"reject forbidden", Press::Reject, {true, false}, "", 52},
      {"accept forbidden", Press::Accept, {true, false}, "Rec forbidden accepted", -1},
      {"reject allowed", Press::Reject, {false, false}, "Rec allowed rejected", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.bag, fields);
    Do(c.press);
    const Lines atPress = *c.atPress ? Lines{c.atPress} : Lines{};
    EXPECT_EQ(Outcomes(), atPress);
    EXPECT_EQ(Shown("Sign"), c.signOffAt > 0) << "the sign comes with a right press";
    int signOffAt = -1;
    for (int frame = 1; frame <= 128 && c.signOffAt > 0 && signOffAt < 0; ++frame) {
      Frame();
      if (!Shown("Sign")) signOffAt = frame;
    }
    EXPECT_EQ(signOffAt, c.signOffAt);
    Frames(256);
    EXPECT_FALSE(Shown("Sign"));
    for (const std::string& m : Outcomes())
      EXPECT_TRUE(m.find("accepted") == std::string::npos &&
                  m.find("rejected") == std::string::npos)
          << "a wrong call's list fires once, at the press: " << m;
  }
}

TEST_F(BagInsideItemsTest, AThreeItemBagPassesOnlyAfterTheThirdAccept) {
  Open({false, false, false});
  for (int item = 0; item < 2; ++item) {
    Do(Press::Accept);
    Frames(128);
    EXPECT_EQ(Outcomes(), Lines{});
    EXPECT_EQ(State("Bag/Item" + std::to_string(item)), "ItemFalse");
    EXPECT_TRUE(Shown("Bag/Item" + std::to_string(item + 1)));
    EXPECT_TRUE(Shown("Particle"));
    EXPECT_EQ(Bag().ItemIndex, item + 1);
  }
  Do(Press::Accept);
  Frames(52);
  EXPECT_EQ(Outcomes(), Lines{"Rec bag passed"});
  EXPECT_EQ(State("Bag/Item2"), "ItemFalse");
  EXPECT_EQ(Bag().ItemIndex, 2);
  EXPECT_FALSE(Failed());
}

TEST_F(BagInsideItemsTest, RejectingAForbiddenSecondItemFailsTheBagAndNeverShowsTheThird) {
  Open({false, true, false});
  Do(Press::Accept);
  Frames(128);
  Do(Press::Reject);
  Frames(52);
  EXPECT_EQ(Outcomes(), Lines{"Rec bag failed"});
  Frames(256);
  EXPECT_FALSE(Shown("Bag/Item2"));
  EXPECT_EQ(Bag().ItemIndex, 1);
  EXPECT_FALSE(Failed()) << "the bag failed, not the player";
}

TEST_F(BagInsideItemsTest, APressDuringTheGapJudgesTheNextItemBeforeItShows) {
  Open({false, true, false});
  Do(Press::Accept);
  Frames(10);
  ASSERT_FALSE(Shown("Bag/Item1"));
  Do(Press::Reject);  // item 1 is the forbidden one: a right decision, though not yet shown
  Frames(52);
  EXPECT_EQ(Outcomes(), Lines{"Rec bag failed"});
  EXPECT_FALSE(Failed());

  Open({false, true, false});
  Do(Press::Accept);
  Frames(10);
  Do(Press::Accept);  // accepting the unseen forbidden item is still wrong
  EXPECT_TRUE(Shown("Notice"));
  Frames(173);
  EXPECT_TRUE(Failed());
}

TEST_F(BagInsideItemsTest, EnablingAgainRestartsAtTheFirstItemAndTakesTheButtonsBack) {
  Open({false, false});
  Do(Press::Accept);
  Frames(128);
  ASSERT_EQ(Bag().ItemIndex, 1);
  // Another check takes the buttons over.
  for (Press p : {Press::Accept, Press::Reject}) {
    ButtonOf(p).onClick.RemoveAllListeners();
    ButtonOf(p).onClick.AddListener([] { Marks().push_back("other check"); });
  }
  TakeMarks();
  Bag().SetEnabled(false);
  Bag().SetEnabled(true);
  EXPECT_EQ(Bag().ItemIndex, 0);
  EXPECT_TRUE(Shown("Bag/Item0"));
  EXPECT_TRUE(Shown("Particle"));
  EXPECT_EQ(ButtonOf(Press::Accept).onClick.ListenerCount(), 1);
  Do(Press::Accept);
  EXPECT_EQ(TakeMarks(), Lines{"Rec accept wired"}) << "scene-wired calls stay, the other goes";
  EXPECT_EQ(Bag().ItemIndex, 1);
  Frames(128);
  Do(Press::Reject);  // item 1 is allowed: wrong
  EXPECT_EQ(TakeMarks(), Lines{"Rec reject wired"});
  Frames(173);
  EXPECT_TRUE(Failed());
}

// A gone item only breaks the screening where it is reached: the bag opens and its first item is
// judged as usual; showing the gone second item faults and ends that routine, with no crash.
TEST_F(BagInsideItemsTest, AGoneItemOrAnOutOfRangeIndexIsAFaultNotACrash) {
  Play(Screening({false, false}));
  Destroy(&Find("Bag/Item1"));
  Frame();
  Find("Bag").SetActive(true);
  EXPECT_EQ(Faults(), Lines{}) << "the gone item is not reached by the opening";
  EXPECT_TRUE(Shown("Particle"));
  EXPECT_TRUE(Shown("Bag/Item0"));
  Do(Press::Accept);
  EXPECT_EQ(State("Bag/Item0"), "ItemFalse");
  EXPECT_EQ(Bag().ItemIndex, 1);
  Frames(128);
  const Lines faults = Faults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("BagItems[1] is missing"), std::string::npos) << faults[0];
  EXPECT_FALSE(Shown("Particle")) << "the faulting routine never lights the next item";
  EXPECT_EQ(Outcomes(), Lines{});

  // A bag without items faults at its opening instead of reading past the end of the list.
  Debug::Clear();
  Play(Screening({}));
  Find("Bag").SetActive(true);
  const Lines empty = Faults();
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_NE(empty[0].find("Bag BagInsideItems.OnEnable: BagItems 0 is out of range (size 0)"),
            std::string::npos)
      << empty[0];
  EXPECT_FALSE(Shown("Chart")) << "the rest of the opening is abandoned";
  EXPECT_EQ(ButtonOf(Press::Accept).onClick.ListenerCount(), 0);

  Play(Screening({false, false}));
  Find("Bag").SetActive(true);
  for (int index : {-1, 2, 7}) {
    Bag().ItemIndex = index;
    EXPECT_THROW(Bag().AcceptItem(), ScriptFault) << index;
    EXPECT_THROW(Bag().RejectItem(), ScriptFault) << index;
  }
  Frames(256);
  EXPECT_EQ(Outcomes(), Lines{});
  EXPECT_FALSE(Failed());
  EXPECT_FALSE(Shown("Notice"));
}

// Scene data that breaks the bag's invariant is reported at load, with the object and field
// named; the scene still loads, so the rest of the level is not lost to one broken bag.
class BagSceneDataTest : public GameFixture {};

TEST_F(BagSceneDataTest, ABagWithoutItemsOrWithAnUnmarkedItemIsReportedAtLoad) {
  struct Case {
    const char* name;
    std::string bagItems;
    std::string message;
  };
  const Case cases[] = {
      {"no items", "[]",
       "Warning: scenes/Bad.json: Bag: BagInsideItems.BagItems: the list is empty: a bag needs at "
       "least one item"},
      {"unmarked item", R"(["Bag/Marked", "Bag/Plain"])",
       "Warning: scenes/Bad.json: Bag: BagInsideItems.BagItems: entry 1 (\"Bag/Plain\") has no "
       "Items"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteScene("Bad", R"({"objects": [{"name": "Bag", "components": [
        {"type": "BagInsideItems", "BagItems": )" +
                          c.bagItems + R"(}], "children": [
        {"name": "Marked", "components": [{"type": "Items"}]}, {"name": "Plain"}]}]})");
    StartEmpty();
    Debug::Clear();
    EXPECT_TRUE(engine_->Scenes().LoadNow("Bad"));
    const std::vector<std::string>& lines = Debug::Lines();
    EXPECT_TRUE(
        std::any_of(lines.begin(), lines.end(),
                    [&](const std::string& l) { return l.find(c.message) != std::string::npos; }))
        << "no load error \"" << c.message << "\"";
  }
}

// The level's own bags, as the gameplay scene holds them: every item can leave the screen, the
// panel can come and go, the first bag is clean and the second hides a forbidden item with more
// behind it (the items after it must never show).
class GameBagsTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    std::ifstream scene(std::string(CHECKPOINT_SOURCE_ASSETS) + "/scenes/GamePlay.json");
    WriteScene("GamePlay", std::string(std::istreambuf_iterator<char>(scene), {}));
  }
  static bool HasState(const GameObject& object, const std::string& state) {
    const Animator* animator = object.GetComponent<Animator>();
    const AnimatorController* controller =
        animator ? animator->runtimeAnimatorController() : nullptr;
    return controller && !controller->layers.empty() && controller->layers[0].FindState(state) >= 0;
  }
};

TEST_F(GameBagsTest, TheLevelsBagsAreCompleteScreenings) {
  StartLevel(2, 2);
  std::vector<std::vector<bool>> flags;
  for (const char* path : {"BagStage/FirstBag", "BagStage/SecondBag"}) {
    SCOPED_TRACE(path);
    const BagInsideItems& bag = Get<BagInsideItems>(path);
    EXPECT_EQ(BagInsideItems::ProblemWith(bag.BagItems), "");
    ASSERT_TRUE(bag.ItemsAcceptReject);
    EXPECT_TRUE(HasState(*bag.ItemsAcceptReject, "ItemsAcceptReject"));
    EXPECT_TRUE(HasState(*bag.ItemsAcceptReject, "ItemsAcceptRejectReverse"));
    EXPECT_TRUE(bag.AcceptButton && bag.RejectButton && bag.ItemParticle &&
                bag.WrongDecisionPanel && bag.AllowedOrDisAllowedItems);
    flags.emplace_back();
    for (const Ref<GameObject>& item : bag.BagItems) {
      EXPECT_TRUE(HasState(*item, "ItemFalse")) << item->Path();
      EXPECT_FALSE(item->activeSelf()) << item->Path() << " shows before its turn";
      flags.back().push_back(item->GetComponent<Items>()->IsSuspectedItem);
    }
  }
  EXPECT_EQ(flags, (std::vector<std::vector<bool>>{{false, false, false}, {false, true, false}}));
}

}  // namespace
}  // namespace cp::test
