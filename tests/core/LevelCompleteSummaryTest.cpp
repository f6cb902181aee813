// The win panel's summary: the unlock line for each kind of win, and the cash count-up, which
// waits for the win's advert to close and then runs in unscaled time behind the paused game.
#include "core/LevelCompleteSummary.h"

#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/packages/AdOverlay.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"

namespace cp::test {
namespace {

class LevelCompleteSummaryTest : public GameFixture {
 protected:
  const std::string& CashLabel() { return Get<Text>("Panel/Cash").text; }
  const std::string& UnlockLabel() { return Get<Text>("Panel/Unlock").text; }
};

TEST_F(LevelCompleteSummaryTest, TheUnlockLineNamesWhatTheWinOpened) {
  struct Case {
    const char* name;
    int level, before, after;
    const char* line;
  } cases[] = {
      {"the highest open level won", 1, 1, 2, "Level 3 unlocked!"},
      {"a replayed level below the highest", 0, 3, 3, "Next up: level 2"},
      {"the last level", 9, 9, 9, "Every level is open: play any of them again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LevelCompleteSummary::UnlockLine(c.level, c.before, c.after), c.line);
  }
}

TEST_F(LevelCompleteSummaryTest, TheCashCountsUpOnceTheAdvertOverThePanelIsClosed) {
  WriteScene("S", R"({"objects": [
    {"name": "Results", "components": [{"type": "LevelCompleteSummary",
      "LevelCompletePanel": "Panel", "CashText": "Panel/Cash", "UnlockText": "Panel/Unlock",
      "countSeconds": 1}]},
    {"name": "Panel", "active": false, "children": [
      {"name": "Cash", "components": [{"type": "Text"}]},
      {"name": "Unlock", "components": [{"type": "Text"}]}]}]})");
  StartEmpty();
  PlayerPrefs::SetInt("Cash", 500);
  PlayerPrefs::SetInt("CurrentLevel", 1);
  PlayerPrefs::SetInt("UnlockedLevel", 1);
  ASSERT_TRUE(engine_->Scenes().LoadNow("S"));
  Run(1);
  // The win, as the level manager plays it: paid, paused, panel up, advert over it, unlocked.
  PlayerPrefs::SetInt("Cash", 2000);
  Time::SetTimeScale(0);
  Find("Panel").SetActive(true);
  ASSERT_TRUE(AdOverlay::ShowFullScreen("VideoAdvert"));
  PlayerPrefs::SetInt("UnlockedLevel", 2);
  Run(2);
  EXPECT_EQ(CashLabel(), "") << "nothing counts behind the advert";

  AdOverlay::CloseFullScreen();
  Frame();
  EXPECT_EQ(UnlockLabel(), "Level 3 unlocked!");
  EXPECT_EQ(CashLabel(), "Cash: 500$  \xE2\x86\x92  500$") << "the count starts from the old cash";
  Run(0.5);
  EXPECT_EQ(CashLabel(), "Cash: 500$  \xE2\x86\x92  1250$") << "half way after half the time";
  Run(0.6);
  EXPECT_EQ(CashLabel(), "Cash: 500$  \xE2\x86\x92  2000$");
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
