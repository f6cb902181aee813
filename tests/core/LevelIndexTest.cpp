// The effective level index: a stored level outside 0..9 plays level 0, with one log line.
#include "core/LevelIndex.h"

#include <gtest/gtest.h>

#include "core/PlayerPrefsManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace cp {
namespace {

// Counts the whole log, so a test has to clear it first or compare two counts.
int LogLines() { return static_cast<int>(Debug::Lines().size()); }

TEST(LevelIndexTest, IndexesOutsideTheTenLevelsReadAsZeroWithOneLogLineEach) {
  Engine engine;
  Debug::Clear();
  struct Case {
    int stored, effective;
    bool logged;
  };
  // 0 and 9 are the edges of the valid range, and -1 and 10 lie just outside it. 10 and -1 stand
  // next to each other on purpose of coverage: a different bad value is logged even with no good
  // one in between.
  const Case cases[] = {{0, 0, false}, {9, 9, false},        {10, 0, true},       {-1, 0, true},
                        {4, 4, false}, {INT32_MAX, 0, true}, {INT32_MIN, 0, true}};
  for (const Case& c : cases) {
    const int before = LogLines();
    EXPECT_EQ(EffectiveLevelIndex(c.stored), c.effective) << c.stored;
    EXPECT_EQ(LogLines() - before, c.logged ? 1 : 0) << c.stored;
  }
  EXPECT_TRUE(Debug::Contains("Level index 10 is outside 0..9; playing level index 0"));
}

// Only a repeat of the same bad value is silent. Storing 12 and reading it twice gives one line;
// after a good 2 is read, 12 gives a second.
TEST(LevelIndexTest, EveryReaderOfOneBadSaveSharesOneLogLine) {
  Engine engine;
  Debug::Clear();
  EffectiveLevelIndex(3);  // a valid read in between re-arms the report
  PlayerPrefsManager::ActivityPref(12);
  EXPECT_EQ(EffectiveLevelIndex(), 0);
  EXPECT_EQ(EffectiveLevelIndex(), 0);
  EXPECT_EQ(LogLines(), 1);
  EXPECT_EQ(PlayerPrefsManager::ActivityPref(), 12) << "the store is left as it is";

  PlayerPrefsManager::ActivityPref(2);
  EXPECT_EQ(EffectiveLevelIndex(), 2);
  PlayerPrefsManager::ActivityPref(12);
  EXPECT_EQ(EffectiveLevelIndex(), 0);
  EXPECT_EQ(LogLines(), 2) << "reported again after a good value";
}

}  // namespace
}  // namespace cp
