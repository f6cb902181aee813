// The clock: capped and scaled steps, integer microseconds, and what the time scale does to waits.
#include "platform/core/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Component.h"
#include "support/EngineProbe.h"

namespace cp::test {
namespace {

// One co_await per routine: clang 14's optimiser crashes on a co_await in each branch of an if.
Routine WaitFrame(uint64_t* resumedAt) {
  co_await NextFrame();
  *resumedAt = Time::frameCount();
}
Routine WaitSeconds(float seconds, uint64_t* resumedAt) {
  co_await Seconds(seconds);
  *resumedAt = Time::frameCount();
}
// An ordinary function, not a coroutine: it hands on the routine of whichever helper it picks. The
// pointer must stay valid for as long as that routine can resume.
Routine WaitOnce(float seconds, bool nextFrame, uint64_t* resumedAt) {
  return nextFrame ? WaitFrame(resumedAt) : WaitSeconds(seconds, resumedAt);
}

using TimeTest = EngineTest;

TEST_F(TimeTest, WaitsResumeOnTheFrameTheirMicrosecondsAreReached) {
  struct Case {
    const char* what;
    float scale;
    float wait;
    bool nextFrame;
    double dt;
    uint64_t frames;  // 0: still waiting after kLimit frames
  };
  // Has to exceed the longest finite wait in the table, 1000 frames, or that case would be taken
  // for one that does not resume.
  constexpr uint64_t kLimit = 2000;
  // Frames are the wait divided by the scaled step. At half speed 1/64 s counts as 0.0078125 s, so
  // 0.25 s takes 32 frames. At one thousandth a frame is worth 15.625 µs and 15625 µs takes 1000
  // frames; rounding each frame to 16 µs would end the wait after 977.
  const Case cases[] = {
      {"0.1 s at 1/60 s per frame", 1, 0.1f, false, 1.0 / 60.0, 6},
      {"0.1 s in steps of 0.01 s", 1, 0.1f, false, 0.01, 10},
      {"0.5 s in steps of 1/64 s", 1, 0.5f, false, kStep, 32},
      {"a wait shorter than a frame", 1, 0.001f, false, kStep, 1},
      {"0 s waits one frame", 1, 0, false, kStep, 1},
      {"a negative wait waits one frame", 1, -2, false, kStep, 1},
      {"next frame", 1, 0, true, kStep, 1},
      {"half speed doubles a wait", 0.5f, 0.25f, false, kStep, 32},
      {"double speed halves it", 2, 0.25f, false, kStep, 8},
      {"time scale 0 holds a wait", 0, 0.015625f, false, kStep, 0},
      {"time scale 0: 0 s still resumes next frame", 0, 0, false, kStep, 1},
      {"time scale 0: next frame still resumes", 0, 0, true, kStep, 1},
      {"one thousandth: 1/64 s takes 1000 frames of 1/64 s", 0.001f, 0.015625f, false, kStep, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Time::SetTimeScale(c.scale);
    Probe& p = NewProbe(c.what);
    // Zero stands for "not resumed yet". That is unambiguous because a wait ends within a frame,
    // and frames are numbered from 1.
    uint64_t resumedAt = 0;
    const uint64_t startFrame = Time::frameCount();
    p.StartRoutine("wait", WaitOnce(c.wait, c.nextFrame, &resumedAt));
    for (uint64_t i = 0; i < kLimit && resumedAt == 0; ++i) Frame(c.dt);
    EXPECT_EQ(resumedAt == 0 ? 0 : resumedAt - startFrame, c.frames);
    // With time scale 0 the routine is still waiting here and holds a pointer to this iteration's
    // resumedAt. Left running, it could write through that pointer after the variable is gone.
    p.StopAllRoutines();
  }
}

TEST_F(TimeTest, OneThousandthMakesASecondTakeAThousandSeconds) {
  Time::SetTimeScale(0.001f);
  Probe& p = NewProbe("SkipPanel");
  uint64_t resumedAt = 0;
  p.StartRoutine("wait", WaitOnce(1, false, &resumedAt));
  // At one thousandth, 64 frames a second need 64000 frames for one scaled second. Stopping one
  // short proves that the wait does not end early.
  Frames(64000 - 1);
  EXPECT_EQ(resumedAt, 0u);
  Frame();
  EXPECT_EQ(resumedAt, 64000u);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1000.0, 1e-6);
}

TEST_F(TimeTest, StepIsCappedAtAThirdOfASecondThenScaled) {
  struct Case {
    double realDt;
    float scale;
    float unscaled;
    float scaled;
  };
  // The cap comes before the scale: 5 s at half speed becomes 1/3 and then 1/6, whereas scaling
  // first would give 2.5 and then 1/3. Negative, NaN and infinite steps count as 0, so infinity is
  // not capped to 1/3, but the frame is still counted.
  const Case cases[] = {
      {kStep, 1, 0.015625f, 0.015625f},
      {1.0, 1, static_cast<float>(1.0 / 3.0), static_cast<float>(1.0 / 3.0)},
      {5.0, 0.5f, static_cast<float>(1.0 / 3.0), static_cast<float>(1.0 / 6.0)},
      {kStep, 0, 0.015625f, 0},
      {-1.0, 1, 0, 0},
      {std::numeric_limits<double>::quiet_NaN(), 1, 0, 0},
      {std::numeric_limits<double>::infinity(), 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.realDt);
    Time::SetTimeScale(c.scale);
    const double before = Time::time();
    const uint64_t frame = Time::frameCount();
    Frame(c.realDt);
    EXPECT_EQ(Time::frameCount(), frame + 1);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.unscaled);
    EXPECT_FLOAT_EQ(Time::deltaTime(), c.scaled);
    // The clock is read in whole microseconds, so the difference can be off by up to one.
    EXPECT_NEAR(Time::time() - before, c.scaled, 1e-6);
  }
}

TEST_F(TimeTest, ScaledClockCountsWholeMicroseconds) {
  // 1/60 s is not a whole number of microseconds; the clock stays on the rounded exact sum
  // instead of drifting by a rounding per frame.
  for (int i = 0; i < 60; ++i) Frame(1.0 / 60.0);
  // Rounding every 16666.67 µs step to 16667 would give 1000020 here. The three shorter steps
  // below would likewise add 999 instead of 1000.
  EXPECT_EQ(engine_->Clock().clockUs, 1000000);
  EXPECT_DOUBLE_EQ(Time::time(), 1.0);
  for (int i = 0; i < 3; ++i) Frame(1.0 / 3.0 / 1000.0);  // three steps of 333.33 µs
  EXPECT_EQ(engine_->Clock().clockUs, 1001000);
}

TEST_F(TimeTest, TimeScaleIsClampedAndKeepsUnscaledTimeRunning) {
  Time::SetTimeScale(-3);
  EXPECT_EQ(Time::timeScale(), 0);
  // 64 frames of 1/64 s make exactly one real second, while the scaled clock stays at 0.
  Frames(64);
  EXPECT_EQ(Time::time(), 0);
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 1.0);
  Time::SetTimeScale(0.001f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
}

}  // namespace
}  // namespace cp::test
