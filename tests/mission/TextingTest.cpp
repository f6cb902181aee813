// A self-typing label: a first 0.04 s, then one UTF-16 unit every 0.04 s (0.15 s with Loop
// set), starting over each time it is switched on and hiding its label when switched off.
#include "mission/Texting.h"

#include "mission/MissionFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace cp {
namespace {

class TextingTest : public test::MissionFixture {
 protected:
  /// A Texting on "Sign" typing into the label "UI/Note" (both off at load).
  void LoadTexting(bool loop, const std::string& sentence) {
    Load("Texting", R"({"objects": [
      {"name": "Sign", "active": false, "components": [{"type": "Texting",
        "Dialogue": "UI/Note", "Sentence": ")" +
                        sentence + R"(", "Loop": )" + (loop ? "true" : "false") + R"(}]},
      {"name": "UI", "children": [{"name": "Note", "active": false,
        "components": [{"type": "Text", "text": "stale"}]}]}]})");
  }
  const std::string& Note() { return Get<Text>("UI/Note").text; }
  bool Shown() { return Find("UI/Note").activeSelf(); }
};

TEST_F(TextingTest, AHundredLettersTakeFourOrFifteenSecondsAfterTheFirstWait) {
  struct Case {
    bool loop;
    double lastLetter;  // when the 100th letter appears
  };
  for (const Case c : {Case{false, 0.04 + 99 * 0.04}, Case{true, 0.04 + 99 * 0.15}}) {
    LoadTexting(c.loop, std::string(100, 'x'));
    Find("Sign").SetActive(true);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Note(), "");
    RunFor(0.03);
    EXPECT_EQ(Note(), "");
    RunFor(0.01);
    EXPECT_EQ(Note(), "x");
    RunFor(c.lastLetter - 0.04 - 0.01);
    EXPECT_EQ(Note(), std::string(99, 'x')) << "loop " << c.loop;
    RunFor(0.01);
    EXPECT_EQ(Note(), std::string(100, 'x')) << "loop " << c.loop;
    Texting& texting = Get<Texting>("Sign");
    RunFor(c.loop ? 0.14 : 0.03);
    EXPECT_EQ(texting.RunningRoutines("loadLetter"), 1) << "loop " << c.loop;
    RunFor(0.01);  // 4.04 s or 15.04 s: the whole text is set and the routine is done
    EXPECT_EQ(texting.RunningRoutines("loadLetter"), 0) << "loop " << c.loop;
  }
}

TEST_F(TextingTest, SwitchedOffAndOnMidTextItHidesTheLabelAndStartsOver) {
  LoadTexting(false, "Welcome aboard");
  Find("Sign").SetActive(true);
  RunFor(0.2);
  EXPECT_EQ(Note(), "Welco");
  Find("Sign").SetActive(false);
  EXPECT_FALSE(Shown());
  RunFor(1);
  EXPECT_EQ(Note(), "Welco");
  Find("Sign").SetActive(true);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Note(), "");
  RunFor(0.04);
  EXPECT_EQ(Note(), "W");
  // Disabling only the component ends its typing too, so enabling it starts over alone.
  RunFor(0.2);
  Get<Texting>("Sign").SetEnabled(false);
  EXPECT_FALSE(Shown());
  Get<Texting>("Sign").SetEnabled(true);
  RunFor(0.04);
  EXPECT_EQ(Note(), "W");
  RunFor(1);
  EXPECT_EQ(Note(), "Welcome aboard");
}

TEST_F(TextingTest, ACharacterOutsideTheBasicPlaneCountsTwoLettersAndIsNeverShownByHalves) {
  LoadTexting(true, "\xF0\x9F\x9B\xAB!");
  Find("Sign").SetActive(true);
  RunFor(0.04);
  EXPECT_EQ(Note(), "");  // the first half is held back
  RunFor(0.15);
  EXPECT_EQ(Note(), "\xF0\x9F\x9B\xAB");
  RunFor(0.15);
  EXPECT_EQ(Note(), "\xF0\x9F\x9B\xAB!");
}

}  // namespace
}  // namespace cp
