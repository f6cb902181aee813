/*
 * Takes the analytics kit from its dependency check to its log file. A run calls Start, then the
 * check, which completes in a later frame; only after it succeeds does DefaultApp return and do
 * events count, while earlier ones are dropped. Accepted events are kept in memory for the current
 * run and, if a data directory is set, appended to analytics.jsonl as one JSON object a line. The
 * directory is static state that outlives a run, so it is set before Start and cleared after each
 * test.
 */
#include "platform/packages/AnalyticsService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "support/KitFixture.h"

namespace cp {
namespace {

using Status = AnalyticsService::DependencyStatus;

class AnalyticsServiceTest : public test::KitFixture {
 protected:
  // The directory would otherwise carry over into the next test and point at a temporary folder
  // that belonged to this one.
  void TearDown() override {
    AnalyticsService::SetDataDirectory({});
    KitFixture::TearDown();
  }
  /// Starts the kit the way the game does: the check, then the default application object.
  void StartKit(std::vector<Status>& results) {
    // The callback runs in a later frame and holds a reference, so the vector must outlive the
    // frames that complete the check. The status is stored before DefaultApp is called, because
    // that call throws when the check has failed.
    AnalyticsService::CheckAndFixDependenciesAsync([&results](Status s) {
      results.push_back(s);
      AnalyticsService::DefaultApp();
    });
  }
  static std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(AnalyticsServiceTest, TheDependencyCheckCompletesOverFramesAndOnlyThenAreEventsLogged) {
  WriteSettings("analytics", R"({"dependencyCheckSeconds": 0.25})");
  Start();
  std::vector<Status> results;
  StartKit(results);
  StartKit(results);  // a second start in the same run is ignored
  EXPECT_THROW(AnalyticsService::DefaultApp(), std::runtime_error);
  AnalyticsService::LogEvent("early");
  // One step short of the delay, so the next frame is the one that completes the check.
  Run(0.25 - kStep);
  EXPECT_TRUE(results.empty());
  Frame();
  EXPECT_EQ(results, std::vector<Status>{Status::Available});
  EXPECT_TRUE(AnalyticsService::Available());
  AnalyticsService::LogEvent("MainMenu");
  Run(1);
  EXPECT_EQ(results.size(), 1u);
  ASSERT_EQ(AnalyticsService::Events().size(), 1u);
  EXPECT_EQ(AnalyticsService::Events()[0].name, "MainMenu");
  // The clock runs at 64 frames a second, so 0.25 s is frame 16.
  EXPECT_EQ(AnalyticsService::Events()[0].frame, 16u);
  EXPECT_DOUBLE_EQ(AnalyticsService::Events()[0].time, 0.25);
  // This is "early", logged before the check was over.
  EXPECT_EQ(AnalyticsService::DroppedEvents(), 1);
}

TEST_F(AnalyticsServiceTest, AFailedCheckLeavesTheServiceUnavailableAndTheFrameUnharmed) {
  WriteSettings("analytics", R"({"dependencyCheckSeconds": 0, "dependencyCheckFails": true})");
  Start();
  std::vector<Status> results;
  StartKit(results);  // its continuation throws inside DefaultApp
  // The exception from the continuation must be caught by the kit; if it escaped the frame, the
  // test would fail here.
  Frame();
  EXPECT_EQ(results, std::vector<Status>{Status::Unavailable});
  EXPECT_THROW(AnalyticsService::DefaultApp(), std::runtime_error);
  EXPECT_FALSE(AnalyticsService::Available());
  EXPECT_TRUE(Debug::ContainsFragment("dependencies are not available"));
  AnalyticsService::LogEvent("MainMenu");
  Frame();
  EXPECT_TRUE(AnalyticsService::Events().empty());
}

TEST_F(AnalyticsServiceTest, EventsAreAppendedToTheLogFileAndSurviveOnlyInItAcrossRuns) {
  WriteSettings("analytics", R"({"dependencyCheckSeconds": 0})");
  test::TempDir data;
  // Set once for both runs: Start leaves the directory alone, so the second run adds to the same
  // file.
  AnalyticsService::SetDataDirectory(data.Path());
  for (const char* name : {"GamePlay0", "GamePlay1"}) {
    Start();
    std::vector<Status> results;
    StartKit(results);
    Frame();
    AnalyticsService::LogEvent(name);
    EXPECT_EQ(AnalyticsService::Events().size(), 1u);  // a new run remembers only its own
  }
  // Both lines carry frame 1 and 1/64 s because the clock starts again with each run. The text is
  // compared whole, so the order of the keys counts too.
  EXPECT_EQ(FileLines(data.Path() / "analytics.jsonl"),
            (std::vector<std::string>{R"({"event":"GamePlay0","time":0.015625,"frame":1})",
                                      R"({"event":"GamePlay1","time":0.015625,"frame":1})"}));
}

TEST_F(AnalyticsServiceTest, ANameThatIsNotValidTextIsStillLoggedAndWritten) {
  WriteSettings("analytics", R"({"dependencyCheckSeconds": 0})");
  test::TempDir data;
  AnalyticsService::SetDataDirectory(data.Path());
  Start();
  std::vector<Status> results;
  StartKit(results);
  Frame();
  // The byte 0xff never occurs in UTF-8, and nlohmann's dump throws on such text by default. The
  // file gets the replacement character U+FFFD instead, and the next event must still be written.
  EXPECT_NO_THROW(AnalyticsService::LogEvent("Level\xff"));
  EXPECT_NO_THROW(AnalyticsService::LogEvent("MainMenu"));
  ASSERT_EQ(AnalyticsService::Events().size(), 2u);
  const std::vector<std::string> lines = FileLines(data.Path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "Level\xef\xbf\xbd");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "MainMenu");
}

TEST_F(AnalyticsServiceTest, AnUnwritableDirectoryKeepsEventsInMemoryWithOneLogLine) {
  WriteSettings("analytics", R"({"dependencyCheckSeconds": 0})");
  test::TempDir data;
  // Neither folder exists and the kit does not create them, so the file cannot be opened.
  AnalyticsService::SetDataDirectory(data.Path() / "missing" / "dir");
  Start();
  std::vector<Status> results;
  StartKit(results);
  Frame();
  AnalyticsService::LogEvent("A");
  // A second event shows whether the failure is reported once or for each write.
  AnalyticsService::LogEvent("B");
  EXPECT_EQ(AnalyticsService::Events().size(), 2u);
  int lines = 0;
  for (const std::string& l : Debug::Lines())
    if (l.find("AnalyticsService: cannot write") == 0) ++lines;
  EXPECT_EQ(lines, 1);
}

TEST_F(AnalyticsServiceTest, WithoutADataDirectoryEventsStayInMemory) {
  WriteSettings("analytics", R"({"dependencyCheckSeconds": 0})");
  Start();
  std::vector<Status> results;
  StartKit(results);
  Frame();
  AnalyticsService::LogEvent("LevelSelection");
  EXPECT_EQ(AnalyticsService::Events().size(), 1u);
  EXPECT_TRUE(AnalyticsService::DataDirectory().empty());
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "analytics.jsonl"));
}

}  // namespace
}  // namespace cp
