// A fixed line shown while its object is on: opens the panel and types when switched on, closes
// the panel when switched off; without a manager or panel it does nothing but say so once.
#include "mission/Dialogue.h"

#include "mission/DialogueManager.h"
#include "mission/MissionFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace cp {
namespace {

using ::testing::IsEmpty;

class DialogueTest : public test::MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    WritePanelAnimator();
  }
  /// A scene with `managerFields` on the dialogue manager (none: no manager at all).
  void LoadLine(const std::string& managerFields) {
    Load("Line", R"({"objects": [)" +
                     (managerFields.empty()
                          ? std::string()
                          : R"({"name": "Dialogue", "components": [{"type": "DialogueManager", )" +
                                managerFields + "}]},") +
                     R"(
      {"name": "Cutscene", "children": [{"name": "Talk", "active": false,
        "components": [{"type": "Dialogue", "_Dialogue": "Go"}]}]},
      {"name": "UI", "children": [
        {"name": "Panel", "components": [{"type": "Animator",
          "runtimeAnimatorController": "test/animators/Panel.json"}],
         "children": [{"name": "Line", "components": [{"type": "Text", "text": "before"}]}]}]}]})");
  }
  static constexpr const char* kManager =
      R"("Dialogue": "UI/Panel/Line", "DialoguePanel": "UI/Panel")";
  const std::string& Line() { return Get<Text>("UI/Panel/Line").text; }
  bool Open() { return Get<Animator>("UI/Panel").GetBool("Open"); }
};

TEST_F(DialogueTest, SwitchedOnItOpensThePanelAndTypesSwitchedOffItClosesIt) {
  LoadLine(kManager);
  Find("Cutscene/Talk").SetActive(true);
  EXPECT_TRUE(Open());
  EXPECT_EQ(Line(), "G");
  RunFor(10);  // no close timer: the cutscene closes it
  EXPECT_TRUE(Open());
  EXPECT_EQ(Line(), "Go");
  Find("Cutscene/Talk").SetActive(false);
  EXPECT_FALSE(Open());
  // Each time it is switched on it opens and types again.
  Find("Cutscene/Talk").SetActive(true);
  EXPECT_TRUE(Open());
  EXPECT_EQ(Line(), "G");
  // A pending close of the manager's own is not cancelled by it.
  DialogueManager::Instance->ShowDialoguePanel();
  Find("Cutscene/Talk").SetActive(false);
  Find("Cutscene/Talk").SetActive(true);
  RunFor(6);
  EXPECT_FALSE(Open());
}

TEST_F(DialogueTest, WithNoManagerOrNoPanelNothingHappensAndOneLineIsLogged) {
  struct Case {
    const char* what;
    std::string managerFields;
  };
  for (const Case& c :
       {Case{"no manager", ""}, Case{"no panel", R"("Dialogue": "UI/Panel/Line")"}}) {
    LoadLine(c.managerFields);
    for (int i = 0; i < 2; ++i) {
      Find("Cutscene/Talk").SetActive(true);
      Find("Cutscene/Talk").SetActive(false);
    }
    RunFor(0.2);
    EXPECT_EQ(Line(), "before") << c.what;
    EXPECT_FALSE(Open()) << c.what;
    int lines = 0;
    for (const std::string& line : Debug::Lines())
      if (line == "Dialogue Cutscene/Talk: no dialogue manager with a panel; the line is not shown")
        ++lines;
    EXPECT_EQ(lines, 1) << c.what;
    EXPECT_THAT(Faults(), IsEmpty()) << c.what;
    Debug::Clear();
  }
}

}  // namespace
}  // namespace cp
