/*
 * Runs rotation tweens in a live engine and compares the angle an object has reached with the
 * angle expected at that moment. Each test starts tweens on one or two objects, lets simulated
 * time pass with Run, and reads the result from the object's local rotation. Amounts are given in
 * full turns and read back in degrees, so 0.25 means 90. Tween::Count tells whether a tween is
 * still attached, which separates one that has ended from one that merely stands still.
 */
#include "platform/packages/Tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RotationUtil.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "support/EngineFixture.h"

namespace cp {
namespace {

using ::testing::FloatNear;

class TweenTest : public test::EngineFixture {
 protected:
  TweenTest() : EngineFixture(std::make_unique<Engine>()) {}
  float Yaw() { return RotationUtil::EulerAngles(fan_.transform().localRotation).y; }
  // The base class builds the engine before this member is initialised, so the object can be
  // created here.
  GameObject& fan_ = engine_->CreateObject("Fan");
};

TEST_F(TweenTest, RotateByTurnsFullRevolutionsAboutTheNamedAxisOverItsTime) {
  // 0.25 of a turn is 90 degrees over 2 seconds, so one second gives 45.
  ASSERT_TRUE(Tween::RotateBy(fan_, {{"y", 0.25f}, {"time", 2.0f}}));
  Run(1);
  EXPECT_THAT(Yaw(), FloatNear(45, 1e-3f));
  Run(1);
  EXPECT_THAT(Yaw(), FloatNear(90, 1e-3f));
  EXPECT_EQ(Tween::Count(fan_), 0);  // no looping: it ends on the amount
  Run(1);
  EXPECT_THAT(Yaw(), FloatNear(90, 1e-3f));
}

TEST_F(TweenTest, TheTurnIsAboutTheObjectsOwnAxis) {
  // With the object already yawed by 90, its own x axis differs from its parent's. An eighth of a
  // turn about its own axis adds a pitch of 45 and leaves the yaw alone.
  fan_.transform().SetLocalEulerAngles({0, 90, 0});
  Tween::RotateBy(fan_, {{"x", 0.125f}, {"time", 1.0f}});
  Run(1);
  const Vec3 e = RotationUtil::EulerAngles(fan_.transform().localRotation);
  EXPECT_THAT(e.x, FloatNear(45, 1e-3f));
  EXPECT_THAT(e.y, FloatNear(90, 1e-3f));
}

TEST_F(TweenTest, EaseTypesShapeTheProgressAndEndOnTheAmount) {
  for (EaseType ease :
       {EaseType::linear, EaseType::easeInQuad, EaseType::easeOutQuad, EaseType::easeInOutQuad,
        EaseType::easeInCubic, EaseType::easeOutCubic, EaseType::easeInOutCubic,
        EaseType::easeInSine, EaseType::easeOutSine, EaseType::easeInOutSine}) {
    EXPECT_EQ(Tween::Ease(ease, 0), 0);
    EXPECT_THAT(Tween::Ease(ease, 1), FloatNear(1, 1e-6f));
    EXPECT_THAT(Tween::Ease(ease, 2), FloatNear(1, 1e-6f));  // clamped
  }
  // Ease-in squares the progress, 0.5 * 0.5 = 0.25, and ease-out mirrors it, 1 - 0.25 = 0.75.
  EXPECT_THAT(Tween::Ease(EaseType::easeInQuad, 0.5f), FloatNear(0.25f, 1e-6f));
  EXPECT_THAT(Tween::Ease(EaseType::easeOutQuad, 0.5f), FloatNear(0.75f, 1e-6f));
  EXPECT_THAT(Tween::Ease(EaseType::easeInOutSine, 0.5f), FloatNear(0.5f, 1e-6f));
  Tween::RotateBy(fan_, {{"y", 0.25f}, {"easeType", EaseType::easeInQuad}, {"time", 1.0f}});
  // Half the time gives an eased progress of 0.25, and 0.25 * 90 = 22.5 degrees.
  Run(0.5);
  EXPECT_THAT(Yaw(), FloatNear(22.5f, 1e-3f));
}

TEST_F(TweenTest, LoopTypesRepeatOrRunBackAndForth) {
  GameObject& other = engine_->CreateObject("Other");
  Tween::RotateBy(fan_, {{"y", 0.25f}, {"looptype", LoopType::loop}, {"time", 1.0f}});
  Tween::RotateBy(other, {{"y", 0.25f}, {"looptype", LoopType::pingPong}, {"time", 1.0f}});
  // After 1.5 seconds the loop has added 90 + 45 = 135, because each round goes on from where the
  // last one ended.
  Run(1.5);
  EXPECT_THAT(Yaw(), FloatNear(135, 1e-2f));  // on into a second turn
  EXPECT_THAT(RotationUtil::EulerAngles(other.transform().localRotation).y,
              FloatNear(45, 1e-2f));  // halfway back
  Run(0.5);
  const float back = RotationUtil::EulerAngles(other.transform().localRotation).y;
  // An angle just below zero can be read back as nearly 360, so it is folded to a small negative
  // number before the comparison.
  EXPECT_THAT(back > 180 ? back - 360 : back, FloatNear(0, 1e-2f));
  EXPECT_EQ(Tween::Count(fan_), 1);
  EXPECT_EQ(Tween::Count(other), 1);
}

TEST_F(TweenTest, PauseAndResumeArePerObjectAndTheTweenRunsOnScaledTime) {
  GameObject& other = engine_->CreateObject("Other");
  Tween::RotateBy(fan_, {{"y", 0.25f}, {"time", 1.0f}});
  Tween::RotateBy(other, {{"y", 0.25f}, {"time", 1.0f}});
  Run(0.5);
  Tween::Pause(fan_);
  Run(0.25);
  EXPECT_THAT(Yaw(), FloatNear(45, 1e-3f));
  // The other object was not paused: 0.75 of 90 degrees is 67.5.
  EXPECT_THAT(RotationUtil::EulerAngles(other.transform().localRotation).y,
              FloatNear(67.5f, 1e-3f));
  Tween::Resume(fan_);
  Time::SetTimeScale(0);
  Run(1);
  EXPECT_THAT(Yaw(), FloatNear(45, 1e-3f));
  Time::SetTimeScale(1);
  // The paused and the frozen time do not count, so the second half of the turn is still to come.
  Run(0.5);
  EXPECT_THAT(Yaw(), FloatNear(90, 1e-3f));
}

TEST_F(TweenTest, NoAxisStartsNothingAndADestroyedObjectEndsItsTween) {
  EXPECT_FALSE(Tween::RotateBy(fan_, {{"w", 1.0f}, {"time", 1.0f}}));
  EXPECT_EQ(Tween::Count(fan_), 0);
  GameObject& doomed = engine_->CreateObject("Doomed");
  Tween::RotateBy(doomed, {{"z", 1.0f}, {"looptype", LoopType::loop}});
  // The object goes before its looping tween has had a frame to run in.
  Destroy(&doomed);
  Run(0.5);  // no use of the freed object
  Tween::RotateBy(fan_, {{"z", 1.0f}, {"time", 0.0f}});
  Run(kStep);
  EXPECT_EQ(Tween::Count(fan_), 0);  // a zero duration turns at once and ends
}

}  // namespace
}  // namespace cp
