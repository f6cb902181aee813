/*
 * Traces an event from a guarded call through the registered logger to the analytics service, and
 * checks at which points it is lost. The component registers the logger on its first frame, and a
 * dependency check then has to finish: before the first an event fails inside the guard, before
 * the second the service counts it as dropped. The registration outlives the component's scene but
 * not the run. Tests read the service's list of events, and two of them also look at the file in
 * the data directory.
 */
#include "ads/Analytics.h"

#include <nlohmann/json.hpp>

#include "ads/AddsCalling.h"
#include "ads/AdsFixture.h"
#include "ads/GuardedCall.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/TempDir.h"

namespace cp {
namespace {

constexpr const char* kSceneA =
    R"({"objects": [{"name": "Analytics", "components": [{"type": "Analytics"}]}]})";
constexpr const char* kSceneB = R"({"objects": [{"name": "Menu"}]})";

class AnalyticsTest : public test::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    WriteScene("A", kSceneA);
    WriteScene("B", kSceneB);
  }
  void TearDown() override {
    // The data directory is set on the service itself and not on the engine, so it is cleared here
    // to keep later tests from writing into a temporary directory that is gone.
    AnalyticsService::SetDataDirectory({});
    AdsFixture::TearDown();
  }
  /// Logs an event the way the level manager and the menus do: through the guard.
  static void Log(const std::string& name) {
    const std::string what = "event " + name;
    // If no logger is registered the guard swallows the failure, so a lost event shows up in the
    // log or the service's list and not at the caller.
    GuardedCall(nullptr, what.c_str(), [&] { Analytics::instance->Quenta(name); });
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : AnalyticsService::Events()) names.push_back(e.name);
    return names;
  }
};

TEST_F(AnalyticsTest, TheLoggerKeepsServingAfterItsSceneIsGone) {
  Start("A");
  Log("LevelSelection");  // before the component's first frame: nothing is registered yet
  Run(0.5);
  Log("GamePlay3");
  ASSERT_TRUE(engine_->Scenes().LoadNow("B"));
  Frame();
  ASSERT_EQ(engine_->Find("Analytics"), nullptr);
  Log("MainMenu");
  EXPECT_EQ(Names(), (std::vector<std::string>{"GamePlay3", "MainMenu"}));
}

TEST_F(AnalyticsTest, EventsLoggedWhileTheKitIsStartingAreLost) {
  Start("A");
  Frame();  // registered; the dependency check takes 0.25 s
  Log("GamePlay0");
  EXPECT_TRUE(Analytics::instance);
  EXPECT_FALSE(AnalyticsService::Available());
  Run(0.5);
  Log("GamePlay1");
  EXPECT_EQ(Names(), std::vector<std::string>{"GamePlay1"});
  // GamePlay0 is the one dropped event; GamePlay1 came after the 0.25 s had passed.
  EXPECT_EQ(AnalyticsService::DroppedEvents(), 1);
}

TEST_F(AnalyticsTest, WithNoAnalyticsAnywhereGuardedCallsDropTheEventAndPlayGoesOn) {
  Start("B");
  Run(0.5);
  bool after = false;
  Log("LevelFailed2");
  GuardedCall(nullptr, "GameOver", [&] {
    AddsCalling::Show_Ads();  // the advert comes first and is requested ...
    Analytics::instance->Quenta("LevelFailed2");
    after = true;
  });
  EXPECT_FALSE(after);
  EXPECT_TRUE(AnalyticsService::Events().empty());
  // Scene B has no advert object, so the video is not ready; the line still proves that the
  // request ran before the logger failed.
  EXPECT_TRUE(Debug::Contains("Unable to show ad. The ad placement zone video is not ready."));
  EXPECT_TRUE(Debug::ContainsFragment("no analytics logger is registered"));
  Run(0.5);
}

TEST_F(AnalyticsTest, ARegistrationFromAnEarlierRunDoesNotCount) {
  Start("A");
  Run(0.5);
  ASSERT_TRUE(Analytics::instance);
  Start("B");  // a new run without any Analytics component
  EXPECT_FALSE(Analytics::instance);
  Run(0.5);
  Log("MainMenu");
  EXPECT_TRUE(AnalyticsService::Events().empty());
}

TEST_F(AnalyticsTest, EveryEventIsOneJsonLineInTheDataDirectory) {
  test::TempDir data;
  AnalyticsService::SetDataDirectory(data.Path());
  Start("A");
  Run(0.5);
  Log("LevelSelection");
  // One frame between the first two events lets their frame numbers be checked to differ by
  // exactly one.
  Frame();
  Log("LevelComplete0");
  // Scene data can log through the component's operation too.
  Get<Analytics>("Analytics").Quenta("LevelSkip9");

  // The run is still going when the file is read, so events must be written out as they happen.
  std::ifstream in(data.Path() / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  const auto& events = AnalyticsService::Events();
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_EQ(events.size(), 3u);
  const char* names[] = {"LevelSelection", "LevelComplete0", "LevelSkip9"};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["event"], names[i]);
    EXPECT_EQ(lines[i]["frame"], events[i].frame);
    EXPECT_EQ(lines[i]["time"], events[i].time);
    EXPECT_EQ(lines[i].size(), 3u);  // events carry no parameters
  }
  EXPECT_EQ(events[1].frame, events[0].frame + 1);
}

TEST_F(AnalyticsTest, AFailedDependencyCheckLeavesTheGameRunningAndDropsEvents) {
  WriteSettings("analytics", R"({"dependencyCheckSeconds": 0.1, "dependencyCheckFails": true})");
  test::TempDir data;
  AnalyticsService::SetDataDirectory(data.Path());
  Start("A");
  Run(0.5);
  EXPECT_TRUE(Debug::ContainsFragment("Fault: Analytics start-up"));
  EXPECT_FALSE(AnalyticsService::Available());
  Log("MainMenu");
  ASSERT_TRUE(engine_->Scenes().LoadNow("B"));
  Run(0.5);
  EXPECT_TRUE(AnalyticsService::Events().empty());
  // Dropped events must not even create the file.
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "analytics.jsonl"));
}

TEST_F(AnalyticsTest, ALaterAnalyticsComponentRegistersAgainWithoutRestartingTheKit) {
  Start("A");
  Run(0.5);
  ASSERT_TRUE(AnalyticsService::Available());
  ASSERT_TRUE(engine_->Scenes().LoadNow("A"));
  // A single frame is shorter than the dependency check, so a restarted check would still be
  // running at the next line.
  Frame();
  EXPECT_TRUE(AnalyticsService::Available());  // no second dependency check that would drop events
  Log("MainMenu");
  EXPECT_EQ(Names(), std::vector<std::string>{"MainMenu"});
}

}  // namespace
}  // namespace cp
