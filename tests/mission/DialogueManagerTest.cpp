// The dialogue panel: typing one UTF-16 unit every 0.04 s of scaled time (never half a
// character on screen), the 6-s close timer restarted by every show, the four ways to hand it a
// line, and the last created manager as the registered one.
#include "mission/DialogueManager.h"

#include "mission/MissionFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace cp {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Each test starts with one manager wired to a text label and to an animator whose "Open" flag
// stands for the panel being shown. Lines are handed to the manager, time is run in 10-ms frames,
// and the label and flag are read back. Typing and closing are separate routines, loadLetter and
// ShowDialog, so most tests check that one goes on, restarts or stops without disturbing the
// other.
class DialogueManagerTest : public test::MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    // Comes before Load because the scene refers to the panel's animator controller by its path.
    WritePanelAnimator();
    Load("Dialogue", R"({"objects": [
      {"name": "Dialogue", "components": [{"type": "DialogueManager",
        "Dialogue": "UI/Panel/Line", "DialoguePanel": "UI/Panel"}]},
      {"name": "UI", "children": [
        {"name": "Panel", "components": [{"type": "Animator",
          "runtimeAnimatorController": "test/animators/Panel.json"}],
         "children": [{"name": "Line", "components": [{"type": "Text"}]}]}]}]})");
  }
  // Dereferences the registered instance, so it may be used only while a manager exists.
  DialogueManager& Manager() { return *DialogueManager::Instance; }
  // Returns a reference to the live label, so the text changes as frames run; copy it to compare
  // with a later state.
  const std::string& Line() { return Get<Text>("UI/Panel/Line").text; }
  bool Open() { return Get<Animator>("UI/Panel").GetBool("Open"); }
};

TEST_F(DialogueManagerTest, ATwoLetterLineTypesAtOnceAndAfterFourHundredthsAndClosesAfterSix) {
  Manager().LoadDialogue("Hi");
  EXPECT_EQ(Line(), "H");
  EXPECT_TRUE(Open());
  RunFor(0.03);
  EXPECT_EQ(Line(), "H");
  RunFor(0.01);
  EXPECT_EQ(Line(), "Hi");
  // 0.03 + 0.01 + 5.95 = 5.99 s since the line was shown, one frame before the close.
  RunFor(5.95);
  EXPECT_TRUE(Open());
  RunFor(0.01);
  EXPECT_FALSE(Open());
}

TEST_F(DialogueManagerTest, ASecondLineAbandonsTheFirstStartsEmptyAndRestartsTheCloseTimer) {
  const std::string first(100, 'a');
  Manager().LoadDialogue(first);
  RunFor(3);
  // The first letter appears at once and 3 / 0.04 = 75 more follow, which makes 76.
  ASSERT_EQ(Line(), std::string(76, 'a'));
  Manager().LoadDialogueMan("Second");
  EXPECT_EQ(Line(), "S");
  RunFor(0.2);
  EXPECT_EQ(Line(), "Second");
  RunFor(3);  // the first line's close (at 6 s) was cancelled
  EXPECT_EQ(Line(), "Second");
  EXPECT_TRUE(Open());
  // 0.2 + 3 + 2.79 = 5.99 s after the second line.
  RunFor(2.79);
  EXPECT_TRUE(Open());
  RunFor(0.01);  // 6 s after the second line
  EXPECT_FALSE(Open());
}

// This way of showing a line opens the panel and types but leaves the timer alone, so the close
// counts from the first line: 2 + 3.99 + 0.01 = 6 s.
TEST_F(DialogueManagerTest, LoadDialoguetimeKeepsTheEarlierPendingClose) {
  Manager().LoadDialogue("one");
  RunFor(2);
  Manager().LoadDialoguetime("two");
  EXPECT_TRUE(Open());
  RunFor(3.99);
  EXPECT_TRUE(Open());
  RunFor(0.01);  // 6 s after LoadDialogue
  EXPECT_FALSE(Open());
  RunFor(10);
  EXPECT_FALSE(Open());
  EXPECT_EQ(Line(), "two");
}

// With no close pending, nothing shuts the panel until StopDialog is called.
TEST_F(DialogueManagerTest, LoadDialoguetimeAloneOpensThePanelForGood) {
  Manager().LoadDialoguetime("stay");
  RunFor(20);
  EXPECT_TRUE(Open());
  Manager().StopDialog();
  EXPECT_FALSE(Open());
}

TEST_F(DialogueManagerTest, StopDialogClosesAtOnceWhileTypingGoesOnInTheHiddenLabel) {
  Manager().LoadDialogue("0123456789");
  RunFor(0.1);
  // Two full waits fit into 0.1 s, so the label has the first letter and two more.
  EXPECT_EQ(Line(), "012");
  Manager().StopDialog();
  EXPECT_FALSE(Open());
  RunFor(0.4);
  EXPECT_EQ(Line(), "0123456789");
  // Runs past the 6-second mark of the original show.
  RunFor(7);  // the cancelled close never reopens or recloses anything
  EXPECT_FALSE(Open());
}

TEST_F(DialogueManagerTest, ShowDialoguePanelAloneRestartsTheTimerWithoutTyping) {
  Get<Text>("UI/Panel/Line").text = "kept";
  Manager().ShowDialoguePanel();
  RunFor(4);
  Manager().ShowDialoguePanel();
  // 4 + 5.99 = 9.99 s after the first call, well past its own 6 s, so the panel is open only
  // because the second call restarted the timer.
  RunFor(5.99);
  EXPECT_TRUE(Open());
  RunFor(0.01);
  EXPECT_FALSE(Open());
  EXPECT_EQ(Line(), "kept");
}

TEST_F(DialogueManagerTest, AHundredLetterLineTakesFourSecondsAndForTimeLineLeavesThePanel) {
  Manager().LoadDialogueforTimeLine(std::string(100, 'x'));
  // 3.95 / 0.04 is 98.75, so 98 waits are over and 99 letters show. The 99th wait ends at 3.96 s
  // and brings the last letter.
  RunFor(3.95);
  EXPECT_EQ(Line(), std::string(99, 'x'));
  RunFor(0.01);
  EXPECT_EQ(Line(), std::string(100, 'x'));
  RunFor(0.04);  // 4 s: the whole line is set, and the routine ends one frame later
  EXPECT_EQ(Manager().RunningRoutines("loadLetter"), 1);
  Tick();
  EXPECT_EQ(Manager().RunningRoutines("loadLetter"), 0);
  // This entry point only types; it does not open the panel.
  EXPECT_FALSE(Open());
}

// A character outside the 16-bit range takes two units and so two steps. The label stays unchanged
// at the first half and gains the whole character at the second.
TEST_F(DialogueManagerTest, LettersAreUtf16UnitsAndTheLabelNeverHoldsHalfACharacter) {
  struct Case {
    const char* line;
    std::vector<std::string> shown;  // the label after each 0.04 s step
  };
  // The first line has 1 + 2 + 1 = 4 units, so "a" is shown twice while half of the pair is held
  // back. The literal is split before "b" because b is a hex digit and would be read as part of
  // the \x80 escape.
  const Case cases[] = {
      {"a\xF0\x9F\x98\x80"
       "b",
       {"a", "a", "a\xF0\x9F\x98\x80",
        "a\xF0\x9F\x98\x80"
        "b"}},
      {"\xC3\xA9\xE6\x97\xA5", {"\xC3\xA9", "\xC3\xA9\xE6\x97\xA5"}},
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x81",
       {"", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80\xF0\x9F\x98\x81"}},
  };
  for (const Case& c : cases) {
    Manager().LoadDialogueforTimeLine(c.line);
    // The first unit is handled within the call, so the first entry is read before any time passes
    // and the loop starts at 1.
    std::vector<std::string> shown{Line()};
    for (size_t i = 1; i < c.shown.size(); ++i) {
      RunFor(0.04);
      shown.push_back(Line());
    }
    EXPECT_THAT(shown, ElementsAreArray(c.shown)) << c.line;
    RunFor(0.04);  // one 0.04 s wait per unit, then the whole line
    EXPECT_EQ(Line(), c.line);
    Tick();
    EXPECT_EQ(Manager().RunningRoutines("loadLetter"), 0) << c.line;
  }
}

TEST_F(DialogueManagerTest, TypingAndTheCloseTimerStandStillWhileTheGameIsPaused) {
  Manager().LoadDialogue("abc");
  Time::SetTimeScale(0);
  // Ten unscaled seconds would be enough for the whole line and for the close.
  RunFor(10);
  EXPECT_EQ(Line(), "a");
  EXPECT_TRUE(Open());
  Time::SetTimeScale(1);
  RunFor(0.04);
  EXPECT_EQ(Line(), "ab");
  // Only scaled time counts: 0.04 + 5.95 = 5.99 s, with the ten paused seconds left out.
  RunFor(5.95);
  EXPECT_TRUE(Open());
  RunFor(0.01);
  EXPECT_FALSE(Open());
}

TEST_F(DialogueManagerTest, TypingAppendsToWhateverTheLabelShowsNow) {
  Manager().LoadDialogue("abc");
  // The level manager writes the task into the label while a line is being typed.
  Get<Text>("UI/Panel/Line").text = "Task: ";
  RunFor(0.04);
  EXPECT_EQ(Line(), "Task: b");
  // The last letter comes at 0.08 s, and at 0.12 s the whole line replaces the label, which wipes
  // out the text written from outside.
  RunFor(0.08);
  EXPECT_EQ(Line(), "abc");
}

// The old line is fully typed after one second, so the label has something to lose when the empty
// line arrives. The panel still opens as for any other line.
TEST_F(DialogueManagerTest, AnEmptyLineEmptiesTheLabelAndEndsTheTypingAtOnce) {
  Manager().LoadDialogue("old line");
  RunFor(1);
  Manager().LoadDialogue("");
  EXPECT_EQ(Line(), "");
  Tick();
  EXPECT_EQ(Manager().RunningRoutines("loadLetter"), 0);
  EXPECT_EQ(Line(), "");
  EXPECT_TRUE(Open());
}

TEST_F(DialogueManagerTest, RepeatedCallsKeepOneRoutineOfEachName) {
  Manager().LoadDialogue("one");
  Manager().LoadDialogue("two");
  Manager().LoadDialogueMan("three");
  Manager().ShowDialoguePanel();
  // Each new call stops the routine of the same name before starting its own. Two typing routines
  // at once would mix their letters in one label.
  EXPECT_EQ(Manager().RunningRoutines("loadLetter"), 1);
  EXPECT_EQ(Manager().RunningRoutines("ShowDialog"), 1);
  RunFor(0.2);
  EXPECT_EQ(Line(), "three");
}

TEST_F(DialogueManagerTest, TheLastCreatedManagerIsRegisteredUntilItIsDestroyed) {
  Load("Two", R"({"objects": [
    {"name": "A", "components": [{"type": "DialogueManager"}]},
    {"name": "B", "components": [{"type": "DialogueManager"}]}]})");
  ASSERT_TRUE(DialogueManager::Instance);
  EXPECT_EQ(&DialogueManager::Instance->gameObject(), &Find("B"));
  Destroy(&Find("B"));
  Frame();
  // The first manager is still in the scene but is not registered in its place, so callers must
  // cope with having no instance.
  EXPECT_FALSE(DialogueManager::Instance);
  EXPECT_THAT(Faults(), IsEmpty());
}

}  // namespace
}  // namespace cp
