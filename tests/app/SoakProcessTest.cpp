// The soak bot through the executable, as scripts/soak.sh runs it: a short soak tours the game's
// scenes from the splash on, reports memory and faults, and keeps the store it played into; bad
// seeds, mixed modes and a soak without a data folder of its own are refused before anything
// starts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameProcess.h"
#include "support/TempDir.h"

namespace cp {
namespace {

using test::Outcome;
using test::RunGame;
using ::testing::HasSubstr;

class SoakProcessTest : public ::testing::Test {
 protected:
  Outcome Run(std::vector<std::string> args) {
    args.insert(args.end(), {"--data-dir", data_.Path().string()});
    return RunGame(args, scratch_.Path());
  }
  test::TempDir scratch_;
  test::TempDir data_;
};

TEST_F(SoakProcessTest, AShortSoakToursTheScenesAndReportsMemoryAndFaults) {
  // 28 s over fourteen stops: two seconds each, so the tour reaches the last level.
  const Outcome o = Run({"--headless", "--soak", "3", "--seconds", "28"});
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  for (const char* stop : {"soak: TutorialMainMenu at ", "soak: LevelSelection at ",
                           "soak: GamePlay level 1 at ", "soak: GamePlay level 10 at "})
    EXPECT_THAT(o.out, HasSubstr(stop));
  EXPECT_THAT(o.out, HasSubstr(" 0 contained fault(s) (0 distinct); memory at start "));
  EXPECT_TRUE(std::filesystem::exists(data_.Path() / "prefs.json"))
      << "the store the soak played into is committed";
}

TEST_F(SoakProcessTest, BadSoakOptionsAreRefusedWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--soak", "0"}, "--soak"},
      {{"--soak", "1.5"}, "--soak"},
      {{"--soak", "many"}, "--soak"},
      {{"--soak", "1", "--level", "2"}, "cannot be combined"},
      {{"--soak", "1", "--walkthrough", "x.json"}, "cannot be combined"},
  };
  for (const Case& c : cases) {
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, 2) << c.args[1];
    EXPECT_THAT(o.err, HasSubstr(c.message)) << c.args[1];
  }
  // Without a data folder of its own the soak would play into the player's store.
  const Outcome o = RunGame({"--headless", "--soak", "1", "--seconds", "1"}, scratch_.Path());
  EXPECT_EQ(o.status, 2);
  EXPECT_THAT(o.err, HasSubstr("--soak needs --data-dir"));
}

}  // namespace
}  // namespace cp
