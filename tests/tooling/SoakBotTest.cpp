// The soak bot on tiny scenes of the test's own: its fingers find what takes touches, a fault
// that its input provokes is counted and reported, and one seed always plays the same input.
#include "tooling/SoakBot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/Component.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/EventSystem.h"
#include "support/Journal.h"
#include "support/SceneFixture.h"

namespace cp::test {
namespace {

using ::testing::HasSubstr;

/// Notes each click on its element with the frame it came in; with `faultOnClick` the click
/// handler fails, as a faulty game component would.
class Tally : public Component {
 public:
  bool faultOnClick = false;
  void OnPointerClick(PointerEventData&) override {
    Journal().push_back(gameObject().name + " clicked at frame " +
                        std::to_string(Engine::Current().Clock().frameCount));
    if (faultOnClick) throw ScriptFault("the tally broke");
  }
  static void Describe(TypeBuilder<Tally>& t) { t.Field("faultOnClick", &Tally::faultOnClick); }
};

// A canvas with a small target near a corner, where random points seldom land, and a large
// picture above it that takes no touches.
constexpr const char* kBoard = R"({"objects": [{"name": "UI", "components": [
    {"type": "RectTransform"}, {"type": "Canvas"}], "children": [
  {"name": "Small", "components": [{"type": "RectTransform", "anchoredPosition": [560, 300],
    "sizeDelta": [30, 30]}, {"type": "Image"}, {"type": "Tally"}]},
  {"name": "Glass", "components": [{"type": "RectTransform", "sizeDelta": [1280, 720]},
    {"type": "Image", "raycastTarget": false}]}]}]})";

constexpr const char* kTrap = R"({"objects": [{"name": "UI", "components": [
    {"type": "RectTransform"}, {"type": "Canvas"}], "children": [
  {"name": "Trap", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
    {"type": "Image"}, {"type": "Tally", "faultOnClick": true}]}]}]})";

class SoakBotTest : public SceneFixture {
 protected:
  SoakBotTest() {
    Journal().clear();
    engine_->Registry().Add<Tally>("Tally");
    WriteAsset("scenes/Board.json", kBoard);
    WriteAsset("scenes/Trap.json", kTrap);
  }

  /// Soaks `seconds` on the scenes named, in turn; returns the exit status and the report.
  int Soak(std::vector<std::string> scenes, double seconds, uint64_t seed, std::string& report) {
    SoakBot::Options options;
    options.seconds = seconds;
    options.seed = seed;
    options.bootSplash = false;
    options.tour.clear();
    for (const std::string& scene : scenes) options.tour.push_back({scene});
    std::ostringstream log;
    const int status = SoakBot(*engine_, options, log).Run();
    report = log.str();
    return status;
  }
};

TEST_F(SoakBotTest, ItsTapsFindWhatTakesTouchesAndItEndsCleanWithoutFaults) {
  std::string report;
  EXPECT_EQ(Soak({"Board"}, 30, 1, report), 0) << report;
  // Random points would hit the 30-pixel target about once in a thousand taps.
  int clicks = 0;
  for (const std::string& line : Journal()) clicks += line.rfind("Small clicked", 0) == 0;
  EXPECT_GE(clicks, 10) << report;
  EXPECT_THAT(report, HasSubstr("soak: Board at 0 s"));
  EXPECT_THAT(report, HasSubstr(" 0 contained fault(s) (0 distinct)"));
  EXPECT_THAT(report, HasSubstr("memory at start "));
  EXPECT_NEAR(engine_->Clock().realTime, 30, SoakBot::kStep * 4)
      << "the soak ends when its time is up";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(SoakBotTest, AFaultItsInputProvokesIsCountedReportedOnceAndFailsTheSoak) {
  std::string report;
  EXPECT_EQ(Soak({"Board", "Trap"}, 40, 3, report), 1) << report;
  const Lines faults = Faults();
  ASSERT_FALSE(faults.empty());
  EXPECT_THAT(faults[0], HasSubstr("the tally broke"));
  // The line is reported once, with how often it came.
  const std::string counted = std::to_string(faults.size()) + "x " + faults[0];
  EXPECT_THAT(report, HasSubstr("soak: " + counted)) << report;
  EXPECT_THAT(report,
              HasSubstr(" " + std::to_string(faults.size()) + " contained fault(s) (1 distinct)"));
  EXPECT_THAT(report, HasSubstr("soak: Trap at 20")) << "each stop gets an equal share";
}

TEST_F(SoakBotTest, OneSeedPlaysTheSameInputAndAnotherSeedOtherInput) {
  auto clicks = [&](uint64_t seed) {
    Journal().clear();
    engine_.reset();
    engine_ = std::make_unique<Engine>(Engine::Options{dir_.Path(), nullptr, 7});
    engine_->Registry().Add<Tally>("Tally");
    std::string report;
    EXPECT_EQ(Soak({"Board"}, 20, seed, report), 0) << report;
    return Journal();
  };
  const Lines first = clicks(5);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(clicks(5), first);
  EXPECT_NE(clicks(6), first);
}

TEST_F(SoakBotTest, ATourSceneThatCannotStartEndsTheSoakAsAStartUpError) {
  std::string report;
  EXPECT_EQ(Soak({"Board", "Missing"}, 10, 1, report), 2) << report;
  EXPECT_THAT(report, HasSubstr("soak: a scene could not start or load"));
}

}  // namespace
}  // namespace cp::test
