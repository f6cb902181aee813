// A tap on a locked level: the button shakes and a notice names the level to finish first.
#include "menus/LockedLevelNotice.h"

#include "menus/LevelSelection.h"
#include "menus/MenuControllerFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cp {
namespace {

// Runs the real level screen beside the notice, so the saved index decides which locks can be
// tapped. Tests tap the lock overlay but watch the level button under it, since that is the object
// that shakes.
class LockedLevelNoticeTest : public test::MenuControllerFixture {
 protected:
  void SetUp() override {
    MenuControllerFixture::SetUp();
    // Ten level buttons on a canvas, each covered by a lock overlay whose tap is refused.
    std::string buttons;
    // Buttons stand 100 apart at height 40, which gives each its own resting place. The lock
    // passes the path of its parent button to Refuse, and that tells the notice which button to
    // shake.
    for (int i = 0; i < 10; ++i) {
      const std::string name = "L" + std::to_string(i);
      buttons += std::string(i ? "," : "") + R"({"name": ")" + name + R"(", "components": [
          {"type": "RectTransform", "anchoredPosition": [)" +
                 std::to_string(100 * i) + R"(, 40]},
          {"type": "Image"}, {"type": "Button"}], "children": [
          {"name": "Lock", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Notices", "call": "LockedLevelNotice.Refuse",
              "arg": "Canvas/Levels/)" +
                 name + R"("}]}]},
          {"name": "Open", "active": false}]})";
    }
    // The notice starts hidden, and {N} in its message is replaced by the number of the level to
    // finish.
    WriteMenuScene("Levels", R"({"type": "LevelSelection", "levels": "Canvas/Levels"})",
                   R"(, {"name": "Notices", "components": [{"type": "LockedLevelNotice",
                     "Notice": "Canvas/Notice", "NoticeText": "Canvas/Notice/Text",
                     "Message": "Finish level {N} first", "ShowSeconds": 2}]},
                   {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
                    "children": [{"name": "Levels", "components": [{"type": "RectTransform"}],
                                  "children": [)" +
                       buttons + R"(]},
                     {"name": "Notice", "active": false, "components": [{"type": "RectTransform"}],
                      "children": [{"name": "Text", "components": [{"type": "RectTransform"},
                                                                   {"type": "Text"}]}]}]})");
  }
  Vec2 At(int level) {
    return Get<RectTransform>("Canvas/Levels/L" + std::to_string(level)).anchoredPosition();
  }
  void TapLocked(int level) {
    Get<Button>("Canvas/Levels/L" + std::to_string(level) + "/Lock").Click();
  }
  // Returns a fixed word while the notice is hidden, so one comparison covers both its visibility
  // and its text.
  std::string Notice() {
    return Find("Canvas/Notice").activeSelf() ? Get<Text>("Canvas/Notice/Text").text : "(hidden)";
  }
};

TEST_F(LockedLevelNoticeTest, ALockedLevelShakesAndNamesTheLevelToFinishFirst) {
  // The notice names the last open level, counted from 1, not the one just before the tapped
  // level. With index 2 saved, levels 1 to 3 are open, and a tap on level 10 asks for level 3.
  struct Case {
    const char* name;
    int unlocked;
    int tapped;
    const char* notice;
  } cases[] = {
      {"fresh install, level 2", 0, 1, "Finish level 1 first"},
      {"levels 1-3 open, level 10", 2, 9, "Finish level 3 first"},
      {"levels 1-9 open, level 10", 8, 9, "Finish level 9 first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open("Levels", [&] { PlayerPrefs::SetInt("UnlockedLevel", c.unlocked); });
    // The resting place must be read before the tap, as the position changes during the shake.
    const Vec2 rest = At(c.tapped);
    ASSERT_TRUE(Find("Canvas/Levels/L" + std::to_string(c.tapped) + "/Lock").activeSelf());
    TapLocked(c.tapped);
    EXPECT_EQ(Notice(), c.notice);
    Frames(4);
    EXPECT_NE(At(c.tapped).x, rest.x) << "the button swings";
    EXPECT_EQ(At(c.tapped).y, rest.y);
    Run(0.5);
    EXPECT_EQ(At(c.tapped), rest) << "and comes back to rest";
    // The notice is now up for 1.75 s and four frames, still within its 2 s. The half second that
    // follows takes it past them.
    Run(1.25);
    EXPECT_EQ(Notice(), c.notice);
    Run(0.5);
    EXPECT_EQ(Notice(), "(hidden)") << "the notice goes after 2 s";
    EXPECT_EQ(Faults(), test::Lines{});
  }
}

TEST_F(LockedLevelNoticeTest, ASecondTapRestartsTheNoticeAndPutsAShakenButtonBack) {
  Open("Levels", [] { PlayerPrefs::SetInt("UnlockedLevel", 1); });
  const Vec2 rest4 = At(4), rest6 = At(6);
  TapLocked(4);
  Frames(3);
  TapLocked(6);
  // No frame passes between the tap on level 6 and this check, so the second tap itself must put
  // the first button back.
  EXPECT_EQ(At(4), rest4) << "the first shake is cut short at its resting place";
  Run(0.5);
  EXPECT_EQ(At(6), rest6);
  Run(1.25);
  // This tap comes 1.75 s after the previous one. At the next check 3.25 s have passed since that
  // earlier tap but 1.5 s since this one, so the notice shows only if its time was restarted.
  TapLocked(6);
  Run(1.5);
  EXPECT_EQ(Notice(), "Finish level 2 first") << "the second tap's two seconds still run";
  Run(0.75);
  EXPECT_EQ(Notice(), "(hidden)");
  EXPECT_EQ(Faults(), test::Lines{});
}

}  // namespace
}  // namespace cp
