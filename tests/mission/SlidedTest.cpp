/*
 * Checks a camera that glides along a list of slide waypoints while looking at a pivot that
 * follows at its own pace. The tests build their scene through one loader, change the slide by
 * method or arrow key, then run frames and compare where the camera and pivot have come to.
 * Expected distances are computed in the fixture from the smoothing formula rather than read back
 * from the component. The current and previous slide numbers are the shared state: movement heads
 * for the current one, and the trigger zone reports from both.
 */
#include "mission/Slided.h"

#include "mission/MissionFixture.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/EventSystem.h"

namespace cp {
namespace {

using ::testing::FloatNear;

class SlidedTest : public test::MissionFixture {
 protected:
  // Five slides 10 units apart along x; the camera sits in front of each at its local z offset.
  void LoadSlides(const std::string& extra = "", const std::string& waypoints = "") {
    // The extra text lands inside the Slided component right after the waypoint list, so it must
    // begin with a comma. An empty waypoints string means the default five slides; an empty list
    // has to be passed as "[]".
    Load("Slides", R"({"objects": [
      {"name": "Pivot"},
      {"name": "W0", "position": [0, 0, 0]}, {"name": "W1", "position": [10, 0, 0]},
      {"name": "W2", "position": [20, 0, 0]}, {"name": "W3", "position": [30, 0, 0]},
      {"name": "W4", "position": [40, 0, 0]},
      {"name": "Other", "components": [{"type": "BoxCollider"}]},
      {"name": "Cam", "components": [{"type": "Slided", "slidepivot": "Pivot", "waypoints": )" +
                       (waypoints.empty() ? R"(["W0", "W1", "W2", "W3", "W4"])" : waypoints) +
                       extra + "}]}]}");
  }
  Slided& Slides() { return Get<Slided>("Cam"); }
  Vec3 Cam() { return Find("Cam").transform().position(); }
  Vec3 Pivot() { return Find("Pivot").transform().position(); }
  // The share of the remaining distance one smoothing step covers for a speed factor: the
  // smoothing time is Δt × speed, so the share does not depend on Δt.
  static float Share(float speed) {
    // Smooth damping uses x = 2Δt / smoothing time, and with a smoothing time of Δt × speed the Δt
    // cancels. For speed 14.5, x is about 0.138 and the share about 0.0085; for 12.5 it is about
    // 0.0113, so the pivot leads the camera.
    const float x = 2.0f / speed;
    // Holds for a step that starts with zero velocity; speed carried over from the previous frame
    // would add to it.
    return 1.0f - (1.0f + x) / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  }
};

TEST_F(SlidedTest, SlideOperationsKeepTheIndexOnTheListAndRememberThePreviousOne) {
  LoadSlides();
  struct Step {
    const char* op;
    int arg;
    int current;
    int previous;
  };
  // The rows run in sequence on one object, so each previous value is the current value of the row
  // before. Out-of-range numbers are clamped (-3 to 0, 99 to 4), and a step past either end still
  // records: next on slide 4 leaves both at 4.
  const Step steps[] = {{"number", 4, 4, 0},  {"next", 0, 4, 4},  {"prev", 0, 3, 4},
                        {"number", -3, 0, 3}, {"prev", 0, 0, 0},  {"number", 99, 4, 0},
                        {"next", 0, 4, 4},    {"number", 2, 2, 4}};
  for (const Step& s : steps) {
    const std::string op = s.op;
    if (op == "next")
      Slides().GoToNextSlide();
    else if (op == "prev")
      Slides().GoToPrevSlide();
    else
      Slides().GoToSlideNumber(s.arg);
    EXPECT_EQ(Slides().currentWaypoint, s.current) << op << " " << s.arg;
    EXPECT_EQ(Slides().previoustWaypoint, s.previous) << op << " " << s.arg;
  }
}

TEST_F(SlidedTest, CameraAndPivotCoverAFixedShareOfTheWayEachFrame) {
  LoadSlides();
  // At creation the camera stands at slide 0's offset point and the pivot on slide 0.
  EXPECT_EQ(Slides().currentCameraPosition, (Vec3{0, 0, 0.9f}));
  EXPECT_EQ(Slides().currentPivotPosition, (Vec3{0, 0, 0}));
  Slides().GoToSlideNumber(1);
  // Two very different frame lengths must cover the same share of what remains. The first step
  // moves the camera by about 10 × 0.0085 = 0.085.
  for (double dt : {1.0 / 64, 1.0 / 20}) {
    const float camBefore = Slides().currentCameraPosition.x;
    const float pivotBefore = Slides().currentPivotPosition.x;
    engine_->Step(dt);
    EXPECT_THAT(Cam().x - camBefore, FloatNear((10 - camBefore) * Share(14.5f), 1e-4f)) << dt;
    EXPECT_THAT(Pivot().x - pivotBefore, FloatNear((10 - pivotBefore) * Share(12.5f), 1e-4f)) << dt;
  }
  EXPECT_THAT(Cam().z, FloatNear(0.9f, 1e-5f));
  // It keeps looking at the pivot.
  const Vec3 forward = Find("Cam").transform().rotation().Rotate({0, 0, 1});
  // Both vectors have length one, so a dot product of 1 means that they point the same way.
  const Vec3 towards = (Pivot() - Cam()) / (Pivot() - Cam()).Magnitude();
  EXPECT_THAT(Vec3::Dot(forward, towards), FloatNear(1, 1e-5f));
  // Each frame leaves a fixed fraction of the distance, so the target is only approached; hence
  // the long run and the tolerance.
  RunFor(20);
  EXPECT_THAT(Cam().x, FloatNear(10, 1e-3f));
  EXPECT_THAT(Pivot().x, FloatNear(10, 1e-3f));
}

TEST_F(SlidedTest, InterpolateValueIsTheSmoothDampStepAndStandsStillAtTimeScaleZero) {
  LoadSlides();
  Tick();
  // The smoothing time is 0.01 s × 14.5 = 0.145 s, which moves the value from 0 to about 0.85 of
  // 100.
  EXPECT_THAT(Slides().InterpolateValue(0, 100, 0.01f * 14.5f, 0),
              FloatNear(100 * Share(14.5f), 1e-3f));
  // A step that would overshoot lands on the target.
  EXPECT_EQ(Slides().InterpolateValue(0, 1, 0.0001f, 1e6f), 1);
  Time::SetTimeScale(0);
  Tick();
  // Elapsed and smoothing time are both zero here, where the bare formula would divide by zero;
  // the start value must come back unchanged.
  EXPECT_EQ(Slides().InterpolateValue(3, 100, 0, 0), 3);
  Slides().GoToSlideNumber(3);
  const Vec3 cam = Cam();
  RunFor(1);
  EXPECT_EQ(Cam(), cam);
  Time::SetTimeScale(1);
}

TEST_F(SlidedTest, ArrowKeysStepTheSlides) {
  LoadSlides();
  EventSystem::Current().KeyDown("right");
  Tick();
  Tick();
  EXPECT_EQ(Slides().currentWaypoint, 1);
  EventSystem::Current().KeyDown("right");
  Tick();
  Tick();
  EventSystem::Current().KeyDown("left");
  Tick();
  Tick();
  // Right, right, left passes through slides 1 and 2 and back to 1, which leaves 2 as the previous
  // one.
  EXPECT_EQ(Slides().currentWaypoint, 1);
  EXPECT_EQ(Slides().previoustWaypoint, 2);
}

TEST_F(SlidedTest, The3DViewOffsetsAreRestoredToTheirCreationValues) {
  LoadSlides(R"(, "decalX": 2, "decalY": -1)");
  // The offsets already hold their creation values, so restoring them has no visible effect.
  Slides().Set3DView();  // without a reset: nothing changes
  EXPECT_EQ(Slides().decalX, 2);
  EXPECT_EQ(Slides().decalY, -1);
  Slides().Reset3DView();
  EXPECT_EQ(Slides().decalX, 0);
  EXPECT_EQ(Slides().decalY, 0);
  RunFor(20);
  // Slide 0 lies at x = 0, so the camera's resting x equals decalX itself: 0 after the reset, 2
  // once restored.
  EXPECT_THAT(Cam().x, FloatNear(0, 1e-3f));
  Slides().Set3DView();
  EXPECT_EQ(Slides().decalX, 2);
  EXPECT_EQ(Slides().decalY, -1);
  RunFor(20);
  EXPECT_THAT(Cam().x, FloatNear(2, 1e-3f));
  EXPECT_THAT(Cam().y, FloatNear(-1, 1e-3f));
}

TEST_F(SlidedTest, NoSlideToShowLogsOnceAndLeavesTheCameraAlone) {
  struct Case {
    const char* extra;
    const char* waypoints;
  };
  // Two ways to have no slide: an empty list, and index 7 with the default five slides.
  const Case cases[] = {{"", "[]"}, {R"(, "currentWaypoint": 7)", ""}};
  for (const Case& c : cases) {
    Debug::Clear();
    LoadSlides(c.extra, c.waypoints);
    // Moved after loading to a spot that no slide would give, so any later write by the component
    // shows.
    Find("Cam").transform().SetPosition({5, 5, 5});
    RunFor(0.5);
    SCOPED_TRACE(c.waypoints);
    EXPECT_EQ(Cam(), (Vec3{5, 5, 5}));
    EXPECT_TRUE(Faults().empty());
    // Half a second spans many frames, so one line means that the message is not repeated per
    // frame.
    EXPECT_EQ(Debug::Lines().size(), 1u);
  }
  // An empty list leaves the state at zero from creation.
  LoadSlides("", "[]");
  EXPECT_EQ(Slides().currentCameraPosition, (Vec3{}));
  EXPECT_EQ(Slides().currentPivotPosition, (Vec3{}));
  Slides().GoToNextSlide();
  Slides().GoToSlideNumber(3);
  // With no slides there is no upper end to clamp to, and the index has to stay at 0.
  EXPECT_EQ(Slides().currentWaypoint, 0);
}

TEST_F(SlidedTest, TriggerZoneLogsTheSlideNumbers) {
  LoadSlides();
  Slides().GoToSlideNumber(3);
  Slides().GoToNextSlide();
  Collider& other = Get<BoxCollider>("Other");
  // Entering reports the current slide, 4. After the jump to slide 1 that number is the previous
  // one, and leaving reports it, so both lines name the same slide.
  Slides().OnTriggerEnter(other);
  Slides().GoToSlideNumber(1);
  Slides().OnTriggerExit(other);
  EXPECT_TRUE(Debug::Contains("Slide enter 4"));
  EXPECT_TRUE(Debug::Contains("Slide exit 4"));
}

}  // namespace
}  // namespace cp
